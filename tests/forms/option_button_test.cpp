// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "demo.h"
#include "forms/controls.h"

namespace {

// Exercises a pair of option buttons on the demo window, where selecting one clears the other by
// call, arrow, click or access letter. Input is queued on the backend and handled by Play, so
// assertions follow it. Cases rely on index 1 being selected at the start.
class OptionTest : public demo::DemoTest {
 protected:
  forms::OptionButton& Option(int i) { return window->GetOption("OPT", i); }
  bool Yes() { return Option(0).Value(); }
  bool No() { return Option(1).Value(); }
};

TEST_F(OptionTest, SelectingOneClearsTheOther) {
  EXPECT_FALSE(Yes());
  EXPECT_TRUE(No());
  Option(0).Select();
  EXPECT_TRUE(Yes());
  EXPECT_FALSE(No());
  // Selecting the selected button again must leave it on, not toggle it.
  Option(0).Select();
  EXPECT_TRUE(Yes());
  EXPECT_FALSE(No());
  Option(1).Select();
  EXPECT_FALSE(Yes());
  EXPECT_TRUE(No());
}

TEST_F(OptionTest, ArrowsMoveWithinThePair) {
  window->SetFocus(Option(1));
  // From No, Up goes to Yes, Down back, Left to Yes and Right back, so in this order each arrow
  // has a neighbour to move to.
  for (const char* key : {"Up", "Down", "Left", "Right"}) {
    const bool yes_before = Yes();
    backend.PushKey(key);
    Play();
    EXPECT_NE(Yes(), yes_before) << key;
    EXPECT_NE(Yes(), No()) << key;
    EXPECT_EQ(window->Focused(), Yes() ? &Option(0) : &Option(1)) << key;
  }
}

TEST_F(OptionTest, ClickSelectsAndShowsTheBullet) {
  backend.PushClick(7, 41);
  Play();
  EXPECT_TRUE(Yes());
  EXPECT_FALSE(No());
  EXPECT_EQ(window->Focused(), &Option(0));
  EXPECT_EQ(Cells(7, 40, 15), "(\u2022) Yes  ( ) No");
  EXPECT_EQ(log.back(), "OPT(0) click");
}

TEST_F(OptionTest, TabEntersThePairAtItsSelectedButton) {
  window->SetFocus(window->GetTextBox("NAME"));
  backend.PushKey("Tab");
  Play();
  EXPECT_EQ(window->Focused(), &Option(1));
  backend.PushKey("Tab");
  Play();
  EXPECT_EQ(window->Focused(), &window->GetButton("CMD", 0)) << "one stop for the pair";
  // The selection changes while the focus is outside the pair, so Shift+Tab has to enter at the
  // new choice, not at the button focused last.
  Option(0).Select();
  backend.PushKey("S-Tab");
  Play();
  EXPECT_EQ(window->Focused(), &Option(0));
}

TEST_F(OptionTest, AccessLetterSelects) {
  backend.PushKey("A-y");
  Play();
  EXPECT_TRUE(Yes());
  EXPECT_EQ(window->Focused(), &Option(0));
}

}  // namespace
