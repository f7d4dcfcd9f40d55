// SPDX-License-Identifier: MIT
#include "forms/chrome.h"

#include <algorithm>

namespace forms::chrome {

// Later writes win: the sides cover the ends of the horizontal lines and the corners cover both.
// In a box one row high, the bottom corners therefore replace the top ones.
void DrawBox(Screen& screen, Rect rect, bool double_line, Color fore, Color back) {
  if (rect.height < 1 || rect.width < 1) return;
  const int bottom = rect.top + rect.height - 1;
  const int right = rect.left + rect.width - 1;
  const std::uint8_t horizontal = double_line ? kDoubleHorizontal : kHorizontal;
  const std::uint8_t vertical = double_line ? kDoubleVertical : kVertical;
  screen.Fill(rect.top, rect.left, 1, rect.width, horizontal, fore, back);
  screen.Fill(bottom, rect.left, 1, rect.width, horizontal, fore, back);
  screen.Fill(rect.top, rect.left, rect.height, 1, vertical, fore, back);
  screen.Fill(rect.top, right, rect.height, 1, vertical, fore, back);
  screen.Put(rect.top, rect.left, double_line ? kDoubleTopLeft : kTopLeft, fore, back);
  screen.Put(rect.top, right, double_line ? kDoubleTopRight : kTopRight, fore, back);
  screen.Put(bottom, rect.left, double_line ? kDoubleBottomLeft : kBottomLeft, fore, back);
  screen.Put(bottom, right, double_line ? kDoubleBottomRight : kBottomRight, fore, back);
}

// Dark backgrounds get yellow and light ones red, except light red, where blue contrasts better
// than another red.
Color AccentOn(Color back) {
  switch (back) {
    case Color::kBlack:
    case Color::kBlue:
    case Color::kGreen:
    case Color::kRed:
    case Color::kMagenta:
    case Color::kBrown:
    case Color::kDarkGrey:
      return Color::kYellow;
    case Color::kLightRed:
      return Color::kBlue;
    default:
      return Color::kRed;
  }
}

int CentredOffset(int width, std::string_view text) {
  // "Exit" in 11 cells starts at 3, with the odd cell left on the right. The cast keeps the
  // subtraction signed, so a text too long gives a negative number, raised to 0.
  return std::max(0, (width - static_cast<int>(text.size())) / 2);
}

}  // namespace forms::chrome
