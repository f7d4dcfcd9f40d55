// SPDX-License-Identifier: MIT
// Keyboard and mouse events as the toolkit receives them from a backend.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace forms {

enum class Key : std::uint8_t {
  kNone,
  kChar,  // a typed character: KeyEvent::ch
  kEnter,
  kEscape,
  kTab,  // Shift+Tab: kTab with shift
  kBackspace,
  kDelete,
  kInsert,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCount,  // no key: the number of keys, which the key table's size is checked against
};

struct KeyEvent {
  Key key = Key::kNone;
  char32_t ch = 0;  // Unicode code point of a typed character (Key::kChar)
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
};

enum class MouseAction : std::uint8_t { kPress, kRelease, kWheelUp, kWheelDown };

struct MouseEvent {
  MouseAction action = MouseAction::kPress;
  int row = 0;  // screen cell
  int col = 0;
  int button = 1;  // 1 left, 2 middle, 3 right
};

struct InputEvent {
  enum class Type : std::uint8_t {
    kKey,
    kMouse,
    kResize,      // the screen must be drawn again
    kInputEnded,  // the terminal is gone: end as a window-menu Close would
    kQuit,        // a hang-up or termination request arrived: end likewise
    kPaste,       // text pasted into the terminal: InputEvent::text
  };
  Type type = Type::kKey;
  KeyEvent key;
  MouseEvent mouse;
  std::u32string text;  // kPaste: the pasted characters as they came, line breaks and Tabs too
  std::chrono::milliseconds time{0};  // monotonic; the toolkit composes double clicks from it
};

}  // namespace forms
