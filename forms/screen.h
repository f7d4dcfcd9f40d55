// SPDX-License-Identifier: MIT
// The 80 x 25 text screen the toolkit draws on: cells of a code-page byte, a text colour and a
// background colour from the 16-colour palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The 16-colour text palette, in its own order (not the terminal's ANSI order).
enum class Color : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

struct Cell {
  std::uint8_t ch = ' ';  // a byte of code page 437
  Color fore = Color::kLightGrey;
  Color back = Color::kBlack;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Caret {
  int row = 0;
  int col = 0;
  bool visible = false;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  // Cells outside the screen are ignored, so callers may clip by drawing.
  void Put(int row, int col, std::uint8_t ch, Color fore, Color back);
  // Code-page bytes from (row, col) to the right, clipped at the edge.
  void Text(int row, int col, std::string_view bytes, Color fore, Color back);
  void Fill(int top, int left, int height, int width, std::uint8_t ch, Color fore, Color back);
  void Clear();

  // The code-page bytes of one row.
  std::string RowBytes(int row) const;

  // Limits drawing to a rectangle (a window's client area) until Unclip; Put, Text and Fill
  // leave every cell outside it untouched.
  void Clip(int top, int left, int height, int width);
  void Unclip();

  Caret caret;

 private:
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(kCols) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int row, int col) const {
    return row >= clip_top_ && row < clip_bottom_ && col >= clip_left_ && col < clip_right_;
  }
  int clip_top_ = 0;
  int clip_left_ = 0;
  int clip_bottom_ = kRows;
  int clip_right_ = kCols;
  std::array<Cell, static_cast<std::size_t>(kRows* kCols)> cells_{};
};

}  // namespace forms
