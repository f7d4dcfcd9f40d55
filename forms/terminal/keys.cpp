// SPDX-License-Identifier: MIT
#include "forms/terminal/keys.h"

#include <array>
#include <string_view>

#include "forms/key_decoder.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace forms::terminal {
namespace {

using keys::KeyPress;

constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED |
                                 BUTTON2_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                                 BUTTON4_PRESSED | BUTTON5_PRESSED;

// Function keys with modifiers come as curses' higher numbers: each further block of twelve
// adds Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift. Curses has numbers up to F63 only (the codes
// after it are other keys, Delete among them), so Alt+Shift reaches F3.
constexpr int kLastFunctionKey = 63;

std::optional<InputEvent> FunctionKey(int number) {
  if (number < 1 || number > kLastFunctionKey) return std::nullopt;
  const int block = (number - 1) / 12;
  const auto key = static_cast<Key>(static_cast<int>(Key::kF1) + (number - 1) % 12);
  const bool shift = block == 1 || block == 3 || block == 5;
  const bool ctrl = block == 2 || block == 3;
  const bool alt = block == 4 || block == 5;
  return KeyPress(key, shift, ctrl, alt);
}

// Cursor keys with modifiers have no fixed curses numbers; their names tell them apart:
// "kUP5" is Ctrl+Up, the digit being one more than the sum of Shift 1, Alt 2 and Ctrl 4.
std::optional<InputEvent> NamedModifiedKey(int code) {
  const char* name = keyname(code);
  if (name == nullptr) return std::nullopt;
  const std::string_view text(name);
  struct Named {
    std::string_view prefix;
    Key key;
  };
  static constexpr std::array<Named, 10> kNamed = {{{"kUP", Key::kUp},
                                                    {"kDN", Key::kDown},
                                                    {"kLFT", Key::kLeft},
                                                    {"kRIT", Key::kRight},
                                                    {"kHOM", Key::kHome},
                                                    {"kEND", Key::kEnd},
                                                    {"kPRV", Key::kPageUp},
                                                    {"kNXT", Key::kPageDown},
                                                    {"kDC", Key::kDelete},
                                                    {"kIC", Key::kInsert}}};
  for (const Named& named : kNamed) {
    if (text.size() != named.prefix.size() + 1 || !text.starts_with(named.prefix)) continue;
    const char digit = text.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    const int mods = digit - '1';
    return KeyPress(named.key, (mods & 1) != 0, (mods & 4) != 0, (mods & 2) != 0);
  }
  return std::nullopt;
}

}  // namespace

std::uint64_t MouseEventMask() {
  return kMouseEvents;
}

std::optional<InputEvent> TranslateMouse(std::uint64_t state, int row, int col) {
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.mouse.row = row;
  event.mouse.col = col;
  struct Button {
    mmask_t pressed;
    mmask_t released;
    int number;
  };
  const std::array<Button, 3> buttons = {{{BUTTON1_PRESSED, BUTTON1_RELEASED, 1},
                                          {BUTTON2_PRESSED, BUTTON2_RELEASED, 2},
                                          {BUTTON3_PRESSED, BUTTON3_RELEASED, 3}}};
  if ((state & BUTTON4_PRESSED) != 0) {
    event.mouse.action = MouseAction::kWheelUp;
    return event;
  }
  if ((state & BUTTON5_PRESSED) != 0) {
    event.mouse.action = MouseAction::kWheelDown;
    return event;
  }
  for (const Button& button : buttons) {
    event.mouse.button = button.number;
    if ((state & button.pressed) != 0) {
      event.mouse.action = MouseAction::kPress;
      return event;
    }
    if ((state & button.released) != 0) {
      event.mouse.action = MouseAction::kRelease;
      return event;
    }
  }
  return std::nullopt;
}

std::optional<InputEvent> TranslateKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(kLastFunctionKey)) return FunctionKey(code - KEY_F0);
  switch (code) {
    case KEY_UP:
      return KeyPress(Key::kUp);
    case KEY_DOWN:
      return KeyPress(Key::kDown);
    case KEY_LEFT:
      return KeyPress(Key::kLeft);
    case KEY_RIGHT:
      return KeyPress(Key::kRight);
    case KEY_HOME:
    case KEY_FIND:  // what vt220 descriptions call the key above Insert
    case KEY_A1:
      return KeyPress(Key::kHome);
    case KEY_END:
    case KEY_SELECT:  // and the key above Delete
    case KEY_C1:
      return KeyPress(Key::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return KeyPress(Key::kPageUp);
    case KEY_NPAGE:
    case KEY_C3:
      return KeyPress(Key::kPageDown);
    case KEY_DC:
      return KeyPress(Key::kDelete);
    case KEY_IC:
      return KeyPress(Key::kInsert);
    case KEY_BACKSPACE:
      return KeyPress(Key::kBackspace);
    case KEY_ENTER:
      return KeyPress(Key::kEnter);
    case KEY_BTAB:
      return KeyPress(Key::kTab, true);
    case KEY_SR:
      return KeyPress(Key::kUp, true);
    case KEY_SF:
      return KeyPress(Key::kDown, true);
    case KEY_SLEFT:
      return KeyPress(Key::kLeft, true);
    case KEY_SRIGHT:
      return KeyPress(Key::kRight, true);
    case KEY_SHOME:
      return KeyPress(Key::kHome, true);
    case KEY_SEND:
      return KeyPress(Key::kEnd, true);
    case KEY_SPREVIOUS:
      return KeyPress(Key::kPageUp, true);
    case KEY_SNEXT:
      return KeyPress(Key::kPageDown, true);
    case KEY_SDC:
      return KeyPress(Key::kDelete, true);
    case KEY_SIC:
      return KeyPress(Key::kInsert, true);
    default:
      return code > KEY_MAX ? NamedModifiedKey(code) : std::nullopt;
  }
}

}  // namespace forms::terminal
