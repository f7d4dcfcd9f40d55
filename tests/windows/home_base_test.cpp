// SPDX-License-Identifier: MIT
// The list stays the keyboard's home: no key reaches a window the operator cannot see, a
// command leaves the focus where the operator works, a search starts fresh after a command,
// a click on one line is that line, long questions are shown whole, and the editor keeps its
// caret through a save and the keys' help. Every scenario runs the whole program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/session.h"

namespace windows::testing {
namespace {

using ::testing::HasSubstr;

// The labels SOURCE and DESTINATION: rows 17 and 18 of the client area, from column 7, 26 wide.
constexpr int kSourceRow = 18;
constexpr int kDestinationRow = 19;
// The list's buttons Alpha and Edit, on the middle row of the button row (client row 20).
constexpr int kButtonRow = 22;
constexpr int kAlphaColumn = 7;
constexpr int kEditColumn = 43;
// The last column of a list line on the screen, left of the scroll bar.
constexpr int kLastLineColumn = 76;

const std::string kTitle = "Zare Devi File Areas";
const std::string kRefreshedTitle = "Pimlo's FileArea Editor.";

std::vector<Area> Described(std::initializer_list<const char*> descriptions) {
  std::vector<Area> areas;
  for (const char* description : descriptions)
    areas.push_back({.description = description});
  return areas;
}

class HomeBase : public ProgramTest {
 protected:
  std::string Source() const { return Cells(kSourceRow, 8, 26); }
  std::string Destination() const { return Cells(kDestinationRow, 8, 26); }
  int RowOf(std::string_view line) {
    const auto at = Program().Find(line);
    EXPECT_TRUE(at.has_value()) << line;
    return at ? at->first : -1;
  }
};

// Below 80 x 24 a notice stands in place of the windows: Alt+A, a click on a line or on a
// button, a paste and the editor's Alt+S do nothing there. Once the terminal is large enough
// again everything is as it was, and the keys act again.
TEST_F(HomeBase, NothingReachesAWindowWhileTheTerminalIsTooSmall) {
  WriteBoard(Described({"Zulu", "Mike", "Alpha"}));
  const Bytes before = Board();
  auto& p = OpenList();
  const int second_line = RowOf(" 2. Mike");
  p.Resize(20, 60);
  p.Key("A-a").Click(second_line, 10).Click(kButtonRow, kAlphaColumn).Paste("x\r").Key("A-x");
  p.Resize(24, 80);
  EXPECT_FALSE(p.Finished());
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  EXPECT_EQ(SelectedArea(), 0);
  EXPECT_EQ(Board(), before);

  p.Key("A-e");
  TypeAtEnd(editor::kDescription, "!");
  p.Resize(23, 80).Key("A-s").Key("A-x");
  p.Resize(25, 80);
  EXPECT_TRUE(p.Shows("SF File Areas EDITOR"));
  EXPECT_EQ(Board(), before);
  p.Key("A-s");
  EXPECT_EQ(StringField(RecordOf(Board(), 1), kDescriptionAt), "Zulu!");

  // The end of the input still ends the program while the notice is up.
  p.Resize(20, 60).EndInput();
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 0);
}

// After Alpha, a Swap answered No, and Edit then Exit (by a click), the list still has the
// keyboard: a plain letter finds a line instead of pressing Alpha or Exit.
TEST_F(HomeBase, TheListKeepsTheKeyboardAfterEveryCommand) {
  WriteBoard(Described({"Zebra crossing", "Mail", "Adventure games", "Beta"}));
  auto& p = OpenList();
  p.Key("A-a");
  EXPECT_THAT(Row(0), HasSubstr(kRefreshedTitle));
  EXPECT_TRUE(ListFocused());
  SelectLine(2);
  p.Key("A-s");
  SelectLine(3);
  p.Key("A-s");
  AnswerNo();
  EXPECT_TRUE(ListFocused());
  p.Click(kButtonRow, kEditColumn);
  ASSERT_TRUE(p.Shows("SF File Areas EDITOR"));
  p.Key("A-x");
  EXPECT_TRUE(ListFocused());

  const Bytes sorted = Board();
  p.Key("m");
  EXPECT_EQ(SelectedArea(), 3) << "Mail";
  p.Key("a");
  EXPECT_EQ(SelectedArea(), 1) << "Adventure games";
  p.Key("x");
  EXPECT_FALSE(p.Finished());
  EXPECT_EQ(Board(), sorted);
}

// Digits typed within a second of each other make one number, but a command in between ends
// the number: "2" Alt+S "3" Alt+S asks to swap 2 with 3, not with 23.
TEST_F(HomeBase, ACommandEndsTheSearchText) {
  WriteBoard(NumberedAreas(40));
  auto& p = OpenList();
  p.Keys({"2", "A-s", "3", "A-s"});
  EXPECT_EQ(Source(), " 2. Area 2");
  EXPECT_EQ(Destination(), " 3. Area 3");
  EXPECT_TRUE(p.Shows("Are You Really Sure?"));
}

// Two single clicks on two lines, both in the last column of a list with a scroll bar, select
// the second line and are no double click; a double click there is one.
TEST_F(HomeBase, TheLastColumnOfALineIsThatLine) {
  WriteBoard(NumberedAreas(20));
  auto& p = OpenList();
  const int first = RowOf(" 1. Area 1");
  p.DoubleClick(first, kLastLineColumn, first + 1, kLastLineColumn);
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(SelectedArea(), 2);
  p.DoubleClick(first + 2, kLastLineColumn);
  EXPECT_EQ(Source(), " 3. Area 3");
}

// A source line of 73 characters: the question's second line, with " with", is 78 characters,
// and the box shows it whole.
TEST_F(HomeBase, TheSwapQuestionOfTheLongestLinesIsShownWhole) {
  std::vector<Area> areas = NumberedAreas(101);
  areas[99].description = "Forty characters of description, exactly";
  areas[99].access_level = -32768;
  WriteBoard(areas);
  auto& p = OpenList();
  p.Keys({"1", "0", "0"}).Key("A-s").Key("End").Key("A-s");
  const std::string source =
      " 100. Forty characters of description, exactlyF  >=   F   F   F    -32768";
  ASSERT_EQ(source.size(), 73U);
  EXPECT_TRUE(ShowsMessage("Are You Really Sure?",
                           {"Are you sure to want to SWAP", source + " with", " 101. Area 101"}))
      << p.Text();
}

// In the editor Alt+S saves and the caret stays in the box being edited, and the keys' help
// leaves it there too; after Next and Back the new text of that box is selected.
TEST_F(HomeBase, TheEditorKeepsTheCaretThroughSaveAndTheKeysHelp) {
  WriteBoard(Described({"Games", "Files", "Mail"}));
  auto& p = OpenList();
  p.Key("A-e");
  TypeAtEnd(editor::kDescription, "X");
  p.Key("A-s");
  EXPECT_EQ(StringField(RecordOf(Board(), 1), kDescriptionAt), "GamesX");
  EXPECT_EQ(EditorFocus(), editor::kDescription);
  p.Type("Y");
  p.Key("F1");
  ASSERT_TRUE(p.Shows("Keys"));
  p.Key("Esc").Type("Z");
  EXPECT_EQ(EditorBox(editor::kDescription), "GamesXYZ");

  p.Key("A-n");
  EXPECT_EQ(EditorBox(editor::kDescription), "Files");
  p.Type("Q");
  EXPECT_EQ(EditorBox(editor::kDescription), "Q") << "the shown text was selected";
  p.Key("A-b").Type("R");
  EXPECT_EQ(EditorBox(editor::kDescription), "R");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 1");
}

}  // namespace
}  // namespace windows::testing
