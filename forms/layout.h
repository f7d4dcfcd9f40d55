// Windows and controls described as data: the design tables of a window, read by the toolkit
// to build the window and its controls.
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

struct WindowLayout {
  std::string_view name;   // the window's design name, "Listarea"
  std::string_view title;  // the designed title
  // Outer rectangle on the screen, border included, in the normal state. A window that opens
  // maximized fills the whole screen and returns to this rectangle when restored.
  Rect rect;
  WindowState state = WindowState::kNormal;
  Color back = Color::kLightGrey;
  Color fore = Color::kBlack;
};

enum class ControlKind { kLabel, kFrame, kCommandButton, kListBox, kTextBox, kOptionButton };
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
  bool selected = false;  // option buttons: the designed selection
};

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
  WindowLayout window;
  std::vector<ControlLayout> controls;
  std::vector<EventBinding> events;
};

}  // namespace forms
