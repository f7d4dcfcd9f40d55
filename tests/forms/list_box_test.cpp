#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "demo.h"
#include "forms/controls.h"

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
    List().SetListIndex(c.from);
    backend.PushKey(c.key);
    Play();
    EXPECT_EQ(List().ListIndex(), c.to) << c.key << " from " << c.from;
  }
}

TEST_F(ListBoxTest, KeysOnAnEmptyListSelectNothing) {
  for (const char* key : {"Down", "Up", "Home", "End", "PgDn"})
    backend.PushKey(key);
  Play();
  EXPECT_EQ(List().ListIndex(), -1);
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

TEST_F(ListBoxTest, SlowSecondPressOrAnotherCellIsNoDoubleClick) {
  Fill(30);
  forms::InputEvent press;
  press.type = forms::InputEvent::Type::kMouse;
  press.mouse = forms::MouseEvent{forms::MouseAction::kPress, 6, 10, 1};
  press.time = std::chrono::milliseconds{1000};
  backend.Push(press);
  press.time += std::chrono::milliseconds{900};
  backend.Push(press);
  press.mouse.col = 11;
  press.time += std::chrono::milliseconds{100};
  backend.Push(press);
  Play();
  EXPECT_EQ(log.back(), "load");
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
