// SPDX-License-Identifier: MIT
// F1: the toolkit's own box with the keys of the window that has the focus.
#include <gtest/gtest.h>

#include <string>

#include "demo.h"
#include "forms/desktop.h"

namespace {

// Plays keys into the demo window and checks the F1 help box in two ways: by the text on the last
// screen, and by the log, where a lone "load" means no procedure of the form ran.
class KeyHelpTest : public demo::DemoTest {
 protected:
  // All keys are queued before the one Play, so later keys act on a box that earlier ones opened.
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      backend.PushKey(key);
    Play();
  }
  // Looks at one row at a time, so text wrapped over two rows is not found.
  bool Shows(const std::string& text) const {
    for (int row = 0; row < forms::Screen::kRows; ++row) {
      if (Cells(row, 0, forms::Screen::kCols).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(KeyHelpTest, F1ShowsTheKeysOfTheFocusedWindowAndRunsNoProcedure) {
  Keys({"F1"});
  for (const char* text : {"Keys", "Tab, Shift+Tab", "Alt+A Add", "Alt+X Exit", "Alt+M Modal",
                           "Alt+Y Yes", "Typing in a list", "Left, Right", "Arrows",
                           "Arrows on a button", "Alt+Space", "Alt+F4", "OK"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  // The lines stand as one block, left-aligned.
  const std::string tab = "Tab, Shift+Tab";
  const std::string f1 = "F1                  this help";
  int tab_col = -1;
  int f1_col = -1;
  for (int row = 0; row < forms::Screen::kRows; ++row) {
    // find gives byte offsets, which compare as columns only while both rows start with the same
    // bytes.
    const std::string text = backend.LastScreen().RowBytes(row);
    if (text.find(tab) != std::string::npos) tab_col = static_cast<int>(text.find(tab));
    if (text.find(f1) != std::string::npos) f1_col = static_cast<int>(text.find(f1));
  }
  // Without this check, two missing lines would pass as equal, both at -1.
  EXPECT_GE(tab_col, 0);
  EXPECT_EQ(f1_col, tab_col);
  EXPECT_EQ(log, (demo::Log{"load"}));
}

TEST_F(KeyHelpTest, OkClosesTheBoxAndF1InsideItOpensNoOther) {
  // One Enter has to be enough: a second box from the second F1 would still show the help.
  Keys({"Tab", "F1", "F1", "Enter"});
  EXPECT_FALSE(Shows("this help"));
  EXPECT_EQ(window->Focused(), &window->GetTextBox("NAME"));
  EXPECT_EQ(log, (demo::Log{"load"}));
  Keys({"F1", "Esc"});
  EXPECT_FALSE(Shows("this help"));
}

TEST_F(KeyHelpTest, TheHelpNamesOnlyWhatTheWindowHolds) {
  desktop.Define(demo::ButtonForm("Solo", forms::Rect{4, 10, 7, 30}, [](int) {}));
  desktop.Show(desktop.Form("Solo"));
  Keys({"F1"});
  EXPECT_TRUE(Shows("Alt+O OK"));
  EXPECT_TRUE(Shows("Enter, Space"));
  // The first test finds these same texts in the demo window's help.
  for (const char* text :
       {"Alt+A Add", "Typing in a list", "Left, Right", "Tab, Shift+Tab", "Arrows on a button"}) {
    EXPECT_FALSE(Shows(text)) << text;
  }
}

}  // namespace
