#include "forms/chrome.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

// A button has no text colour of its own in the layouts: its caption is black unless set.
CommandButton::CommandButton(Window& window, const ControlLayout& layout, Color /*window_fore*/)
    : Control(window, layout, Color::kBlack),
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
  screen.Text(row, at, place.shown, Fore(), Back());
  if (shown_.letter_at >= 0 && shown_.letter_at < static_cast<int>(place.shown.size())) {
    screen.Put(row, at + shown_.letter_at,
               static_cast<std::uint8_t>(place.shown[static_cast<std::size_t>(shown_.letter_at)]),
               chrome::AccentOn(Back()), Back());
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

void CommandButton::OnMouse(const ControlMouse& mouse) {
  if (mouse.action == MouseAction::kPress) Press();
}

}  // namespace forms
