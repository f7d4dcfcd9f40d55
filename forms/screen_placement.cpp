// SPDX-License-Identifier: MIT
#include "forms/screen_placement.h"

#include <algorithm>

#include "forms/screen.h"

namespace forms {

// Centres the screen on the terminal and maps terminal cells back through the same offsets. On 30
// rows by 100 columns, top is 2 and left is 10, the odd spare row going below, so terminal cell
// (2, 10) is screen cell (0, 0).
ScreenPlacement PlaceScreen(int terminal_rows, int terminal_cols) {
  ScreenPlacement placement;
  if (terminal_rows < kMinTerminalRows || terminal_cols < Screen::kCols) return placement;
  placement.fits = true;
  placement.rows = std::min(terminal_rows, Screen::kRows);
  placement.top = (terminal_rows - placement.rows) / 2;
  placement.left = (terminal_cols - Screen::kCols) / 2;
  return placement;
}

std::optional<std::pair<int, int>> TerminalToScreen(const ScreenPlacement& placement, int row,
                                                    int col) {
  if (!placement.fits) return std::nullopt;
  const int screen_row = row - placement.top;
  const int screen_col = col - placement.left;
  // The limit is the rows shown, so a hidden 25th row is never reported.
  if (screen_row < 0 || screen_row >= placement.rows || screen_col < 0 ||
      screen_col >= Screen::kCols) {
    return std::nullopt;
  }
  return std::pair{screen_row, screen_col};
}

}  // namespace forms
