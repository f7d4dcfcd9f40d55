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
  int row = top;
  int room = b.width;
  int from = left;
  if (b.height >= 3) {
    chrome::DrawBox(screen, Rect{top, left, b.height, b.width}, focused, Fore(), Back());
    row = top + (b.height - 1) / 2;
    room = b.width - 2;
    from = left + 1;
  } else {
    screen.Put(top, left, focused ? 0x10 : '[', Fore(), Back());
    screen.Put(top, left + b.width - 1, focused ? 0x11 : ']', Fore(), Back());
    room = b.width - 2;
    from = left + 1;
  }
  if (room <= 0) return;
  const std::string_view shown =
      std::string_view(shown_.text).substr(0, static_cast<std::size_t>(room));
  const int at = from + chrome::CentredOffset(room, shown);
  screen.Text(row, at, shown, Fore(), Back());
  if (shown_.letter_at >= 0 && shown_.letter_at < static_cast<int>(shown.size())) {
    screen.Put(row, at + shown_.letter_at,
               static_cast<std::uint8_t>(shown[static_cast<std::size_t>(shown_.letter_at)]),
               chrome::AccentOn(Back()), Back());
  }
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
