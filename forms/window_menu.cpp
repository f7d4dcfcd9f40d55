// SPDX-License-Identifier: MIT
// The window menu (Restore, Minimize, Maximize, Close) and the commands it runs.
#include <algorithm>
#include <array>
#include <string_view>

#include "forms/chrome.h"
#include "forms/desktop.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

struct MenuEntry {
  WindowCommand command;
  std::string_view text;
  char letter;
  int letter_at;
};

constexpr std::array<MenuEntry, 4> kMenu = {{
    {WindowCommand::kRestore, "Restore", 'r', 0},
    {WindowCommand::kMinimize, "Minimize", 'n', 2},
    {WindowCommand::kMaximize, "Maximize", 'x', 2},
    {WindowCommand::kClose, "Close        Alt+F4", 'c', 0},
}};

constexpr int kMenuWidth = 23;
constexpr int kMenuHeight = static_cast<int>(kMenu.size()) + 2;

}  // namespace

Rect Window::Impl::MenuRect() const {
  const Rect outer = Outer();
  int top = outer.top + 1;
  if (state == WindowState::kMinimized) {
    top = outer.top >= kMenuHeight ? outer.top - kMenuHeight : outer.top + 1;
  }
  top = std::clamp(top, 0, Screen::kRows - kMenuHeight);
  const int left = std::clamp(outer.left, 0, Screen::kCols - kMenuWidth);
  return Rect{top, left, kMenuHeight, kMenuWidth};
}

bool Window::Impl::Enabled(WindowCommand command) const {
  switch (command) {
    case WindowCommand::kRestore:
      return state != WindowState::kNormal;
    case WindowCommand::kMinimize:
      return has_min_max && state != WindowState::kMinimized;
    case WindowCommand::kMaximize:
      return has_min_max && state != WindowState::kMaximized;
    case WindowCommand::kClose:
      return closable;
  }
  return false;
}

void Window::Impl::Run(WindowCommand command) {
  menu_open = false;
  if (!Enabled(command)) return;
  switch (command) {
    case WindowCommand::kRestore:
      state = state == WindowState::kMinimized ? restore_state : WindowState::kNormal;
      break;
    case WindowCommand::kMinimize:
      restore_state = state;
      state = WindowState::kMinimized;
      break;
    case WindowCommand::kMaximize:
      state = WindowState::kMaximized;
      break;
    case WindowCommand::kClose:
      Close();
      break;
  }
}

void Window::Impl::Close() {
  menu_open = false;
  if (!closable) return;
  WindowPin pin(*this);
  if (on_close) {
    on_close();
  } else {
    desktop.Unload(self);
  }
}

// Moves the highlight by `step` entries (0: onto the nearest enabled one), skipping disabled
// entries.
void Window::Impl::MoveMenu(int step) {
  const auto n = static_cast<int>(kMenu.size());
  int item = menu_item;
  for (int tries = 0; tries <= n; ++tries) {
    if (tries > 0 || step != 0) item = (item + (step < 0 ? -1 : 1) + n) % n;
    if (Enabled(kMenu[static_cast<std::size_t>(item)].command)) {
      menu_item = item;
      return;
    }
  }
}

void Window::Impl::OpenMenu() {
  menu_open = true;
  menu_item = 0;
  MoveMenu(0);
}

void Window::Impl::HandleMenuKey(const KeyEvent& key) {
  switch (key.key) {
    case Key::kEscape:
      menu_open = false;
      return;
    case Key::kUp:
      MoveMenu(-1);
      return;
    case Key::kDown:
      MoveMenu(1);
      return;
    case Key::kEnter:
      Run(kMenu[static_cast<std::size_t>(menu_item)].command);
      return;
    case Key::kF4:
      if (key.alt || key.ctrl) Run(WindowCommand::kClose);
      return;
    case Key::kChar:
      for (const auto& entry : kMenu) {
        if (key.ch < 0x80 && (static_cast<char>(key.ch) | 0x20) == entry.letter &&
            Enabled(entry.command)) {
          Run(entry.command);
          return;
        }
      }
      return;
    default:
      return;
  }
}

void Window::Impl::HandleMenuMouse(const MouseEvent& mouse) {
  if (mouse.action != MouseAction::kPress) return;
  const Rect box = MenuRect();
  const int item = mouse.row - box.top - 1;
  if (item < 0 || item >= static_cast<int>(kMenu.size())) return;
  Run(kMenu[static_cast<std::size_t>(item)].command);
}

void Window::Impl::DrawMenu(Screen& screen) const {
  if (!menu_open) return;
  // The menu takes the keys while it is open, and may stand over the focused control: the
  // cursor, not shown, stands on the lit entry.
  const Rect box = MenuRect();
  screen.caret = Caret{box.top + 1 + std::max(0, menu_item), box.left + 2, false};
  screen.Unclip();
  screen.Fill(box.top, box.left, box.height, box.width, ' ', Color::kBlack, Color::kLightGrey);
  chrome::DrawBox(screen, box, false, Color::kBlack, Color::kLightGrey);
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const auto& entry = kMenu[i];
    const bool enabled = Enabled(entry.command);
    const bool lit = static_cast<int>(i) == menu_item;
    const Color item_back = lit ? Color::kBlack : Color::kLightGrey;
    const Color item_fore = !enabled ? Color::kDarkGrey : lit ? Color::kWhite : Color::kBlack;
    const int row = box.top + 1 + static_cast<int>(i);
    screen.Fill(row, box.left + 1, 1, box.width - 2, ' ', item_fore, item_back);
    screen.Text(row, box.left + 2, entry.text, item_fore, item_back);
    if (enabled) {
      screen.Put(row, box.left + 2 + entry.letter_at,
                 static_cast<std::uint8_t>(entry.text[static_cast<std::size_t>(entry.letter_at)]),
                 lit ? Color::kYellow : Color::kRed, item_back);
    }
  }
}

}  // namespace forms
