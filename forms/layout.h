// SPDX-License-Identifier: MIT
// Windows and controls described as data: the layout tables of a window, read by the toolkit
// to build the window and its controls, and the helpers that write a table one control a line.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/screen.h"

namespace forms {

struct Rect {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class WindowState { kNormal, kMinimized, kMaximized };

// kWindow: a title bar with the window menu (and the minimize and maximize buttons), a border
// drawn double while the window takes the input. kPopup: a box of single lines that stands over
// the window it serves and leaves that one drawn as the active window (the window menu); Esc
// and a press outside it take it down without an answer, and it has no window menu of its own.
enum class WindowStyle { kWindow, kPopup };

struct WindowLayout {
  std::string_view name{};   // the name the program reaches the window by, "Listarea"
  std::string_view title{};  // the title it opens with
  // Outer rectangle on the screen, border included, in the normal state. A window that opens
  // maximized fills the whole screen and returns to this rectangle when restored.
  Rect rect{};
  WindowState state = WindowState::kNormal;
  WindowStyle style = WindowStyle::kWindow;
  Color back = Color::kLightGrey;
  Color fore = Color::kBlack;

  // The minimize and maximize buttons on the title bar, and their window-menu entries.
  bool min_max_buttons = true;
  // The window menu's Close (also Alt+F4 and Ctrl+F4).
  bool closable = true;
  // What Close does; none: the window is unloaded.
  std::function<void()> on_close{};
  // What F1 does; none: the toolkit's help on the window's keys comes up.
  std::function<void()> on_help{};
  // The command button that Esc presses (its name and array index); none when the name is empty.
  std::string_view cancel_button{};
  int cancel_index = -1;
};

// A control as a program names it, once, for its layout, its procedures and its tests: the
// design name and, for an element of a control array, its index (-1 for a single control).
struct ControlName {
  std::string_view name;
  int index = -1;
  friend constexpr bool operator==(const ControlName&, const ControlName&) = default;
};

enum class ControlKind {
  kLabel,
  kFrame,
  kCommandButton,
  kListBox,
  kTextBox,
  kOptionButton,
  kMenuEntry,
};
enum class Align { kLeft, kCenter };

struct ControlLayout {
  ControlKind kind = ControlKind::kLabel;
  std::string_view name;
  int index = -1;                // element of a control array; -1 for a single control
  std::string_view container{};  // the frame that holds it; empty for the window itself
  // Cells within the container's interior (the window's client area or the frame's inside).
  int top = 0;
  int left = 0;
  int height = 1;
  int width = 1;
  int tab_index = -1;  // place in the tab order; -1 for controls that never take the focus
  Color back = Color::kLightGrey;
  std::optional<Color> fore;   // none: the toolkit's own (command buttons)
  std::string_view caption{};  // "&Edit": the "&" marks E as the access letter
  Align align = Align::kLeft;
  bool selected = false;  // option buttons: selected when the window loads
  bool enabled = true;    // menu entries: a disabled one is grey and no key chooses it
};

// One control of a layout table in one line:
//
//   Row(kind, name, index, top, left, height, width, tab, back, fore, caption, frame)
//
// positions in cells of the container's interior, tab -1 for a control that never takes the
// focus, fore kNoColor for the toolkit's own (command buttons), frame empty for a control on the
// window itself.
inline ControlLayout Row(ControlKind kind, std::string_view name, int index, int top, int left,
                         int height, int width, int tab, Color back, std::optional<Color> fore,
                         std::string_view caption, std::string_view frame = {}) {
  return {.kind = kind,
          .name = name,
          .index = index,
          .container = frame,
          .top = top,
          .left = left,
          .height = height,
          .width = width,
          .tab_index = tab,
          .back = back,
          .fore = fore,
          .caption = caption};
}

// The same for a control named by its constant.
inline ControlLayout Row(ControlKind kind, ControlName control, int top, int left, int height,
                         int width, int tab, Color back, std::optional<Color> fore,
                         std::string_view caption, std::string_view frame = {}) {
  return Row(kind, control.name, control.index, top, left, height, width, tab, back, fore, caption,
             frame);
}

// A label whose caption is centred in its width.
inline ControlLayout Centred(ControlLayout row) {
  row.align = Align::kCenter;
  return row;
}

// An option button selected when the window loads.
inline ControlLayout Selected(ControlLayout row) {
  row.selected = true;
  return row;
}

inline constexpr std::nullopt_t kNoColor = std::nullopt;

enum class Event { kLoad, kClick, kDoubleClick };

// One row of a window's event table. `control` is empty for the window's own events (Load).
// The procedure receives the element's index for a control array, and -1 otherwise.
struct EventBinding {
  std::string_view control;
  Event event = Event::kClick;
  std::function<void(int index)> procedure;
};

// Everything the toolkit needs to load a window on first use.
struct FormDefinition {
  WindowLayout window{};
  std::vector<ControlLayout> controls{};
  std::vector<EventBinding> events{};
};

}  // namespace forms
