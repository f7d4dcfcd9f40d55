// SPDX-License-Identifier: MIT
// The inside of a window: its controls, focus, event table and state. The desktop works on it
// through the operations below, which keep the window's invariants; its controls see it only as
// their ControlContext. A program sees only forms/window.h.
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

// Invariants kept here, whoever calls: a visible window is loaded; the focus is one of the
// window's own controls that can take it (none only when it has no such control); a window
// shown again starts on its first tab stop.
class Window::Impl final : private ControlContext {
 public:
  // A transient window is a toolkit window (a message box): not counted as loaded.
  Impl(Window& self, Desktop& desktop, const FormDefinition& definition, bool transient);

  Window& self;
  Desktop& desktop;
  // What the layout gave, fixed for the window's life.
  const std::string name;
  const Rect normal_rect;
  const Color back;
  const Color fore;
  const bool transient;
  const WindowStyle style;
  const bool has_min_max;  // minimize and maximize buttons on the title bar
  const bool closable;     // the window menu's Close (Alt+F4, Ctrl+F4) is available
  // The title, which the program may set at any time.
  std::string title;

  // State.
  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }
  WindowState State() const { return state_; }
  Control* Focused() const { return focus_; }
  // Whether an event procedure of the window, or a modal loop showing it, is on the stack.
  bool InUse() const { return busy_ > 0; }

  // Makes a loaded window visible; an unloaded one stays as it is.
  void Show();
  // Makes the window invisible; the focus goes back to the first tab stop for the next showing.
  void Hide();
  // The window is neither loaded nor visible from now on.
  void Unload();
  // As the program asks: minimized and maximized as the window-menu commands do (not at all
  // without the title buttons); normal at once.
  void SetState(WindowState state);

  // Controls in drawing order: every frame before the controls it holds.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  CommandButton* Cancel() const { return cancel_; }  // pressed by Esc; none when null

  // Geometry on the screen: the whole window, and the client area inside the border.
  Rect Outer() const;
  Rect Client() const;
  // Whether a screen cell belongs to the window.
  bool Contains(int row, int col) const;

  // Events.
  void Fire(const Control* control, Event event, int index);
  void FireLoad() { Fire(nullptr, Event::kLoad, -1); }

  // Focus and tab order. Focus throws std::logic_error for a control that is not the window's
  // or cannot take the focus.
  void Focus(Control& control, FocusReason reason);
  std::vector<Control*> TabStops() const;

  // Input, already routed to this window by the desktop.
  void HandleKey(const KeyEvent& key);
  void HandleMouse(const MouseEvent& mouse, bool double_click);
  void HandlePaste(std::u32string_view text);
  PressTarget TargetAt(int row, int col) const;
  // The release of the last press will not come here (another window takes the input now):
  // the control that took the press lets it go without acting.
  void CancelPress();

  // Drawing; `active` marks the window that takes the input.
  void Draw(Screen& screen, bool active) const;

  // Window-menu commands.
  bool Enabled(WindowCommand command) const;
  void Run(WindowCommand command);
  void Close();
  // A popup goes away without an answer (Esc, a press outside it).
  void Dismiss();

  Control* Find(std::string_view control, int index) const;
  template <typename T>
  T& Get(std::string_view control, int index, ControlKind kind) const;

 private:
  friend class WindowPin;

  struct Binding {
    std::string control;
    Event event;
    std::function<void(int)> procedure;
  };

  // What the controls ask of their window.
  std::chrono::milliseconds EventTime() const override;
  std::uint64_t EventNumber() const override;
  void Beep() override;
  void Raise(const Control& control, Event event) override;
  std::vector<OptionButton*> Partners(const Control& option) const override;
  void FocusOn(Control& control) override { Focus(control, FocusReason::kProgram); }

  void BuildControls(const FormDefinition& definition);
  // Throws std::logic_error for a binding to a control the window does not have, or to an
  // event that neither the window nor that control raises.
  void CheckBinding(const EventBinding& binding) const;
  bool Owns(const Control& control) const;
  // The focus goes back to the first tab stop, where a loaded window starts.
  void FocusFirstStop();
  void MoveFocus(int step);
  bool MoveAlongButtons(int step);
  bool HandleAccessLetter(const KeyEvent& key);
  bool HandleWindowKey(const KeyEvent& key);
  void HandleTitleMouse(const MouseEvent& mouse, bool double_click);
  void HandleClientMouse(const MouseEvent& mouse, bool double_click);
  void FollowPress(const MouseEvent& mouse);
  // Shows the window menu over the window and runs the command chosen in it.
  void OpenMenu();
  // F1: the keys' help for the window, or what the window does instead.
  void ShowHelp();
  void DrawTitleBar(Screen& screen, Rect outer, bool active) const;
  void DrawStrip(Screen& screen, bool active) const;

  const std::function<void()> on_close_;  // what Close does; empty: the window is unloaded
  const std::function<void()> on_help_;   // what F1 does; empty: the keys' help
  std::vector<Binding> events_;
  std::vector<std::unique_ptr<Control>> controls_;
  CommandButton* cancel_ = nullptr;

  bool loaded_ = true;
  bool visible_ = false;
  WindowState state_;
  WindowState restore_state_ = WindowState::kNormal;  // the state a minimized window returns to
  Control* focus_ = nullptr;
  // The control that took the last mouse press: the release after it is its.
  Control* pressed_ = nullptr;
  // Event procedures of this window on the stack (and modal loops showing it): while above zero
  // an unloaded window is kept alive.
  int busy_ = 0;
};

// Keeps a window alive (its busy count raised) while its code is on the stack.
class WindowPin {
 public:
  explicit WindowPin(Window::Impl& window) : window_(window) { ++window_.busy_; }
  explicit WindowPin(Window& window) : WindowPin(window.GetImpl()) {}
  ~WindowPin() { --window_.busy_; }
  WindowPin(const WindowPin&) = delete;
  WindowPin& operator=(const WindowPin&) = delete;

 private:
  Window::Impl& window_;
};

}  // namespace forms
