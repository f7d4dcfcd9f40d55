// SPDX-License-Identifier: MIT
// The area list window: its lines, the six commands, their questions and messages, and the
// rewrite at Exit. Every scenario runs the whole program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/windows/session.h"
#include "windows/listarea.h"

namespace windows::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The line of an area whose five flags are 0.
std::string PlainLine(int area, const std::string& description, int level = 10) {
  std::string line = " " + std::to_string(area) + ". " + description;
  if (line.size() < 45) line.resize(45, ' ');
  return line + "F  >=   F   F   F    " + std::to_string(level);
}

// The labels SOURCE and DESTINATION: rows 17 and 18 of the client area, from column 7, 26 wide.
constexpr int kSourceRow = 18;
constexpr int kDestinationRow = 19;

class ListWindow : public ProgramTest {
 protected:
  std::string Source() const { return Cells(kSourceRow, 8, 26); }
  std::string Destination() const { return Cells(kDestinationRow, 8, 26); }
};

const std::string kTitle = "Zare Devi File Areas";
const std::string kRefreshedTitle = "Pimlo's FileArea Editor.";

TEST_F(ListWindow, ShowsEveryAreaUnderItsHeadingsWithTheListFocused) {
  WriteBoard({{.description = "Games", .access_level = 10, .flags = {1, 0, 0, 1, 0}},
              {.description = "Utilities", .access_level = 0, .flags = {0, 1, 1, 0, 1}},
              {.description = "Sysop", .access_level = -5, .flags = {1, 0, 0, 1, 0}}});
  auto& p = OpenList();
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  EXPECT_EQ(ShownLine(1), " 1. Games" + std::string(36, ' ') + "T  >=   F   T   F    10");
  EXPECT_EQ(ShownLine(2), " 2. Utilities" + std::string(32, ' ') + "F  =    T   F   T    0");
  EXPECT_EQ(ShownLine(3), " 3. Sysop" + std::string(36, ' ') + "T  >=   F   T   F    -5");
  // Each flag letter stands under its heading.
  const auto games = p.Find(" 1. Games");
  ASSERT_TRUE(games);
  const std::string line = Cells(games->first, 0, 80);
  // "AC" stands over the "=" of ">=", "SEC" over the second digit of a level.
  for (const auto& [heading, at] :
       {std::pair{"SA", 45}, {"AC", 49}, {"CD", 53}, {"SR", 57}, {"FR", 61}, {"SEC", 67}}) {
    EXPECT_EQ(ColumnOf(heading), games->second + at) << heading;
  }
  EXPECT_EQ(line[static_cast<std::size_t>(ColumnOf("SA"))], 'T');
  for (const char* text : {"Description:", "SOUR:", "DEST:", "SOURCE", "DESTINATION", "SA=Show All",
                           "AC=Access", "CD=CD ROM", "SR=Searchable", "FR=Free", "SEC=Security",
                           "Edit", "Alpha", "Exit", "Swap", "Add Area", "Remove"}) {
    EXPECT_TRUE(p.Shows(text)) << text;
  }
  // The list holds the focus: a cursor key selects its first line, and Edit acts on it.
  EXPECT_TRUE(ListFocused());
  p.Key("Down").Key("Down").Key("A-e");
  EXPECT_EQ(EditorBox(editor::kDescription), "Utilities");
}

TEST_F(ListWindow, LongLinesPushTheirColumnsRightFromArea100) {
  const std::string forty = "Forty characters of description, exactly";
  std::vector<Area> areas = NumberedAreas(100);
  for (const int n : {7, 12, 100})
    areas[static_cast<std::size_t>(n - 1)].description = forty;
  areas[11].flags = {2, 2, 0, 2, 0};
  areas[11].access_level = -32768;
  areas[6].description_length = 50;  // shows all 40 characters
  WriteBoard(areas);
  auto& p = OpenList();
  EXPECT_EQ(ShownLine(7), " 7. " + forty + " F  >=   F   F   F    10");
  EXPECT_EQ(ShownLine(12), " 12. " + forty + "T  =    F   T   F    -32768");
  p.Key("End");
  EXPECT_EQ(ShownLine(100), " 100. " + forty + "F  >=   F   F   F    10");
  EXPECT_EQ(ShownLine(99), PlainLine(99, "Area 99"));
}

TEST_F(ListWindow, AlphaSortsByDescriptionCountingDownInTheTitle) {
  std::vector<Area> areas = NumberedAreas(4);
  const char* descriptions[] = {"beta", "Alpha", "alpha", "Beta"};
  for (std::size_t i = 0; i < 4; ++i)
    areas[i].description = descriptions[i];
  WriteBoard(areas);
  auto& p = StartWatchingTitles().Key("Enter");
  SelectLine(3);
  p.Key("A-a");
  // The focus is not moved: a button's access letter leaves it in the list.
  EXPECT_TRUE(ListFocused());
  EXPECT_EQ(ShownLine(1), PlainLine(1, "Alpha"));
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Beta"));
  EXPECT_EQ(ShownLine(3), PlainLine(3, "alpha"));
  EXPECT_EQ(ShownLine(4), PlainLine(4, "beta"));
  EXPECT_THAT(Titles(), ElementsAre("Swapping 1 to  2", "Swapping 2 to  4", "Removing Area = 4",
                                    "Removing Area = 3", "Removing Area = 2", "Removing Area = 1",
                                    kRefreshedTitle));
  EXPECT_THAT(Row(0), HasSubstr(kRefreshedTitle));
  // Whole records moved, tails and all.
  const Bytes board = Board();
  EXPECT_EQ(RecordOf(board, 1), RecordBytes(areas[1]));
  EXPECT_EQ(RecordOf(board, 2), RecordBytes(areas[3]));
  EXPECT_EQ(RecordOf(board, 3), RecordBytes(areas[2]));
  EXPECT_EQ(RecordOf(board, 4), RecordBytes(areas[0]));
  // The rebuilt list has no line selected: the next command acts on area 1.
  p.Key("A-e");
  EXPECT_EQ(EditorBox(editor::kDescription), "Alpha");
}

TEST_F(ListWindow, ARebuiltLineTakesEveryFlagFromItsOwnRecord) {
  // Already in order: Alpha writes nothing and only rebuilds the list.
  WriteBoard({{.description = "A", .access_level = 1, .flags = {1, 0, 1, 0, 1}},
              {.description = "B", .access_level = 2, .flags = {0, 1, 0, 1, 0}},
              {.description = "C", .access_level = 3, .flags = {1, 0, 1, 0, 1}}});
  const Bytes before = Board();
  auto& p = OpenList();
  const std::string lines[] = {" 1. A" + std::string(40, ' ') + "T  >=   T   F   T    1",
                               " 2. B" + std::string(40, ' ') + "F  =    F   T   F    2",
                               " 3. C" + std::string(40, ' ') + "T  >=   T   F   T    3"};
  for (int area = 1; area <= 3; ++area)
    EXPECT_EQ(ShownLine(area), lines[area - 1]) << "loaded, area " << area;
  p.Key("A-a");
  EXPECT_THAT(Row(0), HasSubstr(kRefreshedTitle));
  for (int area = 1; area <= 3; ++area)
    EXPECT_EQ(ShownLine(area), lines[area - 1]) << "rebuilt, area " << area;
  EXPECT_EQ(Board(), before);
}

TEST_F(ListWindow, SwapOfALineWithItselfKeepsTheSource) {
  WriteBoard(NumberedAreas(3));
  const Bytes before = Board();
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-s");
  EXPECT_EQ(Source(), " 2. Area 2");
  EXPECT_EQ(Destination(), "DESTINATION");
  EXPECT_TRUE(ListFocused());  // the press moved the focus back to the list
  EXPECT_EQ(FocusedButton(), "");
  p.Key("A-s");
  EXPECT_TRUE(ShowsMessage("", {std::string(kSameAreaText)}));
  EXPECT_EQ(Destination(), " 2. Area 2");  // shown while asked
  p.Key("Enter");
  EXPECT_EQ(Source(), " 2. Area 2");
  EXPECT_EQ(Destination(), "DESTINATION");
  EXPECT_TRUE(ListFocused());
  EXPECT_EQ(Board(), before);
}

TEST_F(ListWindow, SwapAnsweredNoClearsTheChoiceAndWritesNothing) {
  WriteBoard(NumberedAreas(3));
  const Bytes before = Board();
  auto& p = OpenList();
  p.Key("A-s");  // nothing selected: the first line becomes the source
  EXPECT_EQ(Source(), " 1. Area 1");
  SelectLine(3);
  p.Key("A-s");
  EXPECT_TRUE(
      ShowsMessage(kSwapTitle, {"Are you sure to want to SWAP", PlainLine(1, "Area 1") + " with",
                                PlainLine(3, "Area 3") + "?"}));
  AnswerNo();
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(Destination(), "DESTINATION");
  EXPECT_TRUE(ListFocused());  // not moved, so still in the list
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  EXPECT_EQ(Board(), before);
}

TEST_F(ListWindow, SwapAnsweredYesExchangesTheTwoAreas) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = StartWatchingTitles().Key("Enter");
  SelectLine(1);
  p.Key("A-s");
  SelectLine(3);
  p.Key("A-s").Key("Enter");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "Area 3"));
  EXPECT_EQ(ShownLine(3), PlainLine(3, "Area 1"));
  EXPECT_TRUE(ListFocused());
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(Destination(), "DESTINATION");
  EXPECT_THAT(Titles(), ElementsAre("Swapping 1 to  3", "Removing Area = 3", "Removing Area = 2",
                                    "Removing Area = 1", kRefreshedTitle));
  const Bytes board = Board();
  EXPECT_EQ(RecordOf(board, 1), RecordBytes(areas[2]));
  EXPECT_EQ(RecordOf(board, 2), RecordBytes(areas[1]));
  EXPECT_EQ(RecordOf(board, 3), RecordBytes(areas[0]));
}

TEST_F(ListWindow, DoubleClicksChooseTheTwoLinesOfASwap) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = OpenList();
  const auto second = p.Find(" 2. Area 2");
  const auto third = p.Find(" 3. Area 3");
  ASSERT_TRUE(second && third);
  p.DoubleClick(second->first, second->second + 2);
  EXPECT_EQ(Source(), " 2. Area 2");
  p.DoubleClick(third->first, third->second + 2);
  EXPECT_TRUE(p.Shows(std::string(kSwapTitle)));
  p.Key("Enter");
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Area 3"));
  EXPECT_EQ(RecordOf(Board(), 3), RecordBytes(areas[1]));
}

// The second press a column to the right of the first is still on the same line.
TEST_F(ListWindow, ADoubleClickWithAJitteringPointerIsASwapPress) {
  WriteBoard(NumberedAreas(3));
  auto& p = OpenList();
  const auto second = p.Find(" 2. Area 2");
  ASSERT_TRUE(second);
  p.DoubleClick(second->first, second->second + 2, second->first, second->second + 3);
  EXPECT_EQ(Source(), " 2. Area 2");
}

TEST_F(ListWindow, AReleaseOffAButtonDoesNothing) {
  WriteBoard(NumberedAreas(3));
  const Bytes before = Board();
  auto& p = OpenList();
  const auto exit = p.Find("Exit");
  const auto alpha = p.Find("Alpha");
  ASSERT_TRUE(exit && alpha);
  p.PressMouse(exit->first, exit->second).ReleaseMouse(exit->first - 5, exit->second);
  p.PressMouse(alpha->first, alpha->second).ReleaseMouse(alpha->first, 0);
  EXPECT_FALSE(p.Finished());
  EXPECT_THAT(Row(0), HasSubstr(kTitle)) << "no Alpha either: the list was not rebuilt";
  EXPECT_EQ(Board(), before);
  p.PressMouse(exit->first, exit->second).ReleaseMouse(exit->first, exit->second + 1);
  EXPECT_TRUE(p.Finished());
}

TEST_F(ListWindow, F1ShowsTheKeysOfTheListAndChangesNothing) {
  WriteBoard(NumberedAreas(3));
  const Bytes before = Board();
  auto& p = OpenList();
  p.Key("F1");
  for (const char* text : {"Keys", "Alt+E Edit", "Alt+A Alpha", "Alt+X Exit", "Alt+S Swap",
                           "Alt+D Add Area", "Alt+R Remove", "Typing in a list"}) {
    EXPECT_TRUE(p.Shows(text)) << text;
  }
  p.Key("Enter");
  EXPECT_FALSE(p.Shows("Typing in a list"));
  EXPECT_TRUE(ListFocused());
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(Board(), before);
  EXPECT_FALSE(p.Finished());
}

TEST_F(ListWindow, ASourceThatARemoveTookAwayIsRefused) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = OpenList();
  SelectLine(3);
  p.Key("A-s");
  SelectLine(1);
  p.Key("A-r").Key("Enter");  // Remove area 1; the source keeps its old text and number
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Area 3"));
  EXPECT_EQ(Source(), " 3. Area 3");
  SelectLine(1);
  p.Key("A-s");
  EXPECT_TRUE(ShowsMessage(
      "", {"The SOURCE area is no longer in the File.", "Choose the areas to Swap again."}));
  p.Key("Enter");
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(Destination(), "DESTINATION");
  EXPECT_EQ(Board(), BoardBytes({areas[1], areas[2], areas[2]}));
}

TEST_F(ListWindow, ASourceRenumberedOntoTheDestinationIsNotExchangedWithItself) {
  std::vector<Area> areas = NumberedAreas(2);
  areas[0].description = "beta";
  areas[1].description = "Alpha";
  WriteBoard(areas);
  auto& p = StartWatchingTitles().Key("Enter");
  p.Key("A-s").Key("A-a");  // source " 1. beta", then Alpha puts Alpha first
  SelectLine(1);
  p.Key("A-s");
  EXPECT_TRUE(
      ShowsMessage(kSwapTitle, {"Are you sure to want to SWAP", PlainLine(1, "beta") + " with",
                                PlainLine(1, "Alpha") + "?"}));
  p.Key("Enter");
  EXPECT_EQ(Source(), "SOURCE");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "Alpha"));
  const std::vector<std::string> titles = Titles();
  EXPECT_EQ(titles.front(), "Swapping 1 to  2");  // the sort's one exchange
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Swapping 1 to  1"), 0);
  EXPECT_EQ(Board(), BoardBytes({areas[1], areas[0]}));
}

TEST_F(ListWindow, RemoveAnsweredYesMovesTheLaterAreasDown) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = StartWatchingTitles().Key("Enter");
  SelectLine(2);
  p.Key("A-r");
  EXPECT_TRUE(ShowsMessage("Are you Sure?", {std::string(kRemoveText), PlainLine(2, "Area 2")}));
  p.Key("Enter");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "Area 1"));
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Area 3"));
  EXPECT_EQ(ShownLine(3), "");
  EXPECT_TRUE(ListFocused());
  EXPECT_THAT(Titles(), ElementsAre("Removing Area = 3", "Removing Area = 2", "Removing Area = 1",
                                    kRefreshedTitle));
  // The old last record stays in the file until the rewrite at Exit.
  EXPECT_EQ(Board(), BoardBytes({areas[0], areas[2], areas[2]}));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 0);
  EXPECT_EQ(Board(), BoardBytes({areas[0], areas[2]}));
}

TEST_F(ListWindow, RemoveAnsweredNoChangesNothing) {
  WriteBoard(NumberedAreas(2));
  const Bytes before = Board();
  auto& p = OpenList();
  p.Key("A-r");  // nothing selected: asks about the first line
  EXPECT_TRUE(ShowsMessage("Are you Sure?", {std::string(kRemoveText), PlainLine(1, "Area 1")}));
  AnswerNo();
  EXPECT_TRUE(ListFocused());
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Area 2"));
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  EXPECT_EQ(Board(), before);
}

TEST_F(ListWindow, TheOnlyAreaIsNotRemoved) {
  WriteBoard(NumberedAreas(1));
  const Bytes before = Board();
  auto& p = OpenList();
  p.Key("A-r").Key("Enter");
  EXPECT_TRUE(ShowsMessage("", {std::string(kOnlyAreaText)}));
  p.Key("Enter");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "Area 1"));
  EXPECT_EQ(Board(), before);
}

TEST_F(ListWindow, ExitRewritesTheFileToExactlyTheAreasInUse) {
  const std::vector<Area> areas = NumberedAreas(3);
  Bytes partial = BoardBytes(areas);
  partial.resize(1000, 0x55);  // three areas and a partial record
  const struct {
    const char* name;
    Bytes board;
    std::optional<Bytes> stale_scratch;
  } cases[] = {
      {"trailing partial record", partial, std::nullopt},
      {"an earlier run's TEMPTXT.DAT", BoardBytes(areas), BoardBytes(NumberedAreas(5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("VIVUDUZ.DAT", c.board);
    if (c.stale_scratch) WriteFile("TEMPTXT.DAT", *c.stale_scratch);
    auto& p = OpenList();
    EXPECT_EQ(ShownLine(4), "");
    p.Key("A-x");
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    EXPECT_EQ(Board(), BoardBytes(areas));
    EXPECT_THAT(directory_.Names(), ElementsAre("VIVUDUZ.DAT"));
  }
}

// A board in a shared folder reached through a link, and one copied from DOS media in lower
// case: listed, sorted and rewritten at Exit in their own place, under their own names.
TEST_F(ListWindow, ALinkedOrLowerCaseBoardRunsAndIsRewrittenInItsPlace) {
  std::vector<Area> areas = NumberedAreas(3);
  areas[0].description = "Utilities";
  areas[1].description = "Games";
  areas[2].description = "Arcade";
  Bytes board = BoardBytes(areas);
  board.push_back(0x1A);  // the end-of-file byte of a DOS copy
  const struct {
    const char* name;
    const char* file;  // where the board's bytes are
    const char* link;  // a link to them, if any
    std::vector<std::string> names;
  } cases[] = {
      {"linked", "shared/BOARD.DAT", "VIVUDUZ.DAT", {"VIVUDUZ.DAT", "shared"}},
      {"lower case", "vivuduz.dat", nullptr, {"vivuduz.dat"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : directory_.Names())
      std::filesystem::remove_all(name);
    std::filesystem::create_directory("shared");
    WriteFile(c.file, board);
    if (c.link != nullptr) std::filesystem::create_symlink(c.file, c.link);
    if (c.link == nullptr) std::filesystem::remove("shared");
    auto& p = OpenList();
    EXPECT_EQ(ShownLine(1), PlainLine(1, "Utilities"));
    EXPECT_EQ(ShownLine(3), PlainLine(3, "Arcade"));
    p.Key("A-a");
    EXPECT_EQ(ShownLine(1), PlainLine(1, "Arcade"));
    p.Key("A-x");
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    EXPECT_EQ(ReadFile(c.file), BoardBytes({areas[2], areas[1], areas[0]}));
    EXPECT_THAT(directory_.Names(), ElementsAreArray(c.names));
    if (c.link != nullptr) {
      EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    }
  }
}

TEST_F(ListWindow, AddAreaWarnsThenOpensTheEditorWithTheDefaults) {
  WriteBoard(NumberedAreas(3));
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-d");
  EXPECT_TRUE(ShowsMessage("WARNING!", {std::string(kAddAreaText)}));
  p.Key("Enter");
  EXPECT_TRUE(p.Shows("SF File Areas EDITOR"));
  EXPECT_EQ(EditorBox(editor::kAccessLevel), "0");
  EXPECT_EQ(EditorBox(editor::kDescription), "");
  EXPECT_EQ(EditorBox(editor::kFilePath), "C:\\DE33\\FILES");
  EXPECT_EQ(EditorBox(editor::kUploadPath), "C:\\DE33\\FILES");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 2");
  for (int k = 0; k < editor::kPrivilegedLevelCount; ++k)
    EXPECT_EQ(EditorBox(editor::PrivilegedLevel(k)), "0");
  for (int pair = 0; pair < 5; ++pair)
    EXPECT_FALSE(EditorYes(pair));
  EXPECT_EQ(EditorFocus(), editor::kAccessLevel);
  // The description box holds one blank, which what is typed after it follows.
  TypeAtEnd(editor::kDescription, "X");
  EXPECT_EQ(EditorBox(editor::kDescription), " X");
}

TEST_F(ListWindow, AddAreaThenSaveInsertsTheNewAreaBeforeTheSelectedOne) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-d").Key("Enter").Key("A-s").Key("A-x");
  EXPECT_EQ(ShownLine(2), PlainLine(2, "", 0));
  EXPECT_EQ(ShownLine(3), PlainLine(3, "Area 2"));
  EXPECT_EQ(ShownLine(4), PlainLine(4, "Area 3"));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  // Nothing was shown in the editor and no refresh ran before the save: a tail of zeros.
  const Area fresh{.description = "",
                   .access_level = 0,
                   .file_path = "C:\\DE33\\FILES\\",
                   .upload_path = "C:\\DE33\\FILES\\"};
  EXPECT_EQ(Board(), BoardBytes({areas[0], fresh, areas[1], areas[2]}));
}

TEST_F(ListWindow, AddAreaThenExitWithoutSaveListsTheSelectedAreaTwice) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = OpenList();
  SelectLine(2);
  p.Key("A-d").Key("Enter").Key("A-x");
  EXPECT_THAT(Row(0), HasSubstr(kRefreshedTitle));
  EXPECT_EQ(ShownLine(2), PlainLine(2, "Area 2"));
  EXPECT_EQ(ShownLine(3), PlainLine(3, "Area 2"));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board(), BoardBytes({areas[0], areas[1], areas[1], areas[2]}));
}

TEST_F(ListWindow, AddAreaToAFullFileIsRefused) {
  WriteFile("VIVUDUZ.DAT", BoardBytes(NumberedAreas(32767)));
  const Bytes before = Board();
  auto& p = OpenList();
  p.Key("A-d");
  EXPECT_TRUE(
      ShowsMessage("", {"The File is full: it holds 32767 areas.", "No area can be added."}));
  EXPECT_FALSE(p.Shows("WARNING!"));
  p.Key("Enter");
  EXPECT_FALSE(p.Shows("SF File Areas EDITOR"));
  EXPECT_EQ(Board(), before);
}

// Without the rewrite, the record that a Remove left past the areas is cut off, so that the next
// start does not list that area twice; the trailing partial record stays.
TEST_F(ListWindow, CloseThroughTheWindowMenuEndsWithoutTheRewrite) {
  const std::vector<Area> areas = NumberedAreas(3);
  // Before the editor was ever opened, and after it was opened and left with its Exit button
  // (then it is still loaded, hidden).
  for (const bool editor_used : {false, true}) {
    SCOPED_TRACE(editor_used ? "editor used" : "editor never opened");
    Bytes board = BoardBytes(areas);
    board.insert(board.end(), {'t', 'a', 'i', 'l'});
    WriteFile("VIVUDUZ.DAT", board);
    auto& p = OpenList();
    if (editor_used) p.Key("A-e").Key("A-x");
    SelectLine(1);
    p.Key("A-r").Key("Enter");  // Remove area 1: the file keeps its old last record until the end
    p.Key("A-F4");
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    Bytes expected = BoardBytes({areas[1], areas[2]});
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    EXPECT_EQ(Board(), expected);
  }
}

// An empty VIVUDUZ.DAT: no command ends the program.
class EmptyFile : public ListWindow {
 protected:
  void SetUp() override { WriteFile("VIVUDUZ.DAT", {}); }
};

TEST_F(EmptyFile, EditSwapAndRemoveSayThereIsNoAreaYet) {
  for (const char* command : {"A-e", "A-s", "A-r"}) {
    SCOPED_TRACE(command);
    auto& p = OpenList().Key(command);
    EXPECT_TRUE(
        ShowsMessage("", {"There is no File Area yet.", "Use Add Area to make the first one."}));
    p.Key("Enter");
    EXPECT_FALSE(p.Finished());
    EXPECT_EQ(Source(), "SOURCE");
    EXPECT_FALSE(p.Shows("SF File Areas EDITOR"));
    EXPECT_TRUE(Board().empty());
  }
}

TEST_F(EmptyFile, AlphaChangesNothingAndExitLeavesAnEmptyFile) {
  auto& p = OpenList().Key("A-a");
  EXPECT_THAT(Row(0), HasSubstr(kTitle));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 0);
  EXPECT_TRUE(Board().empty());
  EXPECT_THAT(directory_.Names(), ElementsAre("VIVUDUZ.DAT"));
}

TEST_F(EmptyFile, AddAreaThenSaveMakesAOneAreaFile) {
  auto& p = OpenList().Key("A-d").Key("Enter");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 1");
  p.Key("A-s").Key("A-x");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "", 0));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board(), BoardBytes({{.description = "",
                                  .access_level = 0,
                                  .file_path = "C:\\DE33\\FILES\\",
                                  .upload_path = "C:\\DE33\\FILES\\"}}));
}

TEST_F(EmptyFile, ASavedAreaIsReachedBeforeTheListShowsIt) {
  // The first area saved, then the editor closed through its window menu: the list is not
  // rebuilt and still shows no line, yet area 1 is in the file and the commands act on it.
  const Area first{.description = "First",
                   .access_level = 0,
                   .file_path = "C:\\DE33\\FILES\\",
                   .upload_path = "C:\\DE33\\FILES\\"};
  auto& p = OpenList().Key("A-d").Key("Enter");
  Retype(editor::kDescription, "First");
  p.Key("A-s").Key("A-F4");
  ASSERT_FALSE(p.Shows("SF File Areas EDITOR"));
  EXPECT_EQ(ShownLine(1), "");
  p.Key("A-e");
  EXPECT_FALSE(p.Shows("There is no File Area yet."));
  EXPECT_EQ(EditorBox(editor::kDescription), "First");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 1");
  p.Key("A-F4").Key("A-s");
  EXPECT_TRUE(ShowsMessage("", {"There is no line to choose."}));
  p.Key("Enter");
  EXPECT_EQ(Source(), "SOURCE");
  p.Key("A-r");
  EXPECT_TRUE(ShowsMessage("Are you Sure?", {std::string(kRemoveText)}));
  p.Key("Enter");
  EXPECT_TRUE(ShowsMessage("", {std::string(kOnlyAreaText)}));
  p.Key("Enter");
  EXPECT_EQ(Board(), BoardBytes({first}));
}

TEST_F(EmptyFile, AddAreaThenNextShowsTheUnsavedAreaAsZeroBytes) {
  auto& p = OpenList().Key("A-d").Key("Enter").Key("A-n");
  EXPECT_TRUE(ShowsMessage("", {"This is the LAST file Area."}));
  p.Key("Enter");
  EXPECT_EQ(EditorBox(editor::kAccessLevel), " 0");
  for (const forms::ControlName box :
       {editor::kDescription, editor::kFilePath, editor::kUploadPath})
    EXPECT_EQ(EditorBox(box), "");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 1");
  for (int k = 0; k < editor::kPrivilegedLevelCount; ++k)
    EXPECT_EQ(EditorBox(editor::PrivilegedLevel(k)), " 0");
  for (int pair = 0; pair < 5; ++pair)
    EXPECT_FALSE(EditorYes(pair));
  EXPECT_TRUE(Board().empty());
  // Leaving without Save: the refresh and the rewrite read record 1 as zero bytes.
  p.Key("A-x");
  EXPECT_EQ(ShownLine(1), PlainLine(1, "", 0));
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board(), Bytes(256, 0));
}

}  // namespace
}  // namespace windows::testing
