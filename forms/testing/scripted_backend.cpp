// SPDX-License-Identifier: MIT
#include "forms/testing/scripted_backend.h"

#include <stdexcept>

#include "codepage/codepage.h"
#include "forms/key_table.h"

namespace forms::testing {
namespace {

// The single character of a UTF-8 name; none when the name is more than one character.
std::optional<char32_t> SingleCharacter(std::string_view utf8) {
  char32_t ch = 0;
  // The decoder starts at 0, so a result equal to the size means that one character used up the
  // whole name.
  if (utf8.empty() || codepage::DecodeUtf8(utf8, 0, ch) != utf8.size()) return std::nullopt;
  return ch;
}

}  // namespace

std::optional<KeyEvent> ParseKey(std::string_view name) {
  KeyEvent key;
  // Requiring more than two characters leaves something after the prefix: "C-S-x" sets ctrl, then
  // shift, and leaves "x", while "A--" is Alt with "-".
  while (name.size() > 2 && name[1] == '-' &&
         (name[0] == 'A' || name[0] == 'C' || name[0] == 'S')) {
    (name[0] == 'A' ? key.alt : name[0] == 'C' ? key.ctrl : key.shift) = true;
    name.remove_prefix(2);
  }
  // The key table is asked first; only a name it lacks is tried as a character.
  if (const std::optional<Key> named = KeyNamed(name)) {
    key.key = *named;
    return key;
  }
  const auto ch = name == "Space" ? std::optional<char32_t>(U' ') : SingleCharacter(name);
  if (!ch) return std::nullopt;
  key.key = Key::kChar;
  key.ch = *ch;
  return key;
}

std::string RowText(const Screen& screen, int row) {
  return codepage::CodePageToUtf8(screen.RowBytes(row));
}

void ScriptedBackend::PushKey(std::string_view name) {
  const auto key = ParseKey(name);
  if (!key) throw std::invalid_argument("unknown key name " + std::string(name));
  InputEvent event;
  event.type = InputEvent::Type::kKey;
  event.key = *key;
  // Reads the clock without stepping it, so queueing events does not move time on.
  event.time = now_;
  Push(event);
}

// Queues a press and its release at the same cell with the same time stamp.
void ScriptedBackend::PushClick(int row, int col) {
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.mouse = MouseEvent{MouseAction::kPress, row, col, 1};
  event.time = now_;
  Push(event);
  event.mouse.action = MouseAction::kRelease;
  Push(event);
}

InputEvent ScriptedBackend::WaitEvent() {
  // Never blocks: an empty queue answers at once, and again on each call until something is
  // pushed.
  if (events_.empty()) {
    InputEvent ended;
    ended.type = InputEvent::Type::kInputEnded;
    return ended;
  }
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void ScriptedBackend::Present(const Screen& screen) {
  last_ = screen;
  ++presents_;
}

std::chrono::milliseconds ScriptedBackend::Now() {
  // The step is added before the reading: from 0 with a step of 10 ms, the first call returns 10
  // and the second 20.
  now_ += clock_step_;
  return now_;
}

}  // namespace forms::testing
