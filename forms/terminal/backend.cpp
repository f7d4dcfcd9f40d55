// SPDX-License-Identifier: MIT
#include "forms/terminal/backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/terminal/impl.h"
#include "forms/terminal/probe.h"
#include "signals/signals.h"

namespace forms {
namespace {

// What signal handlers touch: sig_atomic_t flags, the self-pipe and bytes prepared before any
// handler can use them.
volatile std::sig_atomic_t g_quit_requested = 0;
volatile std::sig_atomic_t g_resize_pending = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_wake_fd = -1;  // write end of the self-pipe
volatile std::sig_atomic_t g_tty_fd = -1;   // the terminal the screen is drawn on
termios g_saved_mode{};
std::array<char, 512> g_restore_bytes{};
std::size_t g_restore_length = 0;

// Wakes a WaitEvent blocked in poll(2).
void Wake() noexcept {
  const int fd = g_wake_fd;
  if (fd < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

void OnWindowChange(int) {
  const int saved_errno = errno;
  g_resize_pending = 1;
  Wake();
  errno = saved_errno;
}

// A stop from outside (kill -TSTP) is taken as Ctrl+Z is, between two events, so that the
// terminal is handed back whole (bracketed paste too, which curses' own handler leaves on).
void OnStopRequest(int) {
  const int saved_errno = errno;
  g_stop_requested = 1;
  Wake();
  errno = saved_errno;
}

// Sets the action of `signal` to `handler`, with calls it interrupts restarted, and keeps the
// action it replaces in `previous`.
void Handle(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, previous);
}

// Writes prepared bytes to the terminal, without curses. Async-signal-safe.
void WriteToTerminal(int fd, const char* bytes, std::size_t length) noexcept {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t written = write(fd, bytes + done, length - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

// The controlling terminal, whatever standard input and output are.
int OpenControllingTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error(std::string("there is no controlling terminal to show the screen "
                                         "on (/dev/tty: ") +
                             std::strerror(errno) + ")");
  }
  return fd;
}

// Bracketed paste: the terminal marks pasted text, so that it is never taken for commands.
constexpr std::string_view kPasteModeOn = "\033[?2004h";
constexpr std::string_view kPasteModeOff = "\033[?2004l";

// How long the rest of a sequence, or the key after an Esc, may take: ESCDELAY milliseconds
// where it is set, as curses programs take it, else 25 ms, so that Esc answers at once.
std::chrono::milliseconds EscapeDelay() {
  constexpr std::chrono::milliseconds kDefault{25};
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefault;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > std::numeric_limits<int>::max()) return kDefault;
  return std::chrono::milliseconds{value};
}

InputEvent OfType(InputEvent::Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

}  // namespace

TerminalBackend::Impl::Impl() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw std::runtime_error("the TERM variable is not set, so the terminal type is unknown");
  }
  tty_ = OpenControllingTerminal();
  // Closes the terminal again when a check below fails; released once curses has it.
  auto give_up = [this](const std::string& message) {
    if (tty_file_ != nullptr) {
      std::fclose(tty_file_);
    } else {
      close(tty_);
    }
    tty_file_ = nullptr;
    tty_ = -1;
    return std::runtime_error(message);
  };
  std::setlocale(LC_ALL, "");
  const terminal::Probe probe = terminal::ProbeTerminal(term, tty_);
  if (!probe.error.empty()) throw give_up(probe.error);
  if (tcgetattr(tty_, &g_saved_mode) != 0) {
    throw give_up(std::string("cannot read the terminal mode: ") + std::strerror(errno));
  }
  const std::string restore = std::string(kPasteModeOff) + probe.restore;
  g_restore_length = std::min(restore.size(), g_restore_bytes.size());
  std::copy_n(restore.begin(), g_restore_length, g_restore_bytes.begin());
  clear_on_exit_ = probe.clear_on_exit;
  blank_screen_ = probe.blank_screen;
  input_on_ = probe.input_on + std::string(kPasteModeOn);
  input_off_ = std::string(kPasteModeOff) + probe.input_off;
  // The screen and the keys read the locale's character set by one rule.
  const std::string charset = nl_langinfo(CODESET);
  glyphs_.emplace(charset, probe.line_drawing);
  tty_file_ = fdopen(tty_, "r+");
  if (tty_file_ == nullptr) {
    throw give_up(std::string("cannot open the terminal: ") + std::strerror(errno));
  }

  std::array<int, 2> pipe_ends{};
  if (pipe2(pipe_ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw give_up(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  wake_read_ = pipe_ends[0];
  wake_write_ = pipe_ends[1];
  g_wake_fd = wake_write_;
  g_quit_requested = 0;
  g_resize_pending = 0;

  // Our own resize handler, installed before curses starts so that curses keeps out of it:
  // it only wakes WaitEvent, which then asks the terminal for its size. Calls it interrupts
  // (a flush of the area file, say) are restarted rather than failing.
  Handle(SIGWINCH, OnWindowChange, &old_winch_);
  g_stop_requested = 0;
  Handle(SIGTSTP, OnStopRequest, &old_tstp_);

  screen_ = newterm(term, tty_file_, tty_file_);
  if (screen_ == nullptr) {
    sigaction(SIGWINCH, &old_winch_, nullptr);
    sigaction(SIGTSTP, &old_tstp_, nullptr);
    g_wake_fd = -1;
    close(wake_read_);
    close(wake_write_);
    throw give_up(std::string("cannot start full-screen mode on terminal type '") + term + "'");
  }
  set_term(screen_);
  // Curses only draws: it sets the terminal's mode and never reads it (no keypad, no mouse of
  // its own); the keys, the mouse and pastes come through the input below.
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Z and Ctrl+Q arrive as keys
  noecho();
  nonl();
  if (has_colors() && start_color() == OK) colors_ = COLORS >= 16 ? 16 : 8;
  g_tty_fd = tty_;
  input_ = std::make_unique<terminal::Input>(tty_, charset, probe.key_strings, EscapeDelay());
  SetInputModes(true);
  g_active = 1;
}

TerminalBackend::Impl::~Impl() {
  g_active = 0;
  BlankTerminal();
  SetInputModes(false);
  endwin();
  // Without an alternate screen the windows would stay under the shell's prompt.
  WriteToTerminal(tty_, clear_on_exit_.data(), clear_on_exit_.size());
  delscreen(screen_);
  g_tty_fd = -1;
  std::fclose(tty_file_);
  sigaction(SIGWINCH, &old_winch_, nullptr);
  sigaction(SIGTSTP, &old_tstp_, nullptr);
  g_wake_fd = -1;
  close(wake_read_);
  close(wake_write_);
}

void TerminalBackend::Impl::DrainWake() {
  std::array<char, 64> bytes{};
  while (read(wake_read_, bytes.data(), bytes.size()) > 0) {
  }
}

InputEvent TerminalBackend::Impl::WaitEvent() {
  for (;;) {
    if (g_quit_requested != 0) return OfType(InputEvent::Type::kQuit);
    if (g_resize_pending != 0) {
      g_resize_pending = 0;
      TakeResize();
      return OfType(InputEvent::Type::kResize);
    }
    if (g_stop_requested != 0) {
      Suspend();
      return OfType(InputEvent::Type::kResize);
    }
    if (std::optional<InputEvent> event = NextInput()) return *event;
    if (input_->Ended()) return OfType(InputEvent::Type::kInputEnded);
    if (input_->ReadAvailable() || input_->Ended()) continue;

    // The pipe is emptied before the flags are looked at again, so that a signal arriving
    // after the look leaves a byte behind and poll returns at once.
    DrainWake();
    if (g_quit_requested != 0 || g_resize_pending != 0 || g_stop_requested != 0) continue;
    std::array<pollfd, 2> fds = {{{tty_, POLLIN, 0}, {wake_read_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR && errno != EAGAIN) {
      // Cannot wait on the terminal at all: read it, which tells whether it is gone.
      input_->ReadAvailable();
    }
  }
}

bool TerminalBackend::Impl::InputPending() {
  if (input_->HasEvent()) return true;
  pollfd p{tty_, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

std::optional<InputEvent> TerminalBackend::Impl::NextInput() {
  if (!input_->HasEvent()) return std::nullopt;
  InputEvent event = input_->NextEvent();
  if (event.type == InputEvent::Type::kKey && event.key.key == Key::kChar && event.key.ch == U'z' &&
      event.key.ctrl && !event.key.alt) {
    Suspend();
    return OfType(InputEvent::Type::kResize);
  }
  return event;
}

void TerminalBackend::Impl::SetInputModes(bool on) {
  const std::string& modes = on ? input_on_ : input_off_;
  std::fflush(tty_file_);  // after what curses has written
  WriteToTerminal(tty_, modes.data(), modes.size());
}

// A terminal that rewraps its lines when it is resized (tmux does) carries the rows of the
// alternate screen that are wider than its normal screen was into the normal screen as the
// alternate screen is left; after an enlargement every row drawn is that wide. Rows erased in
// the terminal's default colours carry nothing, so the windows go with the alternate screen.
// Written past curses, which would erase in the colours of its colour pair 0 by writing
// blanks; curses draws everything again after a resume.
void TerminalBackend::Impl::BlankTerminal() {
  std::fflush(tty_file_);  // after what curses has written
  WriteToTerminal(tty_, blank_screen_.data(), blank_screen_.size());
}

void TerminalBackend::Impl::TakeResize() {
  winsize size{};
  if (ioctl(tty_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  clear_needed_ = true;
  Draw();
}

// Ctrl+Z or a stop from outside: hand the terminal back, stop as the shell expects, and take it
// again on continue.
void TerminalBackend::Impl::Suspend() {
  g_stop_requested = 0;
  BlankTerminal();
  SetInputModes(false);
  endwin();
  WriteToTerminal(tty_, clear_on_exit_.data(), clear_on_exit_.size());
  struct sigaction previous {};
  Handle(SIGTSTP, SIG_DFL, &previous);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  TakeResize();  // the size may have changed meanwhile; drawing re-enters full-screen mode
  SetInputModes(true);
}

bool TerminalBackend::Impl::ToScreen(MouseEvent& mouse) const {
  const auto cell = TerminalToScreen(placement_, mouse.row, mouse.col);
  if (!cell) return false;
  mouse.row = cell->first;
  mouse.col = cell->second;
  return true;
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {}
TerminalBackend::~TerminalBackend() = default;

bool TerminalBackend::InputPending() {
  return impl_->InputPending();
}
InputEvent TerminalBackend::WaitEvent() {
  for (;;) {
    InputEvent event = impl_->WaitEvent();
    // Mouse positions come in terminal cells; those around a centred screen hit nothing.
    if (event.type == InputEvent::Type::kMouse && !impl_->ToScreen(event.mouse)) continue;
    // Input events carry the time they were read; the others get the time now.
    if (event.time.count() == 0) event.time = Now();
    return event;
  }
}
void TerminalBackend::Present(const Screen& screen) {
  impl_->Present(screen);
}
// The terminal's size as curses took it at the last resize, which is what is drawn.
bool TerminalBackend::ScreenShown() {
  return PlaceScreen(getmaxy(stdscr), getmaxx(stdscr)).fits;
}
void TerminalBackend::Beep() {
  beep();
}

std::chrono::milliseconds TerminalBackend::Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void TerminalBackend::RequestQuit() noexcept {
  g_quit_requested = 1;
  Wake();
}

void TerminalBackend::RestoreTerminal() noexcept {
  if (g_active == 0) return;
  g_active = 0;
  const int fd = g_tty_fd;
  if (fd < 0) return;
  WriteToTerminal(fd, g_restore_bytes.data(), g_restore_length);
  tcsetattr(fd, TCSADRAIN, &g_saved_mode);
}

namespace {

extern "C" void forms_terminal_on_end_request(int) {
  TerminalBackend::RequestQuit();
}

extern "C" void forms_terminal_on_crash(int signal_number) {
  TerminalBackend::RestoreTerminal();
  signals::EndByDefaultAction(signal_number);
}

}  // namespace

void TerminalBackend::HandleEndAndCrashSignals() noexcept {
  signals::InstallHandlers(forms_terminal_on_end_request, forms_terminal_on_crash);
}

}  // namespace forms
