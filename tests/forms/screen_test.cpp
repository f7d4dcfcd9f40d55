// SPDX-License-Identifier: MIT
#include "forms/screen.h"

#include <gtest/gtest.h>

namespace {

using forms::Color;
using forms::Screen;

// Checks that drawing past the screen's edges or a clip rectangle is dropped, while the cells
// inside keep their place.
TEST(Screen, TextIsClippedAtTheRightEdge) {
  Screen s;
  s.Text(0, 77, "abcdef", Color::kWhite, Color::kBlue);
  EXPECT_EQ(s.RowBytes(0).substr(75), "  abc");
  EXPECT_EQ(s.At(0, 79).back, Color::kBlue);
  s.Text(-1, 0, "x", Color::kWhite, Color::kBlue);  // off screen: ignored
  s.Put(25, 0, 'x', Color::kWhite, Color::kBlue);
  // Row 25 is just below the screen, and the write must not land on the last row instead.
  EXPECT_EQ(s.RowBytes(24), std::string(80, ' '));
}

TEST(Screen, ClipKeepsDrawingInsideTheRectangle) {
  Screen s;
  // Rows 1 to 2 and columns 2 to 4 stay open; clipped letters still take up their columns, so
  // "cde" shows.
  s.Clip(1, 2, 2, 3);
  s.Fill(0, 0, 5, 10, '#', Color::kWhite, Color::kRed);
  s.Text(1, 0, "abcdef", Color::kWhite, Color::kRed);
  s.Unclip();
  EXPECT_EQ(s.RowBytes(0).substr(0, 8), "        ");
  EXPECT_EQ(s.RowBytes(1).substr(0, 8), "  cde   ");
  EXPECT_EQ(s.RowBytes(2).substr(0, 8), "  ###   ");
  EXPECT_EQ(s.RowBytes(3).substr(0, 8), "        ");
}

}  // namespace
