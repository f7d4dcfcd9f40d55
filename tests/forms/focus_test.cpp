// SPDX-License-Identifier: MIT
// Focus, tab order and the three phases of a key: the focused control, the access letters,
// the window's own keys.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "demo.h"
#include "forms/controls.h"

namespace {

class FocusTest : public demo::DemoTest {
 protected:
  std::string FocusName() {
    const forms::Control* c = window->Focused();
    if (c == nullptr) return "none";
    return c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")";
  }
  std::string Keys(const std::vector<const char*>& keys) {
    for (const char* key : keys)
      backend.PushKey(key);
    Play();
    return FocusName();
  }
};

TEST_F(FocusTest, FirstInTabOrderHasTheFocus) {
  EXPECT_EQ(FocusName(), "LIST");
}

TEST_F(FocusTest, TabFollowsTheTabOrderBothWays) {
  const char* forward[] = {"NAME", "OPT(1)", "CMD(0)", "CMD(1)", "CMD(2)", "LIST"};
  for (const char* expected : forward)
    EXPECT_EQ(Keys({"Tab"}), expected);
  const char* backward[] = {"CMD(2)", "CMD(1)", "CMD(0)", "OPT(1)", "NAME", "LIST"};
  for (const char* expected : backward)
    EXPECT_EQ(Keys({"S-Tab"}), expected);
}

TEST_F(FocusTest, TabOrderFollowsTheTabIndexesNotTheLayoutOrder) {
  forms::FormDefinition d;
  d.window.name = "Order";
  d.window.rect = forms::Rect{0, 0, 12, 50};
  d.controls.push_back(demo::Button("B", 0, 1, 1, 2, "One"));
  d.controls.push_back(demo::Button("B", 1, 1, 14, 0, "Two"));
  d.controls.push_back(demo::Button("B", 2, 1, 27, 1, "Three"));
  desktop.Define(d);
  forms::Window& w = desktop.Form("Order");
  desktop.Show(w);
  EXPECT_EQ(w.Focused(), &w.GetButton("B", 1));
  backend.PushKey("Tab");
  Play();
  EXPECT_EQ(w.Focused(), &w.GetButton("B", 2));
}

TEST_F(FocusTest, FocusedButtonIsDoubleLined) {
  Keys({"Tab", "Tab", "Tab"});
  ASSERT_EQ(FocusName(), "CMD(0)");
  EXPECT_EQ(Cells(13, 7, 12),
            "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2557");
  EXPECT_EQ(Cells(14, 7, 12), "\u2551   Add    \u2551");
  EXPECT_EQ(Cells(13, 20, 12),
            "\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510");
  EXPECT_EQ(Cells(14, 20, 12), "\u2502   Exit   \u2502") << "the & is not shown";
}

// Which key presses which button, by the control that has the focus.
TEST_F(FocusTest, AccessLettersInThreePhases) {
  const struct {
    const char* focus;  // "LIST", "NAME" or "CMD"
    const char* key;
    const char* pressed;  // the log line, or "" for none
  } cases[] = {
      {"LIST", "A-x", "CMD(1) click"},  // Alt+letter always
      {"NAME", "A-x", "CMD(1) click"},
      {"CMD", "A-x", "CMD(1) click"},
      {"LIST", "x", ""},             // a list searches its lines instead
      {"CMD", "X", "CMD(1) click"},  // a button takes no letters; either case
      {"NAME", "x", ""},             // a text box does: the letter is typed
      {"CMD", "q", ""},              // no such access letter
      {"LIST", "A-q", ""},
      {"LIST", "C-x", ""},  // Ctrl+letter is no access letter
  };
  for (const auto& c : cases) {
    const std::string focus = c.focus;
    if (focus == "LIST") window->SetFocus(window->GetListBox("LIST"));
    if (focus == "NAME") window->SetFocus(window->GetTextBox("NAME"));
    if (focus == "CMD") window->SetFocus(window->GetButton("CMD", 0));
    window->GetTextBox("NAME").SetText("");
    log.clear();
    Keys({c.key});
    EXPECT_EQ(log.empty() ? "" : log.back(), std::string(c.pressed)) << c.key << " on " << focus;
    if (focus == "NAME" && std::string(c.key) == "x") {
      EXPECT_EQ(window->GetTextBox("NAME").Text(), "x");
    }
  }
}

TEST_F(FocusTest, AWindowShownAgainStartsOnItsFirstTabStop) {
  EXPECT_EQ(Keys({"Tab", "Tab", "Tab"}), "CMD(0)");
  desktop.Hide(*window);
  desktop.Show(*window);
  EXPECT_EQ(Keys({}), "LIST");
  // Where the program puts the focus while the window is hidden, it stays.
  desktop.Hide(*window);
  window->SetFocus(window->GetButton("CMD", 1));
  desktop.Show(*window);
  EXPECT_EQ(Keys({}), "CMD(1)");
}

// With or without Alt, a button's access letter presses it and leaves the focus where it was;
// a plain letter is one only where a button (put there by Tab) or an option holds the focus.
TEST_F(FocusTest, AccessLetterPressesAButtonAndLeavesTheFocus) {
  EXPECT_EQ(Keys({"A-a"}), "LIST");
  EXPECT_EQ(log.back(), "CMD(0) click");
  window->SetFocus(window->GetTextBox("NAME"));
  EXPECT_EQ(Keys({"A-x"}), "NAME");
  EXPECT_EQ(log.back(), "CMD(1) click");
  log.clear();
  EXPECT_EQ(Keys({"Tab", "Tab", "Tab", "a"}), "CMD(1)");
  EXPECT_EQ(log.back(), "CMD(0) click");
  window->SetFocus(window->GetOption("OPT", 1));
  EXPECT_EQ(Keys({"m"}), "OPT(1)");
  EXPECT_EQ(log.back(), "CMD(2) click");
}

TEST_F(FocusTest, EnterOrSpacePressesTheFocusedButton) {
  window->SetFocus(window->GetButton("CMD", 2));
  Keys({"Enter", "Space"});
  EXPECT_EQ(log, (demo::Log{"load", "CMD(2) click", "CMD(2) click"}));
}

TEST_F(FocusTest, TheFocusedControlComesFirst) {
  // Space is the text box's own; in the pair it selects; on a button it presses.
  window->SetFocus(window->GetTextBox("NAME"));
  Keys({"Space", "A-m"});
  EXPECT_EQ(window->GetTextBox("NAME").Text(), " ");
  EXPECT_EQ(log.back(), "CMD(2) click");
}

TEST_F(FocusTest, ClickGivesTheFocusButNotToALabelOrFrame) {
  backend.PushClick(4, 40);
  EXPECT_EQ(Keys({}), "NAME");
  backend.PushClick(17, 8);   // the label
  backend.PushClick(6, 39);   // the frame's border
  backend.PushClick(20, 50);  // empty client area
  EXPECT_EQ(Keys({}), "NAME");
  EXPECT_EQ(log, (demo::Log{"load"}));
}

// CMD(1) "Exit" stands at rows 13-15, columns 20-31; its caption on row 14.
TEST_F(FocusTest, AButtonIsPressedWhenTheMouseIsReleasedOverIt) {
  using forms::MouseAction;
  const struct {
    const char* what;
    std::vector<std::tuple<MouseAction, int, int>> events;
    bool pressed;
  } cases[] = {
      {"press, release on another cell of it",
       {{MouseAction::kPress, 14, 25}, {MouseAction::kRelease, 13, 21}},
       true},
      {"press, release off it",
       {{MouseAction::kPress, 14, 25}, {MouseAction::kRelease, 14, 40}},
       false},
      {"press elsewhere, release on it",
       {{MouseAction::kPress, 17, 8}, {MouseAction::kRelease, 14, 25}},
       false},
      {"release alone", {{MouseAction::kRelease, 14, 25}}, false},
  };
  for (const auto& c : cases) {
    log.clear();
    for (const auto& [action, row, col] : c.events) {
      forms::InputEvent event;
      event.type = forms::InputEvent::Type::kMouse;
      event.mouse = forms::MouseEvent{action, row, col, 1};
      backend.Push(event);
    }
    Play();
    EXPECT_EQ(log == demo::Log{"CMD(1) click"}, c.pressed) << c.what;
  }
}

TEST_F(FocusTest, AButtonShowsPressedWhileTheMouseHoldsItDown) {
  using forms::MouseAction;
  const auto push = [this](MouseAction action, int row, int col) {
    forms::InputEvent event;
    event.type = forms::InputEvent::Type::kMouse;
    event.mouse = forms::MouseEvent{action, row, col, 1};
    backend.Push(event);
    Play();
    return backend.LastScreen().At(14, 21).back;
  };
  Play();
  const forms::Color up = backend.LastScreen().At(14, 21).back;
  ASSERT_EQ(up, forms::Color::kCyan);
  EXPECT_NE(push(MouseAction::kPress, 14, 25), up);
  EXPECT_TRUE(log == demo::Log{"load"}) << "not pressed yet";
  EXPECT_EQ(push(MouseAction::kRelease, 15, 30), up);
  EXPECT_EQ(log.back(), "CMD(1) click");
  // A release that never came is given up at the next press, on the label below.
  EXPECT_NE(push(MouseAction::kPress, 14, 25), up);
  EXPECT_EQ(push(MouseAction::kPress, 17, 8), up);
}

// The release comes while another window takes the input: the button lets go, unpressed.
TEST_F(FocusTest, AButtonHeldWhileAnotherWindowComesUpIsLetGoWithoutActing) {
  forms::InputEvent event;
  event.type = forms::InputEvent::Type::kMouse;
  event.mouse = forms::MouseEvent{forms::MouseAction::kPress, 14, 25, 1};
  backend.Push(event);
  Play();
  desktop.Define(demo::ButtonForm("Other", forms::Rect{0, 50, 7, 20}, [](int) {}));
  forms::Window& other = desktop.Form("Other");
  desktop.Show(other);
  event.mouse.action = forms::MouseAction::kRelease;
  backend.Push(event);
  Play();
  desktop.Hide(other);
  Play();
  EXPECT_EQ(backend.LastScreen().At(14, 21).back, forms::Color::kCyan) << "not shown pressed";
  EXPECT_EQ(log, (demo::Log{"load"}));
}

// A command button takes the focus only by Tab: a click or its access letter presses it and
// the keyboard stays where the operator works.
TEST_F(FocusTest, ClickPressesAButtonAndLeavesTheFocus) {
  backend.PushClick(14, 25);
  EXPECT_EQ(Keys({}), "LIST");
  EXPECT_EQ(log.back(), "CMD(1) click");
  window->SetFocus(window->GetTextBox("NAME"));
  backend.PushClick(14, 25);
  EXPECT_EQ(Keys({}), "NAME");
}

}  // namespace

// The terminal's cursor stands on the focused control, for screen readers: on the first
// character of the selected list line, the access letter of a button, the selected option's
// dot; it is shown only where there is a caret (the text box and the option).
TEST_F(FocusTest, TheCursorStandsOnTheFocusedControl) {
  forms::ListBox& list = window->GetListBox("LIST");
  for (int i = 0; i < 12; ++i)
    list.AddItem("line " + std::to_string(i));
  const struct {
    std::vector<const char*> keys;
    const char* focus;
    forms::Caret cursor;
  } cases[] = {
      {{}, "LIST", {5, 8, false}},  // nothing selected: the first line
      {{"Down", "Down", "Down"}, "LIST", {7, 8, false}},
      {{"End"}, "LIST", {10, 8, false}},  // scrolled: the last line in view
      {{"Tab"}, "NAME", {4, 39, true}},
      {{"Tab"}, "OPT(1)", {7, 50, true}},
      {{"Tab"}, "CMD(0)", {14, 11, false}},  // "&Add": the A
      {{"Tab"}, "CMD(1)", {14, 25, false}},  // "E&xit": the x
      {{"Tab"}, "CMD(2)", {14, 36, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.keys), c.focus);
    const forms::Caret cursor = backend.LastScreen().caret;
    EXPECT_EQ(cursor.row, c.cursor.row) << c.focus;
    EXPECT_EQ(cursor.col, c.cursor.col) << c.focus;
    EXPECT_EQ(cursor.visible, c.cursor.visible) << c.focus;
  }
}
