// SPDX-License-Identifier: MIT
// The About window: what the operator sees first, its OK button and its window menu.
#include "windows/about.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "areaedit/version.h"
#include "tests/windows/session.h"
#include "windows/listarea.h"

namespace windows::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AboutWindow : public ProgramTest {};

TEST_F(AboutWindow, ShowsItsTitleAndTheCreditBlockWithOkFocused) {
  WriteBoard(NumberedAreas(2));
  auto& p = Start();
  EXPECT_TRUE(p.Shows("Pimlo's File Editor"));
  EXPECT_TRUE(p.Shows("About..."));
  EXPECT_FALSE(p.Shows("Label1"));
  const std::string_view lines[] = {kAboutProgramName, kAboutCredit, kAboutVersion, kAboutFirstNode,
                                    kAboutSecondNode};
  // One line under the other in the frame, each centred on the same column of its 53-column
  // label, the credit line in bright white and the others in light cyan, all on cyan.
  const auto first = p.Find(lines[0]);
  ASSERT_TRUE(first);
  const int centre_twice = 2 * first->second + static_cast<int>(lines[0].size());
  for (int i = 0; i < 5; ++i) {
    const auto place = p.Find(lines[i]);
    ASSERT_TRUE(place) << lines[i];
    EXPECT_EQ(place->first, first->first + i) << lines[i];
    EXPECT_LE(std::abs(2 * place->second + static_cast<int>(lines[i].size()) - centre_twice), 1)
        << lines[i];
    const forms::Cell cell = p.At(place->first, place->second);
    EXPECT_EQ(cell.fore, i == 1 ? forms::Color::kWhite : forms::Color::kLightCyan) << lines[i];
    EXPECT_EQ(cell.back, forms::Color::kCyan) << lines[i];
  }
  EXPECT_THAT(std::string(kAboutVersion), HasSubstr(areaedit::kVersion));
  EXPECT_EQ(FocusedButton(), "OK");
}

TEST_F(AboutWindow, OkLeadsToTheAreaList) {
  WriteBoard(NumberedAreas(2));
  auto& p = OpenList();
  EXPECT_FALSE(p.Shows("Pimlo's File Editor"));
  EXPECT_THAT(Row(0), HasSubstr("Zare Devi File Areas"));
  EXPECT_EQ(ShownLine(2), " 2. Area 2" + std::string(35, ' ') + "F  >=   F   F   F    10");
}

TEST_F(AboutWindow, OkPressedAndReleasedElsewhereDoesNothing) {
  WriteBoard(NumberedAreas(2));
  auto& p = Start();
  const auto ok = p.Find("OK");
  ASSERT_TRUE(ok);
  p.PressMouse(ok->first, ok->second).ReleaseMouse(ok->first, 0);
  EXPECT_FALSE(p.Shows("Zare Devi File Areas"));
  EXPECT_EQ(FocusedButton(), "OK");
  p.Click(ok->first, ok->second);
  EXPECT_THAT(Row(0), HasSubstr("Zare Devi File Areas"));
}

TEST_F(AboutWindow, CloseThroughTheWindowMenuEndsWithoutOpeningTheFile) {
  WriteFile("VIVUDUZ.DAT", [] {
    Bytes board = BoardBytes(NumberedAreas(3));
    board.resize(board.size() + 100, 0xAA);  // a partial record the rewrite would drop
    return board;
  }());
  const Bytes before = Board();
  auto& p = Start().Key("A-F4");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 0);
  EXPECT_EQ(Board(), before);
  EXPECT_THAT(directory_.Names(), ElementsAre("VIVUDUZ.DAT"));
}

TEST_F(AboutWindow, OkWithoutTheFileTellsTheOperatorAndEndsCreatingNothing) {
  auto& p = OpenList();
  EXPECT_FALSE(p.Shows("Pimlo's File Editor"));  // the About window went first
  EXPECT_TRUE(ShowsMessage(kMissingFileTitle, {"Cannot locate VIVUDUZ.DAT.",
                                               "Please switch to the directory where VIVUDUZ.DAT",
                                               "is located and run the program again."}));
  EXPECT_FALSE(p.Shows("Zare Devi File Areas"));
  p.Key("Enter");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 0);
  EXPECT_TRUE(directory_.Names().empty());
}

}  // namespace
}  // namespace windows::testing
