// SPDX-License-Identifier: MIT
#include "app/console_prompt.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "signals/signals.h"

namespace app::console {
namespace {

// What a terminal takes to answer, and how far apart the bytes of one key may arrive.
constexpr int kAnswerMilliseconds = 300;
constexpr int kRestOfKeyMilliseconds = 50;

// Waits up to `milliseconds` for input; true when there is some.
bool InputWithin(int milliseconds) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = poll(&p, 1, milliseconds);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (p.revents & POLLIN) != 0;
  }
}

// One byte; false at the end of input or on an error other than an interruption.
bool ReadByte(char& byte) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

volatile std::sig_atomic_t g_end_signal = 0;

extern "C" void app_console_note_end_signal(int) {
  g_end_signal = 1;
}

// For as long as it lives, an end signal (a hang-up, a termination request, an interrupt, a
// quit) is noted instead of acted on, and ends a wait for a key as the key would: the program
// then ends with the failure's status, as it was about to.
class EndSignalsEndTheWait {
 public:
  EndSignalsEndTheWait() : ends_(signals::SignalsOf(signals::Disposition::kEnd)) {
    g_end_signal = 0;
    sigset_t held;
    sigemptyset(&held);
    struct sigaction note {};
    note.sa_handler = app_console_note_end_signal;
    sigemptyset(&note.sa_mask);
    previous_.resize(ends_.size());
    for (std::size_t k = 0; k < ends_.size(); ++k) {
      sigaddset(&held, ends_[k]);
      sigaction(ends_[k], &note, &previous_[k]);
    }
    // Held outside the wait itself, so that one arriving just before it is not missed.
    sigprocmask(SIG_BLOCK, &held, &mask_);
    waiting_mask_ = mask_;
    for (const int s : ends_)
      sigdelset(&waiting_mask_, s);
  }
  ~EndSignalsEndTheWait() {
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
    for (std::size_t k = 0; k < ends_.size(); ++k)
      sigaction(ends_[k], &previous_[k], nullptr);
  }
  EndSignalsEndTheWait(const EndSignalsEndTheWait&) = delete;
  EndSignalsEndTheWait& operator=(const EndSignalsEndTheWait&) = delete;

  // Waits until input arrives (true) or an end signal does (false).
  bool InputArrives() const {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    for (;;) {
      if (g_end_signal != 0) return false;
      const int ready = ppoll(&p, 1, nullptr, &waiting_mask_);
      if (ready < 0 && errno == EINTR) continue;
      return ready > 0;
    }
  }

 private:
  std::vector<int> ends_;
  std::vector<struct sigaction> previous_;
  sigset_t mask_{};
  sigset_t waiting_mask_{};
};

// The console's mode before the prompt, for a crash signal's handler while the prompt waits:
// the handler puts it back before the process dies of the signal.
termios g_prompt_saved{};
volatile std::sig_atomic_t g_prompt_raw = 0;

extern "C" void app_console_on_crash(int signal_number) {
  if (g_prompt_raw != 0) tcsetattr(STDIN_FILENO, TCSANOW, &g_prompt_saved);
  signals::EndByDefaultAction(signal_number);
}

}  // namespace

RawInput::RawInput() {
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  g_prompt_saved = saved_;
  g_prompt_raw = 1;
  // Whatever handled a crash before (the full screen's, which knows nothing of this mode)
  // gives way to one that restores this mode.
  crashes_ = signals::SignalsOf(signals::Disposition::kCrash);
  previous_crash_.resize(crashes_.size());
  struct sigaction restore {};
  restore.sa_handler = app_console_on_crash;
  sigemptyset(&restore.sa_mask);
  for (std::size_t k = 0; k < crashes_.size(); ++k)
    sigaction(crashes_[k], &restore, &previous_crash_[k]);
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  tcflush(STDIN_FILENO, TCIFLUSH);
}

RawInput::~RawInput() {
  if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  g_prompt_raw = 0;
  for (std::size_t k = 0; k < crashes_.size(); ++k)
    sigaction(crashes_[k], &previous_crash_[k], nullptr);
}

bool CursorInFirstColumn(std::ostream& out) {
  out << "\033[6n" << std::flush;  // the answer is ESC [ row ; column R
  std::string answer;
  while (answer.size() < 32 && InputWithin(kAnswerMilliseconds)) {
    char byte = 0;
    if (!ReadByte(byte)) break;
    answer.push_back(byte);
    if (byte == 'R') break;
  }
  // Whatever came with the answer or after it (a late answer, keys typed meanwhile) is no key
  // for the wait that follows.
  tcflush(STDIN_FILENO, TCIFLUSH);
  const auto start = answer.rfind("\033[");
  const auto semicolon = answer.rfind(';');
  if (start == std::string::npos || semicolon == std::string::npos || semicolon < start ||
      answer.back() != 'R') {
    return false;
  }
  return answer.substr(semicolon + 1) == "1R";
}

void WaitForWholeKey() {
  {
    const EndSignalsEndTheWait watch;
    if (!watch.InputArrives()) return;
  }
  char byte = 0;
  if (!ReadByte(byte)) return;
  const auto lead = static_cast<unsigned char>(byte);
  if (lead == 0x1B || lead >= 0x80) {
    // The rest of the sequence or character comes at once behind its first byte.
    // A few portions at most: a key held down would otherwise keep the wait going.
    std::array<char, 64> rest{};
    for (int portion = 0; portion < 8 && InputWithin(kRestOfKeyMilliseconds); ++portion) {
      if (read(STDIN_FILENO, rest.data(), rest.size()) <= 0 && errno != EINTR) break;
    }
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace app::console
