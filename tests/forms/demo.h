// SPDX-License-Identifier: MIT
// A demo window with one control of every kind, and a fixture that runs it on the scripted
// backend.
//
// Screen places (the window's outer rectangle is row 2, column 5, 20 x 60, so its client area
// starts at row 3, column 6):
//   LIST   list box   rows 4-11, columns 7-36 (lines on rows 5-10 from column 8)
//   NAME   text box   row 4, columns 39-48
//   PAIR   frame      rows 6-8, columns 39-56, holding OPT(0) "&Yes" at 7,40 and OPT(1) "No" at
//                     7,49 (selected)
//   CMD    buttons    rows 13-15: CMD(0) "&Add" columns 7-18, CMD(1) "E&xit" 20-31,
//                     CMD(2) "&Modal" 33-44
//   INFO   label      row 17, column 7
// Tab order: LIST, NAME, the pair, CMD(0), CMD(1), CMD(2).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/desktop.h"
#include "forms/layout.h"
#include "forms/testing/scripted_backend.h"
#include "forms/window.h"

namespace demo {

// Every event procedure of the demo writes a line here: "CMD(1) click", "LIST dblclick".
using Log = std::vector<std::string>;

forms::ControlLayout Button(std::string_view name, int index, int top, int left, int tab,
                            std::string_view caption);

// The demo window; `on_button` runs after the log line of a button press, with its index.
forms::FormDefinition DemoForm(std::string_view name, Log& log,
                               const std::function<void(int)>& on_button = {});

// A one-button window ("&OK" at client row 1, column 1, 3 x 12) whose press runs `on_ok`.
forms::FormDefinition ButtonForm(std::string_view name, forms::Rect rect,
                                 std::function<void(int)> on_ok);

// The demo window shown on a desktop of the scripted backend. Queue events, then Play() runs
// the loop until they are used up.
class DemoTest : public ::testing::Test {
 protected:
  DemoTest();

  void Play();
  // The text of `count` cells from (row, col) of the last screen drawn, as UTF-8.
  std::string Cells(int row, int col, int count) const;

  forms::testing::ScriptedBackend backend;
  forms::Desktop desktop{backend};
  Log log;
  forms::Window* window = nullptr;
};

}  // namespace demo
