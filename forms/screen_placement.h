// SPDX-License-Identifier: MIT
// Where the 80 x 25 screen stands on a terminal of any size: centred on a larger one, from the
// top-left corner on one of 24 rows (the 25th row, the bottom border of a maximized window, is
// then off screen), nowhere on a smaller one (a notice asks for a larger terminal instead).
#pragma once

#include <optional>
#include <utility>

namespace forms {

struct ScreenPlacement {
  bool fits = false;
  int top = 0;   // the terminal row of the screen's first row
  int left = 0;  // the terminal column of the screen's first column
  int rows = 0;  // how many of the screen's rows are shown: 24 or 25
};

inline constexpr int kMinTerminalRows = 24;

ScreenPlacement PlaceScreen(int terminal_rows, int terminal_cols);

// The screen cell (row, column) under a terminal cell; none outside the screen shown.
std::optional<std::pair<int, int>> TerminalToScreen(const ScreenPlacement& placement, int row,
                                                    int col);

}  // namespace forms
