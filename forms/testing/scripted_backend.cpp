// SPDX-License-Identifier: MIT
#include "forms/testing/scripted_backend.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "codepage/codepage.h"

namespace forms::testing {
namespace {

// Translates key names into key events and stands in for a terminal with a queue, a stored screen
// and a clock of its own. PushKey and PushClick stamp an event with now_ as it stands at the push,
// and WaitEvent takes events from the front of the same queue, so a test that needs a pause
// between two keys must move the clock between the pushes. The clock moves when Now is read, by
// the step set beforehand.
constexpr std::array<std::pair<std::string_view, Key>, 27> kNamedKeys = {{
    {"Enter", Key::kEnter},   {"Esc", Key::kEscape},
    {"Tab", Key::kTab},       {"Backspace", Key::kBackspace},
    {"Delete", Key::kDelete}, {"Insert", Key::kInsert},
    {"Up", Key::kUp},         {"Down", Key::kDown},
    {"Left", Key::kLeft},     {"Right", Key::kRight},
    {"Home", Key::kHome},     {"End", Key::kEnd},
    {"PgUp", Key::kPageUp},   {"PgDn", Key::kPageDown},
    {"F1", Key::kF1},         {"F2", Key::kF2},
    {"F3", Key::kF3},         {"F4", Key::kF4},
    {"F5", Key::kF5},         {"F6", Key::kF6},
    {"F7", Key::kF7},         {"F8", Key::kF8},
    {"F9", Key::kF9},         {"F10", Key::kF10},
    {"F11", Key::kF11},       {"F12", Key::kF12},
    {"Space", Key::kChar},
}};

// The single character of a UTF-8 name; none when the name is more than one character.
std::optional<char32_t> SingleCharacter(std::string_view utf8) {
  char32_t ch = 0;
  // The decoded length must cover the whole name: "é" is one character in two bytes and passes,
  // "ab" leaves a byte over and gives none.
  if (utf8.empty() || codepage::DecodeUtf8(utf8, 0, ch) != utf8.size()) return std::nullopt;
  return ch;
}

}  // namespace

std::optional<KeyEvent> ParseKey(std::string_view name) {
  KeyEvent key;
  // Prefixes add up, so "C-S-Tab" sets ctrl and shift. The size test keeps a key after the prefix:
  // "A--" is Alt with the minus key, while "A-" is not stripped and fails as two characters.
  while (name.size() > 2 && name[1] == '-' &&
         (name[0] == 'A' || name[0] == 'C' || name[0] == 'S')) {
    (name[0] == 'A' ? key.alt : name[0] == 'C' ? key.ctrl : key.shift) = true;
    name.remove_prefix(2);
  }
  for (const auto& [text, k] : kNamedKeys) {
    if (name != text) continue;
    key.key = k;
    if (k == Key::kChar) key.ch = U' ';
    return key;
  }
  const auto ch = SingleCharacter(name);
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
  event.time = now_;
  Push(event);
}

void ScriptedBackend::PushClick(int row, int col) {
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.mouse = MouseEvent{MouseAction::kPress, row, col, 1};
  event.time = now_;
  Push(event);
  // The queue holds its own copy of the press, so changing the action here does not alter it; both
  // events carry the same time.
  event.mouse.action = MouseAction::kRelease;
  Push(event);
}

InputEvent ScriptedBackend::WaitEvent() {
  // An empty queue answers at once instead of blocking, and does so again on each further call.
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
  // The step is added before the reading: with a step of 10 ms the first call returns 10, not 0.
  now_ += clock_step_;
  return now_;
}

}  // namespace forms::testing
