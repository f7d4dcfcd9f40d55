// SPDX-License-Identifier: MIT
// Each window of the program and each kind of message box, the whole screen at once: every
// cell's character and colours and the cursor against a golden file in testdata/, written again
// with AREAEDIT_UPDATE_GOLDENS=1 after a change of the look that was meant.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/testing/golden.h"
#include "tests/windows/session.h"

namespace windows::testing {
namespace {

class GoldenScreens : public ProgramTest {
 protected:
  void ExpectGolden(const std::string& name) {
    const std::string golden = std::string(WINDOWS_TESTDATA_DIR "/") + name + ".txt";
    EXPECT_EQ(forms::testing::CompareWithGolden(Program().Cells(), golden), "") << name;
  }
};

TEST_F(GoldenScreens, About) {
  WriteBoard(NumberedAreas(3));
  Start();
  ExpectGolden("about");
}

TEST_F(GoldenScreens, AreaList) {
  WriteBoard(NumberedAreas(3));
  OpenList();
  ExpectGolden("area_list");
}

TEST_F(GoldenScreens, AreaEditor) {
  WriteBoard(NumberedAreas(3));
  OpenList().Key("Down").Key("A-e");
  ExpectGolden("area_editor");
}

// An OK box with a title: the missing file, over the About window.
TEST_F(GoldenScreens, OkBoxWithATitle) {
  Start().Key("Enter");
  ExpectGolden("ok_box_titled");
}

// An OK box with an empty title bar: the same area chosen twice for Swap.
TEST_F(GoldenScreens, OkBoxWithoutATitle) {
  WriteBoard(NumberedAreas(3));
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-s").Key("A-s");
  ExpectGolden("ok_box_untitled");
}

// A Yes/No box: the question before a Remove.
TEST_F(GoldenScreens, YesNoBox) {
  WriteBoard(NumberedAreas(3));
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-r");
  ExpectGolden("yes_no_box");
}

}  // namespace
}  // namespace windows::testing
