// SPDX-License-Identifier: MIT
#include "forms/screen.h"

#include <algorithm>

namespace forms {

// Writes cells inside a clip rectangle, which is the whole screen at first. Text goes through Put,
// which tests each cell, while Fill cuts its rectangle to the clip once and then writes directly.
// A new Clip replaces the previous one rather than narrowing it.
void Screen::Put(int row, int col, std::uint8_t ch, Color fore, Color back) {
  if (!Inside(row, col)) return;
  cells_[Index(row, col)] = Cell{ch, fore, back};
}

void Screen::Text(int row, int col, std::string_view bytes, Color fore, Color back) {
  for (const char b : bytes)
    Put(row, col++, static_cast<std::uint8_t>(b), fore, back);
}

void Screen::Fill(int top, int left, int height, int width, std::uint8_t ch, Color fore,
                  Color back) {
  const int bottom = std::min(top + height, clip_bottom_);
  const int right = std::min(left + width, clip_right_);
  for (int row = std::max(top, clip_top_); row < bottom; ++row) {
    for (int col = std::max(left, clip_left_); col < right; ++col) {
      cells_[Index(row, col)] = Cell{ch, fore, back};
    }
  }
}

// The clip is neither obeyed nor reset here; the caret becomes hidden.
void Screen::Clear() {
  cells_.fill(Cell{});
  caret = Caret{};
}

std::string Screen::RowBytes(int row) const {
  std::string bytes(static_cast<std::size_t>(kCols), ' ');
  for (int col = 0; col < kCols; ++col)
    bytes[static_cast<std::size_t>(col)] = static_cast<char>(At(row, col).ch);
  return bytes;
}

void Screen::Clip(int top, int left, int height, int width) {
  clip_top_ = std::max(top, 0);
  clip_left_ = std::max(left, 0);
  // The lower bound turns a rectangle wholly above the screen into an empty clip: top -5 and
  // height 3 give 0 to 0, not 0 to -2.
  clip_bottom_ = std::clamp(top + height, clip_top_, kRows);
  clip_right_ = std::clamp(left + width, clip_left_, kCols);
}

void Screen::Unclip() {
  clip_top_ = 0;
  clip_left_ = 0;
  clip_bottom_ = kRows;
  clip_right_ = kCols;
}

}  // namespace forms
