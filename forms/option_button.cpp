// SPDX-License-Identifier: MIT
#include <algorithm>

#include "forms/chrome.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

// Keeps at most one button of a group selected and draws it. The group is not stored: selecting,
// tab order and arrow keys each ask the context for it anew, and rely on it containing this
// button. A mouse press, a space or an arrow ends in Choose, which moves the selection first and
// raises the click after, so a click handler already sees the new values.
OptionButton::OptionButton(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore),
      shown_(AccessCaption::Parse(layout.caption)),
      value_(layout.selected) {}

void OptionButton::Select() {
  for (OptionButton* option : Context().Partners(*this))
    option->value_ = option == this;
}

// The click is raised even when this button was already selected.
void OptionButton::Choose() {
  Select();
  Raise(Event::kClick);
}

// A pair is one stop of the tab order: its selected button, or its first button by tab order
// when neither is selected.
bool OptionButton::IsTabStop() const {
  if (TabIndex() < 0) return false;
  if (value_) return true;
  const auto group = Context().Partners(*this);
  if (std::any_of(group.begin(), group.end(), [](const OptionButton* o) { return o->value_; })) {
    return false;
  }
  // Partners with a negative tab index do not compete: with indexes -1, 3 and 5, the button at 3
  // is the stop.
  for (const OptionButton* option : group) {
    if (option->TabIndex() >= 0 && option->TabIndex() < TabIndex()) return false;
  }
  return true;
}

bool OptionButton::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  int step = 0;
  switch (key.key) {
    case Key::kUp:
    case Key::kLeft:
      step = -1;
      break;
    case Key::kDown:
    case Key::kRight:
      step = 1;
      break;
    case Key::kChar:
      if (key.ch != U' ') return false;
      Choose();
      return true;
    default:
      return false;
  }
  const auto group = Context().Partners(*this);
  const auto n = static_cast<int>(group.size());
  const auto at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
  // Adding n keeps the remainder from going negative, so the arrows wrap round: up from the first
  // of two gives (0 - 1 + 2) % 2 = 1.
  OptionButton* next = group[static_cast<std::size_t>((at + step + n) % n)];
  // The focus moves before the click is raised, so a handler that moves it elsewhere has the last
  // word.
  Context().FocusOn(*next);
  next->Choose();
  return true;
}

void OptionButton::OnMouse(const ControlMouse& mouse) {
  if (mouse.action == MouseAction::kPress) Choose();
}

// "(•) Caption"; the caption shows in reverse colours while the button has the focus.
void OptionButton::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  screen.Put(top, left, '(', Fore(), Back());
  screen.Put(top, left + 1, value_ ? chrome::kBullet : ' ', Fore(), Back());
  screen.Put(top, left + 2, ')', Fore(), Back());
  const int room = b.width - 4;
  if (room <= 0) return;
  const std::string_view shown =
      std::string_view(shown_.text).substr(0, static_cast<std::size_t>(room));
  const Color fore = focused ? Back() : Fore();
  const Color back = focused ? Fore() : Back();
  screen.Text(top, left + 4, shown, fore, back);
  // The access letter is drawn over the caption already shown, and left out when the width cut it
  // off.
  if (shown_.letter_at >= 0 && shown_.letter_at < static_cast<int>(shown.size())) {
    screen.Put(top, left + 4 + shown_.letter_at,
               static_cast<std::uint8_t>(shown[static_cast<std::size_t>(shown_.letter_at)]),
               chrome::AccentOn(back), back);
  }
}

}  // namespace forms
