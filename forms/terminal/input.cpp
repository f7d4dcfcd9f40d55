// SPDX-License-Identifier: MIT
#include "forms/terminal/input.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

#include "codepage/ascii.h"
#include "forms/key_decoder.h"
#include "forms/terminal/keys.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace forms::terminal {
namespace {

// Codes for the sequences registered with define_key, far from curses' own.
constexpr int kFirstExtraCode = 0x7000;
// Bytes read in one go before the events decoded so far are handed out.
constexpr int kBatch = 4096;
// More bytes than a key or a mouse report waiting at once: read past curses.
constexpr int kBulk = 64;
constexpr std::size_t kDirectRead = 16384;
constexpr int kPlainBytesBehindASequence = 4;

std::optional<std::array<char32_t, 256>> SingleByteTable() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || codepage::IsUtf8Charset(codeset)) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::wint_t wide = btowc(byte);
    if (wide != WEOF) table[static_cast<std::size_t>(byte)] = static_cast<char32_t>(wide);
  }
  return table;
}

keys::Decoder MakeDecoder() {
  if (const auto table = SingleByteTable()) return keys::Decoder(*table);
  return keys::Decoder();
}

enum class ReadOutcome : std::uint8_t { kNothing, kRead, kGone };

}  // namespace

struct Input::State {
  int fd = -1;
  keys::Decoder decoder = MakeDecoder();
  std::vector<int> extra_codes;  // the code each extra sequence was registered with, or 0
  bool ended = false;
  // Large amounts of input (a paste, keys typed far ahead) are read past curses, in portions:
  // curses reads a byte a call. Only while curses holds nothing back, so that the order stays.
  bool curses_empty = true;
  int plain_run = 0;
  bool reading_directly = false;
  std::chrono::milliseconds read_time{0};  // of the latest read that brought input

  void Take(int ch);
  void TakeMouse();
  ReadOutcome ReadDirectly();
  int BytesWaiting() const;
};

Input::Input(int fd) : state_(std::make_unique<State>()) {
  state_->fd = fd;
  const auto sequences = keys::ExtraKeySequences();
  state_->extra_codes.assign(sequences.size(), 0);
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    // The description may have it already, under a name curses knows or under one of its own
    // extended names ("kcbt2" for Esc [ Z on the Linux console), which say nothing here.
    const int known = key_defined(sequences[i].c_str());
    if (known < 0 || (known > 0 && TranslateKeyCode(known))) continue;
    const int code = kFirstExtraCode + static_cast<int>(i);
    if (define_key(sequences[i].c_str(), code) == OK) state_->extra_codes[i] = code;
  }
}

Input::~Input() = default;

int Input::Fd() const {
  return state_->fd;
}

bool Input::Ended() const {
  return state_->ended;
}

bool Input::HasEvent() const {
  return state_->decoder.HasEvents();
}

InputEvent Input::Take() {
  InputEvent event = state_->decoder.Take();
  event.time = state_->read_time;
  return event;
}

bool Input::ReadAvailable() {
  State& state = *state_;
  keys::Decoder& decoder = state.decoder;
  bool any = false;
  // Taken once for all the input this call reads; at least 1 ms, as 0 means "not stamped".
  state.read_time = std::max(std::chrono::milliseconds{1},
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch()));
  for (int count = 0;; ++count) {
    if (count >= kBatch && decoder.HasEvents()) return true;
    if (state.reading_directly || (state.curses_empty && state.BytesWaiting() >= kBulk)) {
      const ReadOutcome outcome = state.ReadDirectly();
      if (outcome == ReadOutcome::kRead) {
        any = true;
        if (decoder.HasEvents()) return true;
        continue;
      }
      state.reading_directly = false;
      if (outcome == ReadOutcome::kGone) state.ended = true;
      decoder.Flush();
      return any;
    }
    wtimeout(stdscr, 0);
    int ch = wgetch(stdscr);
    if (ch == ERR && decoder.MidSequence()) {
      // The rest of a report or character may be on its way.
      wtimeout(stdscr, get_escdelay());
      ch = wgetch(stdscr);
    }
    if (ch != ERR) {
      any = true;
      state.Take(ch);
      continue;
    }
    // Curses holds nothing now. Either nothing is there, or its read failed: the terminal's
    // own state tells which, and a direct read whether it is gone.
    state.curses_empty = true;
    pollfd p{state.fd, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && p.revents != 0) {
      state.reading_directly = true;
      continue;
    }
    decoder.Flush();
    return any;
  }
}

void Input::State::Take(int ch) {
  if (ch >= 0 && ch <= 0xFF) {
    const bool outside_before = decoder.OutsideSequence();
    decoder.Feed(static_cast<std::uint8_t>(ch));
    // Curses keeps bytes back only from a sequence it failed to match, and hands them out
    // before any other; a few plain bytes outside every sequence show that none is left.
    plain_run = outside_before && decoder.OutsideSequence() && ch != 0x1B ? plain_run + 1 : 0;
    curses_empty = plain_run >= kPlainBytesBehindASequence;
    return;
  }
  plain_run = 0;
  curses_empty = false;
  if (ch == KEY_MOUSE) {
    TakeMouse();
    return;
  }
  if (ch == KEY_RESIZE) {  // curses noticed the new size itself
    InputEvent resize;
    resize.type = InputEvent::Type::kResize;
    decoder.FeedKey(resize);
    return;
  }
  const int index = ch - kFirstExtraCode;
  if (index >= 0 && static_cast<std::size_t>(index) < extra_codes.size() &&
      extra_codes[static_cast<std::size_t>(index)] == ch) {
    const auto sequences = keys::ExtraKeySequences();
    if (auto event = keys::DecodeKeySequence(sequences[static_cast<std::size_t>(index)])) {
      decoder.FeedKey(*event);
    }
    return;
  }
  if (const auto event = TranslateKeyCode(ch)) decoder.FeedKey(*event);
}

// Mouse reports that arrive together (a quick click: press and release) come with one
// KEY_MOUSE; curses hands them out newest first, so they are all taken and put in order.
void Input::State::TakeMouse() {
  std::vector<InputEvent> newest_first;
  MEVENT mouse{};
  while (getmouse(&mouse) == OK) {
    if (auto event = TranslateMouse(mouse.bstate, mouse.y, mouse.x)) newest_first.push_back(*event);
  }
  for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it)
    decoder.FeedKey(*it);
}

// Reads what the terminal has sent past curses, a portion at a time, into the decoder; waits
// up to the escape delay for the rest of a sequence under way. kGone at the end of file, or on
// EIO from a terminal that hung up.
ReadOutcome Input::State::ReadDirectly() {
  const int wait = decoder.OutsideSequence() ? 0 : get_escdelay();
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&p, 1, wait);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return ReadOutcome::kNothing;
  if ((p.revents & POLLIN) == 0) {
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? ReadOutcome::kGone
                                                             : ReadOutcome::kNothing;
  }
  std::array<char, kDirectRead> bytes{};
  ssize_t got = 0;
  do {
    got = read(fd, bytes.data(), bytes.size());
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    // A sequence cut at the end of the portion is read on the same way, not through curses.
    reading_directly = !decoder.OutsideSequence();
    return ReadOutcome::kRead;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadOutcome::kNothing;
  return ReadOutcome::kGone;
}

int Input::State::BytesWaiting() const {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

}  // namespace forms::terminal
