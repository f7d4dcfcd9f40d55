// SPDX-License-Identifier: MIT
// Focus, tab order and the routing of keys and clicks inside a window.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "codepage/ascii.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

bool IsAccessCandidate(const KeyEvent& key) {
  if (key.key != Key::kChar || key.ctrl || key.ch >= 0x80) return false;
  const auto c = static_cast<char>(key.ch);
  return codepage::IsAsciiLetter(c) || codepage::IsAsciiDigit(c);
}

bool InRect(Rect r, int row, int col) {
  return row >= r.top && row < r.top + r.height && col >= r.left && col < r.left + r.width;
}

}  // namespace

void Window::Impl::Focus(Control& control, FocusReason reason) {
  if (!Owns(control) || !control.CanFocus()) {
    std::string which = control.Name();
    if (control.Index() >= 0) which += "(" + std::to_string(control.Index()) + ")";
    throw std::logic_error("control " + which + " cannot take the focus in window " + name);
  }
  focus_ = &control;
  control.OnFocus(reason);
}

void Window::Impl::FocusFirstStop() {
  const auto stops = TabStops();
  if (!stops.empty()) Focus(*stops.front(), FocusReason::kProgram);
}

std::vector<Control*> Window::Impl::TabStops() const {
  std::vector<Control*> stops;
  for (const auto& c : controls_) {
    if (c->IsTabStop()) stops.push_back(c.get());
  }
  std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return stops;
}

void Window::Impl::MoveFocus(int step) {
  const auto stops = TabStops();
  if (stops.empty()) return;
  const auto n = static_cast<int>(stops.size());
  const auto at = std::find(stops.begin(), stops.end(), focus_);
  int next = 0;
  if (at != stops.end()) {
    next = (static_cast<int>(at - stops.begin()) + step + n) % n;
  } else {
    // The focus is on a control that is no tab stop (an option the arrows left unselected):
    // continue from its place in the tab order.
    const int current = focus_ != nullptr ? focus_->TabIndex() : -1;
    next = step > 0 ? 0 : n - 1;
    for (int i = 0; i < n; ++i) {
      const int k = step > 0 ? i : n - 1 - i;
      const int tab = stops[static_cast<std::size_t>(k)]->TabIndex();
      if (step > 0 ? tab > current : tab < current) {
        next = k;
        break;
      }
    }
  }
  Focus(*stops[static_cast<std::size_t>(next)], FocusReason::kTab);
}

// From a focused command button the arrows go to the next button of its array on the screen
// (left to right, then down), as in a dialog box; the ends stay where they are.
bool Window::Impl::MoveAlongButtons(int step) {
  if (focus_ == nullptr || focus_->Kind() != ControlKind::kCommandButton) return false;
  std::vector<Control*> row;
  for (const auto& c : controls_) {
    if (c->Kind() == ControlKind::kCommandButton && c->Name() == focus_->Name() && c->IsTabStop())
      row.push_back(c.get());
  }
  std::stable_sort(row.begin(), row.end(), [](const Control* a, const Control* b) {
    return std::pair{a->Bounds().top, a->Bounds().left} <
           std::pair{b->Bounds().top, b->Bounds().left};
  });
  const auto at = std::find(row.begin(), row.end(), focus_);
  if (at == row.end()) return true;
  const auto next = (at - row.begin()) + step;
  if (next >= 0 && next < static_cast<std::ptrdiff_t>(row.size())) {
    Focus(*row[static_cast<std::size_t>(next)], FocusReason::kTab);
  }
  return true;
}

std::vector<OptionButton*> Window::Impl::Partners(const Control& option) const {
  std::vector<OptionButton*> group;
  for (const auto& c : controls_) {
    if (c->Kind() == ControlKind::kOptionButton && c->ContainerName() == option.ContainerName()) {
      group.push_back(static_cast<OptionButton*>(c.get()));
    }
  }
  return group;
}

// Keys in three phases: the focused control, then the access letters, then the window's own.
// F1 comes before them all: the help is the window's whatever has the focus.
void Window::Impl::HandleKey(const KeyEvent& key) {
  if (key.key == Key::kF1 && !key.alt && !key.ctrl) {
    ShowHelp();
    return;
  }
  if (state_ == WindowState::kMinimized) {
    const bool plain = !key.alt && !key.ctrl;
    if (plain && (key.key == Key::kEnter || (key.key == Key::kChar && key.ch == U' '))) {
      Run(WindowCommand::kRestore);
      return;
    }
    HandleWindowKey(key);
    return;
  }
  if (focus_ != nullptr && focus_->OnKey(key)) return;
  if (HandleAccessLetter(key)) return;
  HandleWindowKey(key);
}

// A paste is text for the focused control; anywhere else it is ignored, so that pasted text
// never presses a button or moves the focus.
void Window::Impl::HandlePaste(std::u32string_view text) {
  if (focus_ != nullptr && state_ != WindowState::kMinimized) focus_->OnPaste(text);
}

bool Window::Impl::HandleAccessLetter(const KeyEvent& key) {
  if (!IsAccessCandidate(key)) return false;
  if (!key.alt && focus_ != nullptr && focus_->TakesLetters()) return false;
  const char letter = codepage::AsciiLower(static_cast<char>(key.ch));
  for (const auto& c : controls_) {
    if (c->AccessLetter() != letter) continue;
    if (c->CanFocus() && !c->FocusByTabOnly()) Focus(*c, FocusReason::kAccessLetter);
    c->Activate();
    return true;
  }
  return false;
}

bool Window::Impl::HandleWindowKey(const KeyEvent& key) {
  switch (key.key) {
    case Key::kTab:
      if (key.alt || key.ctrl || state_ == WindowState::kMinimized) return false;
      MoveFocus(key.shift ? -1 : 1);
      return true;
    case Key::kEscape:
      if (style == WindowStyle::kPopup) {
        Dismiss();
        return true;
      }
      if (cancel_ == nullptr || state_ == WindowState::kMinimized) return false;
      cancel_->Press();
      return true;
    case Key::kF4:
      if (!key.alt && !key.ctrl) return false;
      Close();
      return true;
    case Key::kLeft:
    case Key::kUp:
    case Key::kRight:
    case Key::kDown:
      if (key.alt || key.ctrl || state_ == WindowState::kMinimized) return false;
      if (style == WindowStyle::kPopup) {
        // A popup's entries stand one below the other: Up and Down go through them, round.
        if (key.key == Key::kUp || key.key == Key::kDown) MoveFocus(key.key == Key::kUp ? -1 : 1);
        return true;
      }
      return MoveAlongButtons(key.key == Key::kLeft || key.key == Key::kUp ? -1 : 1);
    case Key::kChar:
      if (key.alt && (key.ch == U' ' || key.ch == U'-') && style == WindowStyle::kWindow) {
        OpenMenu();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Window::Impl::HandleMouse(const MouseEvent& mouse, bool double_click) {
  if (mouse.action == MouseAction::kRelease) {
    FollowPress(mouse);
    return;
  }
  // A release that never came (a terminal may lose one) is given up at the next press.
  if (mouse.action == MouseAction::kPress) CancelPress();
  if (mouse.action != MouseAction::kPress && state_ == WindowState::kMinimized) return;
  const Rect outer = Outer();
  if (state_ == WindowState::kMinimized) {
    if (mouse.col - outer.left < 3) {
      OpenMenu();
    } else {
      Run(WindowCommand::kRestore);
    }
    return;
  }
  if (mouse.row == outer.top) {
    if (mouse.action == MouseAction::kPress && style == WindowStyle::kWindow) {
      HandleTitleMouse(mouse, double_click);
    }
    return;
  }
  HandleClientMouse(mouse, double_click);
}

void Window::Impl::HandleTitleMouse(const MouseEvent& mouse, bool double_click) {
  const Rect outer = Outer();
  const int right = outer.left + outer.width - 1;
  if (mouse.col - outer.left < 3) {
    OpenMenu();
  } else if (has_min_max && mouse.col >= right - 5 && mouse.col <= right - 3) {
    Run(WindowCommand::kMinimize);
  } else if (has_min_max && (mouse.col >= right - 2 || double_click)) {
    // The maximize box, or a double click anywhere else on the title bar.
    Run(state_ == WindowState::kMaximized ? WindowCommand::kRestore : WindowCommand::kMaximize);
  }
}

// A press or wheel turn in the client area goes to the control under it; a press on a control
// that can take the focus gives it the focus first. A click on nothing does nothing.
void Window::Impl::HandleClientMouse(const MouseEvent& mouse, bool double_click) {
  const Rect client = Client();
  if (!InRect(client, mouse.row, mouse.col)) return;
  const int row = mouse.row - client.top;
  const int col = mouse.col - client.left;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control& control = **it;
    const Rect b = control.Bounds();
    if (!InRect(b, row, col)) continue;
    if (!control.CanFocus()) return;  // a label or frame: nothing to do
    if (mouse.action == MouseAction::kPress) {
      if (!control.FocusByTabOnly()) Focus(control, FocusReason::kMouse);
      pressed_ = &control;
    }
    control.OnMouse(ControlMouse{mouse.action, row - b.top, col - b.left, double_click});
    return;
  }
}

void Window::Impl::FollowPress(const MouseEvent& mouse) {
  Control* control = pressed_;
  if (mouse.action == MouseAction::kRelease) pressed_ = nullptr;
  if (control == nullptr) return;
  const Rect client = Client();
  const Rect b = control->Bounds();
  control->OnMouse(ControlMouse{mouse.action, mouse.row - client.top - b.top,
                                mouse.col - client.left - b.left, false});
}

void Window::Impl::CancelPress() {
  Control* control = pressed_;
  pressed_ = nullptr;
  if (control != nullptr) control->OnMouse(ControlMouse{MouseAction::kRelease, -1, -1, false});
}

PressTarget Window::Impl::TargetAt(int row, int col) const {
  PressTarget target{this, nullptr, row * Screen::kCols + col};
  if (state_ == WindowState::kMinimized) return target;
  if (row == Outer().top) {
    target.part = -1;
    return target;
  }
  const Rect client = Client();
  if (!InRect(client, row, col)) return target;
  const int r = row - client.top;
  const int c = col - client.left;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control& control = **it;
    const Rect b = control.Bounds();
    if (!InRect(b, r, c)) continue;
    if (control.CanFocus()) {
      target.control = &control;
      target.part = control.PartAt(r - b.top, c - b.left);
    }
    return target;
  }
  return target;
}

}  // namespace forms
