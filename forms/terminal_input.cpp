#include "forms/terminal_input.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/key_decoder.h"
#include "forms/terminal_keys.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace forms::terminal {
namespace {

// Codes for the sequences registered with define_key, far from curses' own.
constexpr int kFirstExtraCode = 0x7000;
// Bytes read in one go before the events decoded so far are handed out.
constexpr int kBatch = 4096;

std::optional<std::array<char32_t, 256>> SingleByteTable() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::string_view(codeset) == "UTF-8") return std::nullopt;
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

enum class ReadOutcome : std::uint8_t { kNothing, kByte, kGone };

}  // namespace

struct Input::State {
  int fd = -1;
  keys::Decoder decoder = MakeDecoder();
  std::vector<int> extra_codes;  // the code each extra sequence was registered with, or 0
  bool ended = false;

  void Take(int ch);
  void TakeMouse();
  ReadOutcome ReadPastCurses();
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
  return state_->decoder.Take();
}

bool Input::ReadAvailable() {
  keys::Decoder& decoder = state_->decoder;
  bool any = false;
  for (int count = 0;; ++count) {
    if (count >= kBatch && decoder.HasEvents()) return true;
    wtimeout(stdscr, 0);
    int ch = wgetch(stdscr);
    if (ch == ERR && decoder.MidSequence()) {
      // The rest of a report or character may be on its way.
      wtimeout(stdscr, get_escdelay());
      ch = wgetch(stdscr);
    }
    if (ch != ERR) {
      any = true;
      state_->Take(ch);
      continue;
    }
    const ReadOutcome outcome = state_->ReadPastCurses();
    if (outcome == ReadOutcome::kByte) {
      any = true;
      continue;
    }
    if (outcome == ReadOutcome::kGone) state_->ended = true;
    decoder.Flush();
    return any;
  }
}

void Input::State::Take(int ch) {
  if (ch >= 0 && ch <= 0xFF) {
    decoder.Feed(static_cast<std::uint8_t>(ch));
    return;
  }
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

// Curses answers "nothing" both when nothing is there and when the read failed. The terminal
// tells which: a hang-up, an error, or an end of file on a read of our own. A byte that read
// gets after all goes to the decoder (curses holds nothing then).
ReadOutcome Input::State::ReadPastCurses() {
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return ReadOutcome::kNothing;
  if ((p.revents & POLLIN) == 0) {
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? ReadOutcome::kGone
                                                             : ReadOutcome::kNothing;
  }
  std::uint8_t byte = 0;
  ssize_t got = 0;
  do {
    got = read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1) {
    decoder.Feed(byte);
    return ReadOutcome::kByte;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadOutcome::kNothing;
  return ReadOutcome::kGone;  // end of file, or EIO from a terminal that hung up
}

}  // namespace forms::terminal
