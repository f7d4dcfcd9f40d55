// SPDX-License-Identifier: MIT
#include "forms/screen_placement.h"

#include <gtest/gtest.h>

namespace {

using forms::PlaceScreen;
using forms::TerminalToScreen;

// Checks where the 80-column screen is placed on a terminal and how terminal cells map back to
// screen cells. Each margin is half the spare space, rounded down: 31 by 101 leaves 6 rows and 21
// columns, so the corner is at 3, 10. On 24 rows the screen loses one row; fewer rows or 79
// columns do not fit.
TEST(ScreenPlacement, CentredOnALargerTerminalFromTheCornerOnTwentyFourRows) {
  const struct {
    int rows, cols;
    bool fits;
    int top, left, shown;
  } cases[] = {
      {25, 80, true, 0, 0, 25},   {24, 80, true, 0, 0, 24}, {30, 100, true, 2, 10, 25},
      {31, 101, true, 3, 10, 25}, {26, 80, true, 0, 0, 25}, {60, 200, true, 17, 60, 25},
      {23, 80, false, 0, 0, 0},   {40, 79, false, 0, 0, 0}, {0, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const forms::ScreenPlacement p = PlaceScreen(c.rows, c.cols);
    EXPECT_EQ(p.fits, c.fits) << c.rows << " x " << c.cols;
    // The zeros listed for sizes that do not fit are not compared.
    if (!c.fits) continue;
    EXPECT_EQ(p.top, c.top) << c.rows << " x " << c.cols;
    EXPECT_EQ(p.left, c.left) << c.rows << " x " << c.cols;
    EXPECT_EQ(p.rows, c.shown) << c.rows << " x " << c.cols;
  }
}

TEST(ScreenPlacement, TerminalCellsMapBackToScreenCellsInsideOnly) {
  // The screen covers terminal rows 2 to 26 and columns 10 to 89, so row 27 and column 90 are the
  // first outside.
  const forms::ScreenPlacement centred = PlaceScreen(30, 100);  // the screen at 2, 10
  const struct {
    int row, col;
    std::optional<std::pair<int, int>> cell;
  } cases[] = {
      {2, 10, std::pair{0, 0}}, {26, 89, std::pair{24, 79}}, {14, 50, std::pair{12, 40}},
      {1, 10, std::nullopt},    {2, 9, std::nullopt},        {27, 50, std::nullopt},
      {14, 90, std::nullopt},   {-1, -1, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TerminalToScreen(centred, c.row, c.col), c.cell) << c.row << ", " << c.col;

  const forms::ScreenPlacement short_terminal = PlaceScreen(24, 80);
  EXPECT_EQ(TerminalToScreen(short_terminal, 23, 79), (std::pair{23, 79}));
  // Row 24 would be the screen's 25th row, which this placement does not show.
  EXPECT_EQ(TerminalToScreen(short_terminal, 24, 0), std::nullopt);
  EXPECT_EQ(TerminalToScreen(PlaceScreen(20, 80), 0, 0), std::nullopt);
}

}  // namespace
