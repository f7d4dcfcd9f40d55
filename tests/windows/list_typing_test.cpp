// SPDX-License-Identifier: MIT
// Typing in the area list finds lines and never runs a command; a rebuild keeps the operator's
// place in a long list. Every scenario runs the whole program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/windows/session.h"

namespace windows::testing {
namespace {

class ListTyping : public ProgramTest {};

// Descriptions that start with the access letters of the list's buttons.
std::vector<Area> LetterAreas() {
  std::vector<Area> areas = NumberedAreas(14);
  const char* descriptions[] = {"Sysop", "Games old", "Xmas",     "Docs",
                                "Radio", "Archive",   "Games new"};
  for (std::size_t i = 0; i < std::size(descriptions); ++i)
    areas[i].description = descriptions[i];
  return areas;
}

TEST_F(ListTyping, LettersOfTheButtonsFindLinesAndChangeNothing) {
  WriteBoard(LetterAreas());
  const Bytes before = Board();
  auto& p = OpenList();
  // Each letter a search of its own: the steps are further apart than a typing pause.
  const struct {
    const char* letter;
    int area;
  } cases[] = {{"a", 6}, {"x", 3}, {"d", 4}, {"r", 5}, {"e", 5}, {"S", 1}};
  for (const auto& c : cases) {
    p.Key(c.letter);
    EXPECT_EQ(SelectedArea(), c.area) << c.letter;
    EXPECT_TRUE(ListFocused()) << c.letter;
  }
  EXPECT_FALSE(p.Finished());
  EXPECT_EQ(p.Beeps(), 1) << "no description starts with e";
  EXPECT_EQ(Board(), before);
  // Alt+letter still presses the button: Edit opens the selected area.
  p.Key("A-e");
  EXPECT_EQ(EditorBox(editor::kDescription), "Sysop");
}

TEST_F(ListTyping, DigitsSelectTheAreaOfThatNumber) {
  WriteBoard(LetterAreas());
  auto& p = OpenList();
  p.Type("12");
  EXPECT_EQ(SelectedArea(), 12);
  p.Key("1");
  EXPECT_EQ(SelectedArea(), 1);
  p.Type("15");  // area 1, then no area 15: a beep, the selection stays
  EXPECT_EQ(SelectedArea(), 1);
  EXPECT_EQ(p.Beeps(), 1);
  p.Type("1x");  // not digits only: the start of a description, and none starts so
  EXPECT_EQ(SelectedArea(), 1);
  EXPECT_EQ(p.Beeps(), 2);
  p.Type("012");  // there is no area 0; leading zeros then name area 12
  EXPECT_EQ(SelectedArea(), 12);
  EXPECT_EQ(p.Beeps(), 3);
  p.Key("A-e");
  EXPECT_EQ(EditorBox(editor::kAreaNumber), " 12");
}

TEST_F(ListTyping, TextFindsTheFirstDescriptionAtOrAfterTheSelection) {
  WriteBoard(LetterAreas());
  auto& p = OpenList();
  p.Type("gam");
  EXPECT_EQ(SelectedArea(), 2);
  p.Type("GAMES N");  // without regard to case, blanks included
  EXPECT_EQ(SelectedArea(), 7);
  p.Type("gam");  // the selected line matches: it stays
  EXPECT_EQ(SelectedArea(), 7);
  p.Key("Down").Type("gam");  // from area 8 on, wrapping to the first Games line
  EXPECT_EQ(SelectedArea(), 2);
  EXPECT_EQ(p.Beeps(), 0);
  p.Type("gamz");  // the last character finds nothing: a beep, the selection stays
  EXPECT_EQ(SelectedArea(), 2);
  EXPECT_EQ(p.Beeps(), 1);
}

TEST_F(ListTyping, BackspaceShortensTheSearchText) {
  WriteBoard(LetterAreas());
  auto& p = OpenList();
  p.Keys({"g", "a", "x", "Backspace", "m", "e", "s", "Space", "n"});
  EXPECT_EQ(SelectedArea(), 7);
  EXPECT_EQ(p.Beeps(), 1) << "the x found nothing";
  // The shorter text is looked for again: area 12 does not stand for "1".
  p.Keys({"1", "2", "Backspace"});
  EXPECT_EQ(SelectedArea(), 1);
}

TEST_F(ListTyping, ARebuildKeepsTheFirstLineInViewAndSelectsNothing) {
  WriteBoard(NumberedAreas(300));
  auto& p = OpenList();
  p.Type("150");
  const int first = FirstShownArea();
  ASSERT_GT(first, 100);
  p.Key("A-r").Key("Enter");  // Yes
  EXPECT_TRUE(ShownLine(150).starts_with(" 150. Area 151 "));
  EXPECT_EQ(FirstShownArea(), first);
  EXPECT_EQ(SelectedArea(), 0);
  // The next arrow starts from the top of what is in view.
  p.Key("Down");
  EXPECT_EQ(SelectedArea(), first);
  p.Key("A-r").Key("Enter");
  EXPECT_EQ(FirstShownArea(), first);
  // With no line selected a command still acts on area 1, and the place stays in view: Alpha
  // sorts and rebuilds without scrolling back, Swap takes area 1 as the source.
  p.Key("A-a");
  EXPECT_EQ(FirstShownArea(), first);
  EXPECT_EQ(SelectedArea(), 0);
  p.Key("A-s");
  EXPECT_EQ(Cells(18, 8, 26), " 1. Area 1");
  EXPECT_EQ(FirstShownArea(), first);
}

TEST_F(ListTyping, ARebuildOfAShorterListClampsTheFirstLineInView) {
  WriteBoard(NumberedAreas(300));
  auto& p = OpenList();
  p.Key("End");
  const int first = FirstShownArea();
  p.Key("A-r").Key("Enter");
  EXPECT_EQ(FirstShownArea(), first - 1) << "the box stays full";
  EXPECT_TRUE(ShownLine(298).starts_with(" 298. Area 298 "));
  EXPECT_EQ(SelectedArea(), 0);
}

}  // namespace
}  // namespace windows::testing
