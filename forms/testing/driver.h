// SPDX-License-Identifier: MIT
// Drives a program on the scripted backend, one line a step:
//
//   forms::testing::Driver p([&](forms::Backend& b) { return RunProgram(b, ...); });
//   p.Key("Enter").Key("Down").Key("A-e");
//   EXPECT_EQ(p.Row(0).substr(0, 10), "...");
//
// The program runs on a thread of its own. Each step hands one event to it and returns once the
// program waits for input again (or has ended); the screen read back is the one the program
// last drew. A program that does not come back to wait for input within the driver's patience
// fails the step: it throws std::runtime_error saying which step, instead of hanging the test.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms::testing {

// How long a step waits for the program to ask for input again.
inline constexpr std::chrono::milliseconds kDriverPatience{5000};

class Driver {
 public:
  // Starts the program and waits until it first asks for input (or ends).
  explicit Driver(std::function<int(Backend&)> program,
                  std::chrono::milliseconds patience = kDriverPatience);
  // Ends a program that still runs by ending its input, and waits for it; a program that does
  // not end within the patience is left running on its own.
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // A key by name: "Enter", "Esc", "Tab", "S-Tab", "Up", "Down", "Left", "Right", "Home",
  // "End", "PgUp", "PgDn", "Backspace", "Delete", "Insert", "F1" ... "F12", "Space"; "A-x" is
  // Alt+x, "A-F4" Alt+F4, "C-x" Ctrl+x; a single character is that character typed. Throws
  // std::invalid_argument for any other name.
  Driver& Key(std::string_view name);
  // Keys by name in one step, as fast as an operator types.
  Driver& Keys(std::initializer_list<std::string_view> names);
  // Each character of the UTF-8 text typed in turn, in one step: the characters come as fast
  // as an operator types, while a step after a Key comes later than any typing pause.
  Driver& Type(std::string_view utf8);
  // The UTF-8 text pasted as one bracketed paste, line breaks and Tabs as they are.
  Driver& Paste(std::string_view utf8);
  Driver& Click(int row, int col);
  Driver& DoubleClick(int row, int col);
  // A double click whose second press and release come at another cell.
  Driver& DoubleClick(int row, int col, int second_row, int second_col);
  // The left button held down and let go, each a step of its own.
  Driver& PressMouse(int row, int col);
  Driver& ReleaseMouse(int row, int col);
  Driver& Wheel(int row, int col, bool down);
  // The terminal resized to rows x cols: below 80 x 24 the operator sees a notice instead of the
  // screen (see Backend::ScreenShown) until a resize makes it large enough again.
  Driver& Resize(int rows, int cols);
  // Ends the input, as a terminal that has gone away.
  Driver& EndInput();

  // The screen the program last drew.
  const Screen& Cells() const;
  Cell At(int row, int col) const;
  // One row as UTF-8 text (80 characters), and every row joined by newlines.
  std::string Row(int row) const;
  // The text of `count` cells from (row, col), as UTF-8.
  std::string Row(int row, int col, int count) const;
  std::string Text() const;
  bool Shows(std::string_view utf8) const;
  // Row and column of the first place the text is shown; none when it is not.
  std::optional<std::pair<int, int>> Find(std::string_view utf8) const;

  bool Finished() const;
  // The value the program returned; only once Finished(). An exception that ended the program
  // is thrown again here.
  int ExitStatus() const;
  // How many times the program drew the screen so far.
  int Presents() const;
  // How many times the program refused input with a beep so far.
  int Beeps() const;

  class Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace forms::testing
