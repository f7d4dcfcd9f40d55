// SPDX-License-Identifier: MIT
// The inside of a window: its controls, focus, event table, state and window menu. The desktop
// and the controls work on it; a program sees only forms/window.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/input.h"
#include "forms/layout.h"
#include "forms/screen.h"
#include "forms/window.h"

namespace forms {

enum class WindowCommand { kRestore, kMinimize, kMaximize, kClose };

// What a mouse press landed on, for composing double clicks: a part of a control (a list
// line, or the whole control), the title bar (part -1), or else the cell itself.
struct PressTarget {
  const Window::Impl* window = nullptr;
  const Control* control = nullptr;
  int part = 0;
  friend bool operator==(const PressTarget&, const PressTarget&) = default;
};

class Window::Impl {
 public:
  Impl(Window& self, Desktop& desktop, const FormDefinition& definition);

  Window& self;
  Desktop& desktop;
  std::string name;
  std::string title;
  Rect normal_rect;
  WindowState state;
  WindowState restore_state = WindowState::kNormal;  // the state a minimized window returns to
  Color back;
  Color fore;

  bool visible = false;
  bool loaded = true;
  bool transient = false;  // a toolkit window (message box): not counted as loaded
  // The options of the window's layout.
  bool has_min_max;                 // minimize and maximize buttons on the title bar
  bool closable;                    // the window menu's Close (Alt+F4, Ctrl+F4) is available
  std::function<void()> on_close;   // what Close does; empty: the window is unloaded
  CommandButton* cancel = nullptr;  // pressed by Esc

  // Event procedures of this window on the stack (and modal loops showing it): while above zero
  // an unloaded window is kept alive.
  int busy = 0;

  // Controls in drawing order: every frame before the controls it holds.
  std::vector<std::unique_ptr<Control>> controls;
  Control* focus = nullptr;
  // The control that took the last mouse press: the moves and the release after it are its.
  Control* pressed = nullptr;

  bool menu_open = false;
  int menu_item = 0;

  // Geometry on the screen: the whole window, and the client area inside the border.
  Rect Outer() const;
  Rect Client() const;
  // Whether a screen cell belongs to the window (the open window menu included).
  bool Contains(int row, int col) const;

  // Events.
  void Fire(const Control* control, Event event, int index);
  void FireLoad() { Fire(nullptr, Event::kLoad, -1); }

  // Focus and tab order.
  void Focus(Control& control, FocusReason reason);
  // The focus goes back to the first tab stop, where a loaded window starts.
  void FocusFirstStop();
  std::vector<Control*> TabStops() const;
  void MoveFocus(int step);
  std::vector<OptionButton*> Group(const Control& option) const;

  // Input, already routed to this window by the desktop.
  void HandleKey(const KeyEvent& key);
  void HandleMouse(const MouseEvent& mouse, bool double_click);
  PressTarget TargetAt(int row, int col) const;
  // The release of the last press will not come here (another window takes the input now):
  // the control that took the press lets it go without acting.
  void CancelPress();

  // Drawing; `active` marks the window that takes the input.
  void Draw(Screen& screen, bool active) const;
  void DrawMenu(Screen& screen) const;

  // Window-menu commands.
  bool Enabled(WindowCommand command) const;
  void Run(WindowCommand command);
  void Close();

  Control* Find(std::string_view control, int index) const;
  template <typename T>
  T& Get(std::string_view control, int index, ControlKind kind) const;

 private:
  struct Binding {
    std::string control;
    Event event;
    std::function<void(int)> procedure;
  };

  void BuildControls(const FormDefinition& definition);
  bool HandleAccessLetter(const KeyEvent& key);
  bool HandleWindowKey(const KeyEvent& key);
  void HandleMenuKey(const KeyEvent& key);
  void HandleMenuMouse(const MouseEvent& mouse);
  void HandleTitleMouse(const MouseEvent& mouse, bool double_click);
  void HandleClientMouse(const MouseEvent& mouse, bool double_click);
  void FollowPress(const MouseEvent& mouse);
  Rect MenuRect() const;
  void MoveMenu(int step);
  // Opens the window menu on its first command that applies.
  void OpenMenu();
  void DrawTitleBar(Screen& screen, Rect outer, bool active) const;
  void DrawStrip(Screen& screen, bool active) const;

  std::vector<Binding> events_;
};

// Keeps a window alive (its busy count raised) while its code is on the stack.
class WindowPin {
 public:
  explicit WindowPin(Window::Impl& window) : window_(window) { ++window_.busy; }
  explicit WindowPin(Window& window) : WindowPin(window.GetImpl()) {}
  ~WindowPin() { --window_.busy; }
  WindowPin(const WindowPin&) = delete;
  WindowPin& operator=(const WindowPin&) = delete;

 private:
  Window::Impl& window_;
};

}  // namespace forms
