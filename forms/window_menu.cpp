// SPDX-License-Identifier: MIT
// The window menu (Restore, Minimize, Maximize, Close) and the commands it runs.
#include "forms/window_menu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "forms/desktop.h"
#include "forms/key_help.h"
#include "forms/message_box.h"

namespace forms {
namespace {

struct MenuCommand {
  WindowCommand command;
  std::string_view caption;  // with its access letter marked, as every caption of the toolkit
};

constexpr std::array<MenuCommand, 4> kMenu = {{
    {WindowCommand::kRestore, "&Restore"},
    {WindowCommand::kMinimize, "Mi&nimize"},
    {WindowCommand::kMaximize, "Ma&ximize"},
    {WindowCommand::kClose, "&Close        Alt+F4"},
}};

constexpr std::string_view kEntry = "Entry";
// The longest entry, Close with its key, a blank either side and the border.
constexpr int kMenuWidth = 23;
constexpr int kMenuHeight = static_cast<int>(kMenu.size()) + 2;

// Under the title bar's menu box, or above a minimized window's strip.
Rect MenuBox(const Window::Impl& owner) {
  const Rect outer = owner.Outer();
  int top = outer.top + 1;
  if (owner.State() == WindowState::kMinimized) {
    top = outer.top >= kMenuHeight ? outer.top - kMenuHeight : outer.top + 1;
  }
  top = std::clamp(top, 0, Screen::kRows - kMenuHeight);
  const int left = std::clamp(outer.left, 0, Screen::kCols - kMenuWidth);
  return Rect{top, left, kMenuHeight, kMenuWidth};
}

}  // namespace

// F1 in the menu closes it and brings up the help of its window; Alt+F4 chooses Close.
std::optional<WindowCommand> ShowWindowMenu(Window::Impl& owner) {
  Desktop& desktop = owner.desktop;
  std::optional<WindowCommand> chosen;
  Window* menu = nullptr;
  const auto choose = [&](WindowCommand command) {
    chosen = command;
    desktop.Unload(*menu);
  };
  // Field by field: GCC 12 at -O3 takes the function members of a designated initializer for
  // uninitialised on the path that unwinds it.
  FormDefinition definition;
  WindowLayout& window = definition.window;
  window.style = WindowStyle::kPopup;
  window.rect = MenuBox(owner);
  window.back = Color::kLightGrey;
  window.fore = Color::kBlack;
  window.min_max_buttons = false;
  window.on_close = [&] { choose(WindowCommand::kClose); };
  window.on_help = [&] {
    desktop.Unload(*menu);
    ShowKeyHelp(desktop, owner);
  };
  definition.events.push_back({kEntry, Event::kClick, [&](int index) {
                                 choose(kMenu[static_cast<std::size_t>(index)].command);
                               }});
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const int index = static_cast<int>(i);
    ControlLayout entry = Row(ControlKind::kMenuEntry, kEntry, index, index, 0, 1, kMenuWidth - 2,
                              index, Color::kLightGrey, Color::kBlack, kMenu[i].caption);
    entry.enabled = owner.Enabled(kMenu[i].command);
    definition.controls.push_back(entry);
  }
  WindowPin pin(owner);
  menu = &desktop.LoadTransient(definition);
  UnloadOnExit guard(desktop, *menu);
  desktop.ShowModal(*menu);
  return chosen;
}

bool Window::Impl::Enabled(WindowCommand command) const {
  switch (command) {
    case WindowCommand::kRestore:
      return state_ != WindowState::kNormal;
    case WindowCommand::kMinimize:
      return has_min_max && state_ != WindowState::kMinimized;
    case WindowCommand::kMaximize:
      return has_min_max && state_ != WindowState::kMaximized;
    case WindowCommand::kClose:
      return closable;
  }
  return false;
}

void Window::Impl::Run(WindowCommand command) {
  if (!Enabled(command)) return;
  switch (command) {
    case WindowCommand::kRestore:
      state_ = state_ == WindowState::kMinimized ? restore_state_ : WindowState::kNormal;
      break;
    case WindowCommand::kMinimize:
      // Remembered so that a maximized window, once minimized, is restored to maximized. Enabled
      // refuses a second minimize, which would overwrite this with kMinimized.
      restore_state_ = state_;
      state_ = WindowState::kMinimized;
      break;
    case WindowCommand::kMaximize:
      state_ = WindowState::kMaximized;
      break;
    case WindowCommand::kClose:
      Close();
      break;
  }
}

void Window::Impl::Close() {
  if (!closable) return;
  // The handler or the unload may drop the window while this method still runs; the raised busy
  // count keeps it alive until the return.
  WindowPin pin(*this);
  if (on_close_) {
    on_close_();
  } else {
    desktop.Unload(self);
  }
}

void Window::Impl::OpenMenu() {
  if (const auto command = ShowWindowMenu(*this)) Run(*command);
}

void Window::Impl::Dismiss() {
  desktop.Unload(self);
}

}  // namespace forms
