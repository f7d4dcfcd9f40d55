// SPDX-License-Identifier: MIT
#include "forms/chrome.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

// A button has no text colour of its own in the layouts: its caption is black unless set.
CommandButton::CommandButton(ControlContext& context, const ControlLayout& layout,
                             Color /*window_fore*/)
    : Control(context, layout, Color::kBlack),
      caption_(layout.caption),
      shown_(AccessCaption::Parse(layout.caption)) {}

// Three rows or more: a box with the caption on its middle row, double-lined while the button
// has the focus. Fewer rows: the caption between brackets, arrowheads while focused.
void CommandButton::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  if (b.height >= 3) {
    chrome::DrawBox(screen, Rect{top, left, b.height, b.width}, focused, Fore(), Back());
  } else {
    screen.Put(top, left, focused ? 0x10 : '[', Fore(), Back());
    screen.Put(top, left + b.width - 1, focused ? 0x11 : ']', Fore(), Back());
  }
  const CaptionPlace place = PlaceCaption();
  if (place.shown.empty()) return;
  const int row = top + place.row;
  const int at = left + place.col;
  // Held down under the mouse, the caption's line shows in reverse colours.
  const Color ink = held_ ? Back() : Fore();
  const Color paper = held_ ? Fore() : Back();
  if (held_) screen.Fill(row, left + 1, 1, b.width - 2, ' ', ink, paper);
  screen.Text(row, at, place.shown, ink, paper);
  if (shown_.letter_at >= 0 && shown_.letter_at < static_cast<int>(place.shown.size())) {
    screen.Put(row, at + shown_.letter_at,
               static_cast<std::uint8_t>(place.shown[static_cast<std::size_t>(shown_.letter_at)]),
               chrome::AccentOn(paper), paper);
  }
}

// The caption is centred inside the box or the brackets, on the middle row.
CommandButton::CaptionPlace CommandButton::PlaceCaption() const {
  const Rect b = Bounds();
  const int room = b.width - 2;
  if (room <= 0) return {};
  CaptionPlace place;
  place.row = b.height >= 3 ? (b.height - 1) / 2 : 0;
  place.shown = std::string_view(shown_.text).substr(0, static_cast<std::size_t>(room));
  place.col = 1 + chrome::CentredOffset(room, place.shown);
  return place;
}

std::optional<std::pair<int, int>> CommandButton::FocusCell() const {
  const CaptionPlace place = PlaceCaption();
  const bool letter_shown =
      shown_.letter_at >= 0 && shown_.letter_at < static_cast<int>(place.shown.size());
  return std::pair{place.row, place.col + (letter_shown ? shown_.letter_at : 0)};
}

bool CommandButton::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  if (key.key == Key::kEnter || (key.key == Key::kChar && key.ch == U' ')) {
    Press();
    return true;
  }
  return false;
}

// A press only holds the button down; the release presses it, if it comes over the button.
void CommandButton::OnMouse(const ControlMouse& mouse) {
  const Rect b = Bounds();
  const bool over = mouse.row >= 0 && mouse.row < b.height && mouse.col >= 0 && mouse.col < b.width;
  switch (mouse.action) {
    case MouseAction::kPress:
      held_ = true;
      return;
    case MouseAction::kRelease: {
      const bool pressed = held_ && over;
      held_ = false;
      if (pressed) Press();
      return;
    }
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown:
      return;
  }
}

}  // namespace forms
