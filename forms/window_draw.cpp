// SPDX-License-Identifier: MIT
// How a window looks: title bar with the window-menu box and the minimize and maximize
// buttons, the border, the client area with its controls, or the strip of a minimized window;
// a popup is its border and its controls.
#include <algorithm>
#include <string>

#include "forms/chrome.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

// Draws a window in layers: the background and box, the title bar over the top border, the
// controls clipped to the client area, and last the cursor position. Later layers overwrite
// earlier ones, so the order matters. A minimized window is drawn as a strip alone, and a popup
// gets no title bar. The active flag picks the title colours, shows the focus and decides whether
// this window may set the caret.
void PutBox(Screen& screen, int row, int col, std::uint8_t glyph, Color fore, Color back) {
  screen.Put(row, col, '[', fore, back);
  screen.Put(row, col + 1, glyph, fore, back);
  screen.Put(row, col + 2, ']', fore, back);
}

void PutTitle(Screen& screen, int row, int from, int width, const std::string& title, Color fore,
              Color back) {
  if (title.empty() || width <= 0) return;
  std::string shown = " " + title + " ";
  // Cutting comes after the blanks are added: "Report" in a width of 6 becomes " Repor", without
  // the closing blank.
  if (static_cast<int>(shown.size()) > width) shown.resize(static_cast<std::size_t>(width));
  screen.Text(row, from + chrome::CentredOffset(width, shown), shown, fore, back);
}

}  // namespace

void Window::Impl::Draw(Screen& screen, bool active) const {
  // A clip area left from earlier drawing would cut off the border.
  screen.Unclip();
  if (state_ == WindowState::kMinimized) {
    DrawStrip(screen, active);
    return;
  }
  const Rect outer = Outer();
  screen.Fill(outer.top, outer.left, outer.height, outer.width, ' ', fore, back);
  if (style == WindowStyle::kPopup) {
    chrome::DrawBox(screen, outer, false, fore, back);
  } else {
    chrome::DrawBox(screen, outer, active, fore, back);
    DrawTitleBar(screen, outer, active);
  }

  const Rect client = Client();
  // Keeps a control that reaches past the client area from drawing over the border or title bar.
  screen.Clip(client.top, client.left, client.height, client.width);
  for (const auto& control : controls_) {
    const Rect b = control->Bounds();
    control->Draw(screen, client.top + b.top, client.left + b.left,
                  active && control.get() == focus_);
  }
  screen.Unclip();

  // A popup takes the keys over the window under it, whose caret must not show through.
  if (active && style == WindowStyle::kPopup) screen.caret = Caret{client.top, client.left, false};
  // The cursor stands on the focused control even where no caret is shown.
  if (active && focus_ != nullptr) {
    const auto caret = focus_->CaretAt();
    // A control without a caret may still name a cell for its focus; the cursor is then placed
    // there but marked as not visible.
    if (const auto cell = caret ? caret : focus_->FocusCell()) {
      const Rect b = focus_->Bounds();
      const int row = client.top + b.top + cell->first;
      const int col = client.left + b.left + cell->second;
      // A cell outside the client area, such as one of a control that is partly cut off, leaves
      // the screen's caret as it was.
      if (row >= client.top && row < client.top + client.height && col >= client.left &&
          col < client.left + client.width) {
        screen.caret = Caret{row, col, caret.has_value()};
      }
    }
  }
}

void Window::Impl::DrawTitleBar(Screen& screen, Rect outer, bool active) const {
  const Color tf = active ? chrome::kActiveTitleFore : chrome::kInactiveTitleFore;
  const Color tb = active ? chrome::kActiveTitleBack : chrome::kInactiveTitleBack;
  const int row = outer.top;
  const int right = outer.left + outer.width - 1;
  screen.Fill(row, outer.left, 1, outer.width, ' ', tf, tb);
  PutBox(screen, row, outer.left, chrome::kMenuGlyph, tf, tb);
  int title_end = right;
  if (has_min_max) {
    // Each box is three cells wide: with right at 79, minimize covers 74 to 76, maximize 77 to 79,
    // and the title may reach 73.
    PutBox(screen, row, right - 5, chrome::kDownTriangle, tf, tb);
    PutBox(screen, row, right - 2,
           state_ == WindowState::kMaximized ? chrome::kUpDownArrow : chrome::kUpTriangle, tf, tb);
    title_end = right - 6;
  }
  // The title starts after the menu box, and both ends count: columns 3 to 73 make 71 cells.
  PutTitle(screen, row, outer.left + 3, title_end - (outer.left + 3) + 1, title, tf, tb);
}

void Window::Impl::DrawStrip(Screen& screen, bool active) const {
  const Rect strip = Outer();
  const Color tf = active ? chrome::kActiveTitleFore : chrome::kInactiveTitleFore;
  const Color tb = active ? chrome::kActiveTitleBack : chrome::kInactiveTitleBack;
  const int right = strip.left + strip.width - 1;
  screen.Fill(strip.top, strip.left, 1, strip.width, ' ', tf, tb);
  PutBox(screen, strip.top, strip.left, chrome::kMenuGlyph, tf, tb);
  PutBox(screen, strip.top, right - 2, chrome::kUpDownArrow, tf, tb);
  std::string shown = title;
  // Two boxes of three cells and a blank beside each take 8: a strip of 20 leaves 12 for the
  // title. Below 8 the room is negative, and the title is cut to nothing.
  const int room = strip.width - 8;
  if (static_cast<int>(shown.size()) > room)
    shown.resize(static_cast<std::size_t>(std::max(0, room)));
  screen.Text(strip.top, strip.left + 4, shown, tf, tb);
}

}  // namespace forms
