// SPDX-License-Identifier: MIT
// Whole-screen golden files: a test draws a screen and compares every cell's character and
// colours, and the cursor, with a file kept beside the test. With AREAEDIT_UPDATE_GOLDENS set
// in the environment (to anything but 0) the comparison writes the file instead, after a change
// of the look that was meant; the change then shows in the file's diff.
#pragma once

#include <filesystem>
#include <string>

#include "forms/screen.h"

namespace forms::testing {

// The screen as text: its rows of characters in UTF-8, then one row of colours for each (a
// cell as its foreground and background, one hex digit each), then the cursor.
std::string ScreenDump(const Screen& screen);

// Compares the screen with the golden file, or writes the file when asked to (see above).
// Empty when they agree; otherwise every line that differs, as the golden has it and as drawn.
std::string CompareWithGolden(const Screen& screen, const std::filesystem::path& golden);

}  // namespace forms::testing
