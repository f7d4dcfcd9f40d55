// SPDX-License-Identifier: MIT
// The window menu (Restore, Minimize, Maximize, Close) and the commands it runs.
#include "forms/window_menu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codepage/ascii.h"
#include "forms/chrome.h"
#include "forms/desktop.h"
#include "forms/desktop_impl.h"

namespace forms {
namespace {

// Offers four window commands in a small box and carries them out on the window, one table giving
// the order, text and letters of the entries. The menu itself only records a choice: OpenMenu gets
// it back from the desktop and passes it to Run, which changes the window's state or goes on to
// Close. Enabled decides what applies; the menu asks it which entries to skip or grey, and Run
// asks it again, so choosing a disabled entry closes the menu and changes nothing.
struct MenuEntry {
  WindowCommand command;
  std::string_view text;
  char letter;
  int letter_at;
};

// The highlight and the screen rows index this table. Letters are lower case because OnKey folds
// the typed one before comparing; letter_at is the letter's place in the text, 2 for the n of
// Minimize.
constexpr std::array<MenuEntry, 4> kMenu = {{
    {WindowCommand::kRestore, "Restore", 'r', 0},
    {WindowCommand::kMinimize, "Minimize", 'n', 2},
    {WindowCommand::kMaximize, "Maximize", 'x', 2},
    {WindowCommand::kClose, "Close        Alt+F4", 'c', 0},
}};

// The longest text, 19 cells, with a blank and a border cell on each side.
constexpr int kMenuWidth = 23;
constexpr int kMenuHeight = static_cast<int>(kMenu.size()) + 2;

}  // namespace

WindowMenu::WindowMenu(const Window::Impl& owner) : owner_(owner) {
  Move(0);
}

Rect WindowMenu::Box() const {
  const Rect outer = owner_.Outer();
  int top = outer.top + 1;
  if (owner_.State() == WindowState::kMinimized) {
    // The box is 6 rows high, so a strip on row 24 gets it on rows 18 to 23; with fewer than 6
    // rows above, it goes below.
    top = outer.top >= kMenuHeight ? outer.top - kMenuHeight : outer.top + 1;
  }
  top = std::clamp(top, 0, Screen::kRows - kMenuHeight);
  const int left = std::clamp(outer.left, 0, Screen::kCols - kMenuWidth);
  return Rect{top, left, kMenuHeight, kMenuWidth};
}

bool WindowMenu::Contains(int row, int col) const {
  const Rect box = Box();
  return row >= box.top && row < box.top + box.height && col >= box.left &&
         col < box.left + box.width;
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
  if (const auto command = desktop.GetImpl().ShowWindowMenu(*this)) Run(*command);
}

// Step 0 tests the current entry first, then searches downwards. Both directions wrap: Up from
// Minimize in a normal window tries (1 - 1 + 4) % 4 = 0, finds Restore disabled, and goes on to 3,
// Close. With nothing enabled the highlight stays put.
void WindowMenu::Move(int step) {
  const auto n = static_cast<int>(kMenu.size());
  int item = item_;
  for (int tries = 0; tries <= n; ++tries) {
    if (tries > 0 || step != 0) item = (item + (step < 0 ? -1 : 1) + n) % n;
    if (owner_.Enabled(kMenu[static_cast<std::size_t>(item)].command)) {
      item_ = item;
      return;
    }
  }
}

void WindowMenu::Choose(WindowCommand command) {
  chosen_ = command;
  done_ = true;
}

void WindowMenu::OnKey(const KeyEvent& key) {
  switch (key.key) {
    case Key::kEscape:
      Dismiss();
      return;
    case Key::kUp:
      Move(-1);
      return;
    case Key::kDown:
      Move(1);
      return;
    case Key::kEnter:
      Choose(kMenu[static_cast<std::size_t>(item_)].command);
      return;
    case Key::kF4:
      if (key.alt || key.ctrl) Choose(WindowCommand::kClose);
      return;
    case Key::kChar:
      for (const auto& entry : kMenu) {
        // The range test comes before the cast, which would otherwise narrow U+0172 to 'r'.
        if (key.ch < 0x80 && codepage::AsciiLower(static_cast<char>(key.ch)) == entry.letter &&
            owner_.Enabled(entry.command)) {
          Choose(entry.command);
          return;
        }
      }
      return;
    default:
      return;
  }
}

void WindowMenu::OnPress(int row, int col) {
  if (!Contains(row, col)) {
    Dismiss();
    return;
  }
  // With the box top at 5, row 7 gives entry 1. The top and bottom borders give -1 and 4, and
  // leave the menu open.
  const int item = row - Box().top - 1;
  if (item < 0 || item >= static_cast<int>(kMenu.size())) return;
  Choose(kMenu[static_cast<std::size_t>(item)].command);
}

void WindowMenu::Draw(Screen& screen) const {
  // The menu takes the keys while it is open, and may stand over the focused control: the
  // cursor, not shown, stands on the lit entry.
  const Rect box = Box();
  screen.caret = Caret{box.top + 1 + std::max(0, item_), box.left + 2, false};
  screen.Unclip();
  screen.Fill(box.top, box.left, box.height, box.width, ' ', Color::kBlack, Color::kLightGrey);
  chrome::DrawBox(screen, box, false, Color::kBlack, Color::kLightGrey);
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const auto& entry = kMenu[i];
    const bool enabled = owner_.Enabled(entry.command);
    const bool lit = static_cast<int>(i) == item_;
    const Color item_back = lit ? Color::kBlack : Color::kLightGrey;
    const Color item_fore = !enabled ? Color::kDarkGrey : lit ? Color::kWhite : Color::kBlack;
    const int row = box.top + 1 + static_cast<int>(i);
    screen.Fill(row, box.left + 1, 1, box.width - 2, ' ', item_fore, item_back);
    screen.Text(row, box.left + 2, entry.text, item_fore, item_back);
    // Drawn over the text already there; a disabled entry gets no coloured letter, as its key does
    // nothing.
    if (enabled) {
      screen.Put(row, box.left + 2 + entry.letter_at,
                 static_cast<std::uint8_t>(entry.text[static_cast<std::size_t>(entry.letter_at)]),
                 lit ? Color::kYellow : Color::kRed, item_back);
    }
  }
}

}  // namespace forms
