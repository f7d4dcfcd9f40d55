// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "demo.h"
#include "forms/controls.h"
#include "forms/testing/scripted_backend.h"

namespace {

class ListBoxTest : public demo::DemoTest {
 protected:
  forms::ListBox& List() { return window->GetListBox("LIST"); }
  void Fill(int count) {
    for (int i = 0; i < count; ++i)
      List().AddItem("line " + std::to_string(i));
  }
};

TEST_F(ListBoxTest, AppendRemoveFirstAndTheSelection) {
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(List().Text(), "");
  Fill(3);
  EXPECT_EQ(List().ListCount(), 3);
  EXPECT_EQ(List().ListIndex(), -1);
  List().SetListIndex(2);
  EXPECT_EQ(List().Text(), "line 2");
  List().RemoveFirst();  // the selection moves up with its line
  EXPECT_EQ(List().ListIndex(), 1);
  EXPECT_EQ(List().Text(), "line 2");
  EXPECT_EQ(List().Item(0), "line 1");
  List().SetListIndex(0);
  List().RemoveFirst();  // the selected line itself goes: nothing is selected
  EXPECT_EQ(List().ListIndex(), -1);
  List().SetListIndex(0);
  List().SetListIndex(-1);
  EXPECT_EQ(List().ListIndex(), -1);
  List().RemoveFirst();
  EXPECT_EQ(List().ListCount(), 0);
}

TEST_F(ListBoxTest, OutOfRangeIsAFailure) {
  Fill(2);
  EXPECT_THROW(List().SetListIndex(2), std::out_of_range);
  EXPECT_THROW(List().SetListIndex(-2), std::out_of_range);
  EXPECT_THROW(List().Item(5), std::out_of_range);
  List().RemoveFirst();
  List().RemoveFirst();
  EXPECT_THROW(List().RemoveFirst(), std::out_of_range);
}

// 30 lines, 6 in view.
TEST_F(ListBoxTest, NavigationKeys) {
  const struct {
    int from;
    const char* key;
    int to;
  } cases[] = {
      {-1, "Down", 0},  {-1, "Home", 0}, {-1, "End", 29}, {-1, "Up", 0},    {-1, "PgUp", 0},
      {-1, "PgDn", 5},  {0, "Up", 0},    {3, "Down", 4},  {29, "Down", 29}, {10, "PgDn", 16},
      {27, "PgDn", 29}, {10, "PgUp", 4}, {2, "PgUp", 0},  {12, "Home", 0},  {12, "End", 29},
  };
  Fill(30);
  for (const auto& c : cases) {
    List().SetTopIndex(0);
    List().SetListIndex(c.from);
    backend.PushKey(c.key);
    Play();
    EXPECT_EQ(List().ListIndex(), c.to) << c.key << " from " << c.from;
  }
}

// With nothing selected the keys start from the first line in view.
TEST_F(ListBoxTest, NavigationWithoutASelectionStartsAtTheTopOfTheView) {
  const struct {
    const char* key;
    int to;
  } cases[] = {{"Down", 20}, {"Up", 20}, {"PgUp", 20}, {"PgDn", 25}, {"Home", 0}, {"End", 29}};
  Fill(30);
  for (const auto& c : cases) {
    List().SetListIndex(-1);
    List().SetTopIndex(20);
    backend.PushKey(c.key);
    Play();
    EXPECT_EQ(List().ListIndex(), c.to) << c.key;
  }
}

TEST_F(ListBoxTest, SettingTheFirstLineInViewKeepsTheBoxFull) {
  Fill(30);
  List().SetListIndex(3);
  List().SetTopIndex(10);
  EXPECT_EQ(List().TopIndex(), 10);
  EXPECT_EQ(List().ListIndex(), 3) << "the selection may stay out of view";
  List().SetTopIndex(40);
  EXPECT_EQ(List().TopIndex(), 24);
  List().SetTopIndex(-5);
  EXPECT_EQ(List().TopIndex(), 0);
}

TEST_F(ListBoxTest, KeysOnAnEmptyListSelectNothing) {
  for (const char* key : {"Down", "Up", "Home", "End", "PgDn"})
    backend.PushKey(key);
  Play();
  EXPECT_EQ(List().ListIndex(), -1);
}

// Down on the last line in view scrolls the view by one line, the selection drawn on the
// bottom row; Up on the first line in view likewise upwards.
TEST_F(ListBoxTest, AnArrowAtTheEdgeOfTheViewScrollsItByOneLine) {
  Fill(30);
  List().SetTopIndex(0);
  List().SetListIndex(5);
  backend.PushKey("Down");
  Play();
  EXPECT_EQ(List().ListIndex(), 6);
  EXPECT_EQ(List().TopIndex(), 1);
  EXPECT_EQ(Cells(5, 8, 7), "line 1 ");
  EXPECT_EQ(Cells(10, 8, 7), "line 6 ");
  EXPECT_EQ(backend.LastScreen().At(10, 8).back, forms::Color::kYellow) << "shown selected";
  List().SetTopIndex(10);
  List().SetListIndex(10);
  backend.PushKey("Up");
  Play();
  EXPECT_EQ(List().ListIndex(), 9);
  EXPECT_EQ(List().TopIndex(), 9);
  EXPECT_EQ(Cells(5, 8, 7), "line 9 ");
}

TEST_F(ListBoxTest, ScrollsToKeepTheSelectionInViewAndDrawsOnlyThoseRows) {
  Fill(30);
  backend.PushKey("End");
  Play();
  EXPECT_EQ(List().TopIndex(), 24);
  EXPECT_EQ(Cells(5, 8, 7), "line 24");
  EXPECT_EQ(Cells(10, 8, 7), "line 29");
  // The selected line stands out in the list's text colour.
  EXPECT_EQ(backend.LastScreen().At(10, 8).back, forms::Color::kYellow);
  EXPECT_EQ(backend.LastScreen().At(9, 8).back, forms::Color::kCyan);
  backend.PushKey("Home");
  Play();
  EXPECT_EQ(List().TopIndex(), 0);
  EXPECT_EQ(Cells(5, 8, 7), "line 0 ");
}

TEST_F(ListBoxTest, RemovingTheFirstLineShiftsTheView) {
  Fill(30);
  List().SetListIndex(20);
  ASSERT_EQ(List().TopIndex(), 15);
  List().RemoveFirst();
  Play();
  EXPECT_EQ(List().TopIndex(), 14);
  EXPECT_EQ(Cells(5, 8, 7), "line 15");
}

TEST_F(ListBoxTest, ClickSelectsDoubleClickReportsWheelScrolls) {
  Fill(30);
  backend.PushClick(7, 10);  // the third visible line
  Play();
  EXPECT_EQ(List().ListIndex(), 2);
  EXPECT_TRUE(log.size() == 1 && log[0] == "load") << "a single click runs no procedure";

  forms::InputEvent wheel;
  wheel.type = forms::InputEvent::Type::kMouse;
  wheel.mouse = forms::MouseEvent{forms::MouseAction::kWheelDown, 6, 10, 1};
  backend.Push(wheel);
  Play();
  EXPECT_EQ(List().TopIndex(), 3);
  EXPECT_EQ(List().ListIndex(), 2) << "the wheel moves the view, not the selection";

  forms::InputEvent press;
  press.type = forms::InputEvent::Type::kMouse;
  press.mouse = forms::MouseEvent{forms::MouseAction::kPress, 6, 10, 1};
  press.time = std::chrono::milliseconds{5000};
  backend.Push(press);
  press.time += std::chrono::milliseconds{200};
  backend.Push(press);
  Play();
  EXPECT_EQ(List().ListIndex(), 4);
  EXPECT_EQ(log.back(), "LIST dblclick");
}

// Two presses on the same line within the interval, whatever their columns.
TEST_F(ListBoxTest, ADoubleClickIsTwoQuickPressesOnTheSameLine) {
  const struct {
    int second_row;
    int second_col;
    int after_ms;
    bool twice;
  } cases[] = {
      {6, 10, 200, true},  {6, 11, 100, true},   // one column of jitter
      {6, 30, 100, true},  {7, 10, 100, false},  // another line
      {6, 10, 900, false},                       // too slow
  };
  Fill(30);
  std::chrono::milliseconds time{1000};
  for (const auto& c : cases) {
    forms::InputEvent press;
    press.type = forms::InputEvent::Type::kMouse;
    press.mouse = forms::MouseEvent{forms::MouseAction::kPress, 6, 10, 1};
    time += std::chrono::milliseconds{5000};
    press.time = time;
    backend.Push(press);
    press.mouse.row = c.second_row;
    press.mouse.col = c.second_col;
    press.time += std::chrono::milliseconds{c.after_ms};
    backend.Push(press);
    log.clear();
    Play();
    EXPECT_EQ(!log.empty() && log.back() == "LIST dblclick", c.twice)
        << c.second_row << "," << c.second_col << " after " << c.after_ms;
  }
}

// A line is the whole width inside the border, up to the scroll bar on the right border: the
// last column of two lines is two lines, for the selection and for a double click alike.
TEST_F(ListBoxTest, ALineIsTheWholeWidthInsideTheBorder) {
  Fill(30);
  Play();
  ASSERT_EQ(Cells(5, 36, 1), "\u2191") << "the scroll bar stands on the right border";
  const struct {
    int second_row;
    bool twice;
  } cases[] = {{7, false}, {6, true}};
  std::chrono::milliseconds time{1000};
  for (const auto& c : cases) {
    forms::InputEvent press;
    press.type = forms::InputEvent::Type::kMouse;
    press.mouse = forms::MouseEvent{forms::MouseAction::kPress, 6, 35, 1};
    time += std::chrono::milliseconds{5000};
    press.time = time;
    backend.Push(press);
    press.mouse.row = c.second_row;
    press.time += std::chrono::milliseconds{100};
    backend.Push(press);
    log.clear();
    Play();
    EXPECT_EQ(List().ListIndex(), c.second_row - 5);
    EXPECT_EQ(!log.empty() && log.back() == "LIST dblclick", c.twice) << c.second_row;
  }
  backend.PushClick(8, 36);  // the scroll bar's track below the thumb: a page down, no line
  Play();
  EXPECT_EQ(List().TopIndex(), 6);
  EXPECT_EQ(List().ListIndex(), 1);
}

class ListSearchTest : public ListBoxTest {
 protected:
  ListSearchTest() {
    for (const char* line : {"  Alpha", "beta", "Gamma", "gamut", "delta"})
      List().AddItem(line);
  }
  // Keys typed this many milliseconds apart, starting a while after the last ones.
  void TypeApart(const std::vector<const char*>& keys, int apart_ms = 100) {
    for (const char* name : keys) {
      forms::InputEvent event;
      event.key = *forms::testing::ParseKey(name);
      clock_ += std::chrono::milliseconds{apart_ms};
      event.time = clock_;
      backend.Push(event);
    }
    clock_ += std::chrono::milliseconds{5000};
    Play();
  }
  std::chrono::milliseconds clock_{10000};
};

TEST_F(ListSearchTest, TypedTextSelectsTheFirstMatchingLineAtOrAfterTheSelection) {
  const struct {
    int from;
    std::vector<const char*> keys;
    int to;
    int beeps;
  } cases[] = {
      {-1, {"g"}, 2, 0},                 // from the first line when none is selected
      {-1, {"G", "A", "M", "U"}, 3, 0},  // without regard to case
      {2, {"g"}, 2, 0},                  // the selected line itself
      {4, {"g"}, 2, 0},                  // wrapping
      {-1, {"a", "l"}, 0, 0},            // after the leading blanks
      {1, {"z"}, 1, 1},                  // no match: a beep, the selection stays
      {-1, {"g", "x", "Backspace", "a", "m", "u"}, 3, 1},  // Backspace takes the x back
      {-1, {"d", "Space"}, 4, 1},                          // "d " matches nothing
  };
  for (const auto& c : cases) {
    List().SetListIndex(c.from);
    const int beeps = backend.Beeps();
    TypeApart(c.keys);
    EXPECT_EQ(List().ListIndex(), c.to) << c.keys.size() << " keys from " << c.from;
    EXPECT_EQ(backend.Beeps() - beeps, c.beeps) << c.keys.size() << " keys from " << c.from;
  }
  EXPECT_EQ(log, (demo::Log{"load"})) << "typing in a list runs no procedure";
}

TEST_F(ListSearchTest, APauseStartsANewSearchText) {
  TypeApart({"g", "a"}, 1000);  // one second apart: still one text
  EXPECT_EQ(List().ListIndex(), 2);
  TypeApart({"g", "d"}, 1001);  // a moment longer: "d" alone
  EXPECT_EQ(List().ListIndex(), 4);
  TypeApart({"g", "Down", "a"});  // another key ends the text too
  EXPECT_EQ(List().ListIndex(), 0);
}

// Whatever comes between two search keys and is not one (an Alt key, a paste, a click, a focus
// change) starts a new search text, however quickly the next key follows.
TEST_F(ListSearchTest, AnyOtherInputBetweenStartsANewSearchText) {
  forms::InputEvent alt_key;
  alt_key.key = *forms::testing::ParseKey("A-q");
  forms::InputEvent paste;
  paste.type = forms::InputEvent::Type::kPaste;
  paste.text = U"x";
  forms::InputEvent click;
  click.type = forms::InputEvent::Type::kMouse;
  click.mouse = forms::MouseEvent{forms::MouseAction::kPress, 17, 8, 1};  // on the label
  for (const forms::InputEvent& between : {alt_key, paste, click}) {
    List().SetListIndex(-1);
    TypeApart({"g"});
    ASSERT_EQ(List().ListIndex(), 2);
    backend.Push(between);
    TypeApart({"a"});
    EXPECT_EQ(List().ListIndex(), 0) << "\"a\" alone, not \"ga\"";
  }
  window->SetFocus(window->GetListBox("LIST"));
  TypeApart({"g", "Tab", "S-Tab", "a"});
  EXPECT_EQ(List().ListIndex(), 0) << "a focus change";
}

TEST_F(ListSearchTest, AListCanSupplyItsOwnMatchRule) {
  std::vector<std::string> asked;
  List().SetMatchRule([&](std::string_view line, std::string_view typed) {
    asked.emplace_back(typed);
    return line.ends_with(typed);
  });
  TypeApart({"t", "a"});
  EXPECT_EQ(List().ListIndex(), 4) << "delta ends in ta";
  EXPECT_EQ(asked.front(), "t");
  EXPECT_EQ(asked.back(), "ta");
}

TEST_F(ListBoxTest, HoldsTheLargestList) {
  Fill(32767);
  List().SetListIndex(32766);
  backend.PushKey("Up");
  Play();
  EXPECT_EQ(List().Text(), "line 32765");
  for (int i = 0; i < 32767; ++i)
    List().RemoveFirst();
  EXPECT_EQ(List().ListCount(), 0);
  EXPECT_EQ(List().ListIndex(), -1);
}

}  // namespace
