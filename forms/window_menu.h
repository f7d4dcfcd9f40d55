// SPDX-License-Identifier: MIT
// The window menu (Restore, Minimize, Maximize, Close): a transient box over its window that
// the desktop shows modally, as it shows a message box, and that answers with the command
// chosen in it. Its window stays the one drawn active.
#pragma once

#include <optional>

#include "forms/input.h"
#include "forms/layout.h"
#include "forms/screen.h"
#include "forms/window_impl.h"

namespace forms {

class WindowMenu {
 public:
  // Opens on the first command that applies to the window.
  explicit WindowMenu(const Window::Impl& owner);

  // Where the menu stands: under the title bar's menu box, or above a minimized window's strip.
  Rect Box() const;
  bool Contains(int row, int col) const;
  // Whether the menu is closed, and the command chosen in it, if any.
  bool Done() const { return done_; }
  std::optional<WindowCommand> Chosen() const { return chosen_; }
  // Closes the menu without a command.
  void Dismiss() { done_ = true; }

  void OnKey(const KeyEvent& key);
  // A press on an entry chooses it; a press anywhere else but the menu's border closes it.
  void OnPress(int row, int col);
  void Draw(Screen& screen) const;

 private:
  // Moves the highlight by `step` entries (0: onto the nearest enabled one), skipping disabled
  // entries.
  void Move(int step);
  void Choose(WindowCommand command);

  const Window::Impl& owner_;
  int item_ = 0;
  bool done_ = false;
  std::optional<WindowCommand> chosen_;
};

}  // namespace forms
