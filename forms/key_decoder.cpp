#include "forms/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forms::keys {

InputEvent KeyPress(Key key, bool shift, bool ctrl, bool alt) {
  InputEvent event;
  event.type = InputEvent::Type::kKey;
  event.key.key = key;
  event.key.shift = shift;
  event.key.ctrl = ctrl;
  event.key.alt = alt;
  return event;
}

std::optional<InputEvent> TranslateChar(char32_t ch) {
  switch (ch) {
    case U'\r':
    case U'\n':
      return KeyPress(Key::kEnter);
    case U'\t':
      return KeyPress(Key::kTab);
    case U'\b':
    case 0x7F:
      return KeyPress(Key::kBackspace);
    default:
      break;
  }
  if (ch == 0 || (ch >= 0x80 && ch < 0xA0)) return std::nullopt;
  InputEvent event = KeyPress(Key::kChar);
  if (ch < 0x20) {
    // Ctrl+A .. Ctrl+Z arrive as 1 .. 26, Ctrl+\ ] ^ _ as 28 .. 31.
    event.key.ctrl = true;
    event.key.ch = ch <= 26 ? ch + U'a' - 1 : ch + U'@';
  } else {
    event.key.ch = ch;
  }
  return event;
}

namespace {

std::optional<Key> LetterKey(char32_t c) {
  switch (c) {
    case U'A':
      return Key::kUp;
    case U'B':
      return Key::kDown;
    case U'C':
      return Key::kRight;
    case U'D':
      return Key::kLeft;
    case U'H':
      return Key::kHome;
    case U'F':
      return Key::kEnd;
    case U'P':
      return Key::kF1;
    case U'Q':
      return Key::kF2;
    case U'R':
      return Key::kF3;
    case U'S':
      return Key::kF4;
    default:
      return std::nullopt;
  }
}

std::optional<Key> TildeKey(int number) {
  static constexpr std::array<std::pair<int, Key>, 20> kTilde = {{
      {1, Key::kHome},     {2, Key::kInsert}, {3, Key::kDelete}, {4, Key::kEnd},  {5, Key::kPageUp},
      {6, Key::kPageDown}, {7, Key::kHome},   {8, Key::kEnd},    {11, Key::kF1},  {12, Key::kF2},
      {13, Key::kF3},      {14, Key::kF4},    {15, Key::kF5},    {17, Key::kF6},  {18, Key::kF7},
      {19, Key::kF8},      {20, Key::kF9},    {21, Key::kF10},   {23, Key::kF11}, {24, Key::kF12},
  }};
  for (const auto& [n, key] : kTilde) {
    if (n == number) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<InputEvent> DecodeSequence(char32_t introducer, std::u32string_view body) {
  if (body.empty()) return std::nullopt;
  const char32_t final_byte = body.back();
  if (introducer == U'O') {
    const std::optional<Key> key = body.size() == 1 ? LetterKey(final_byte) : std::nullopt;
    return key ? std::optional(KeyPress(*key)) : std::nullopt;
  }
  // Parameters: "n" or "n;m", decimal.
  std::array<int, 2> numbers{-1, -1};
  std::size_t count = 0;
  for (const char32_t c : body.substr(0, body.size() - 1)) {
    if (c == U';' && count == 0) {
      count = 1;
    } else if (c >= U'0' && c <= U'9') {
      int& n = numbers[count];
      n = std::min(1000, std::max(0, n) * 10 + static_cast<int>(c - U'0'));
    } else {
      return std::nullopt;
    }
  }
  if (numbers[1] == 0 || numbers[1] > 8) return std::nullopt;
  const int mods = numbers[1] > 0 ? numbers[1] - 1 : 0;
  std::optional<Key> key;
  if (final_byte == U'~') {
    key = TildeKey(numbers[0]);
  } else if (numbers[0] <= 1 && (final_byte < U'P' || final_byte > U'S' || numbers[0] == 1)) {
    // ESC [ A .. ESC [ H, and ESC [ 1 ; m P for a modified F1 .. F4.
    key = LetterKey(final_byte);
  }
  if (!key) return std::nullopt;
  return KeyPress(*key, (mods & 1) != 0, (mods & 4) != 0, (mods & 2) != 0);
}

}  // namespace forms::keys
