// SPDX-License-Identifier: MIT
// The lines of a popup menu.
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

MenuEntry::MenuEntry(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore),
      shown_(AccessCaption::Parse(layout.caption)),
      enabled_(layout.enabled) {}

// The caption stands one cell in from the entry's left; the access letter is marked only where
// it works.
void MenuEntry::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  const Color back = focused ? Color::kBlack : Color::kLightGrey;
  const Color fore = !enabled_ ? Color::kDarkGrey : focused ? Color::kWhite : Color::kBlack;
  screen.Fill(top, left, 1, b.width, ' ', fore, back);
  screen.Text(top, left + 1, shown_.text, fore, back);
  if (enabled_ && shown_.letter_at >= 0) {
    screen.Put(top, left + 1 + shown_.letter_at,
               static_cast<std::uint8_t>(shown_.text[static_cast<std::size_t>(shown_.letter_at)]),
               focused ? Color::kYellow : Color::kRed, back);
  }
}

bool MenuEntry::OnKey(const KeyEvent& key) {
  if (key.key != Key::kEnter || key.alt || key.ctrl) return false;
  Raise(Event::kClick);
  return true;
}

// A press chooses the entry at once, as a menu does; a disabled entry's command then does
// nothing, and the menu closes all the same.
void MenuEntry::OnMouse(const ControlMouse& mouse) {
  if (mouse.action == MouseAction::kPress) Raise(Event::kClick);
}

}  // namespace forms
