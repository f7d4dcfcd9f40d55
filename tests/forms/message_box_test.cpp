// SPDX-License-Identifier: MIT
// Message boxes through the test driver: the program runs on its own thread and each step
// returns once it waits for input again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/desktop.h"
#include "forms/testing/driver.h"

namespace {

using forms::MessageAnswer;
using forms::MessageButtons;
using forms::testing::Driver;

// A program that shows one message box on an empty desktop and returns the answer: 1 OK,
// 2 Yes, 3 No; 9 when the input ended first.
std::function<int(forms::Backend&)> BoxProgram(const std::string& text, MessageButtons buttons,
                                               const std::string& title) {
  return [=](forms::Backend& backend) {
    forms::Desktop desktop(backend);
    try {
      switch (forms::MessageBox(desktop, text, buttons, title)) {
        case MessageAnswer::kOk:
          return 1;
        case MessageAnswer::kYes:
          return 2;
        case MessageAnswer::kNo:
          return 3;
      }
    } catch (const forms::SessionEnded&) {
      return 9;
    }
    return 0;
  };
}

TEST(MessageBox, KeysThatAnswer) {
  const struct {
    MessageButtons buttons;
    std::vector<const char*> keys;
    int answer;  // 0: still waiting after the keys
  } cases[] = {
      {MessageButtons::kOk, {"Esc"}, 1},
      {MessageButtons::kOk, {"Enter"}, 1},
      {MessageButtons::kOk, {"Space"}, 1},
      {MessageButtons::kOk, {"A-o"}, 1},
      {MessageButtons::kOk, {"A-F4"}, 1},
      {MessageButtons::kYesNo, {"Enter"}, 2},
      {MessageButtons::kYesNo, {"Esc"}, 0},
      {MessageButtons::kYesNo, {"A-F4", "C-F4", "Esc"}, 0},
      {MessageButtons::kYesNo, {"Esc", "Tab", "Enter"}, 3},
      {MessageButtons::kYesNo, {"n"}, 3},
      {MessageButtons::kYesNo, {"A-y"}, 2},
      {MessageButtons::kYesNo, {"Tab", "S-Tab", "Space"}, 2},
      // The arrows move between the buttons, stopping at either end.
      {MessageButtons::kYesNo, {"Right", "Enter"}, 3},
      {MessageButtons::kYesNo, {"Down", "Space"}, 3},
      {MessageButtons::kYesNo, {"Right", "Right", "Enter"}, 3},
      {MessageButtons::kYesNo, {"Right", "Left", "Enter"}, 2},
      {MessageButtons::kYesNo, {"Left", "Up", "Enter"}, 2},
  };
  for (const auto& c : cases) {
    Driver p(BoxProgram("Question?", c.buttons, "Title"));
    for (const char* key : c.keys)
      p.Key(key);
    const std::string what =
        std::string(c.keys.front()) + " and " + std::to_string(c.keys.size() - 1) + " more";
    if (c.answer == 0) {
      EXPECT_FALSE(p.Finished()) << what;
      EXPECT_TRUE(p.Shows("Question?")) << what;
    } else {
      ASSERT_TRUE(p.Finished()) << what;
      EXPECT_EQ(p.ExitStatus(), c.answer) << what;
    }
  }
}

// F1 over a box names the arrows where they move between its buttons, and only there.
TEST(MessageBox, TheKeyHelpNamesTheArrowsOfAYesNoBox) {
  for (const auto& [buttons, named] :
       {std::pair{MessageButtons::kYesNo, true}, std::pair{MessageButtons::kOk, false}}) {
    Driver p(BoxProgram("Question?", buttons, "Title"));
    p.Key("F1");
    ASSERT_TRUE(p.Shows("this help"));
    EXPECT_EQ(p.Shows("Arrows on a button"), named) << p.Text();
  }
}

TEST(MessageBox, ClickOnAButtonAnswers) {
  Driver p(BoxProgram("Sure?", MessageButtons::kYesNo, ""));
  const auto no = p.Find("No");
  ASSERT_TRUE(no.has_value());
  p.Click(no->first, no->second);
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 3);
}

TEST(MessageBox, LinesSplitAtCarriageReturnsAreCentred) {
  Driver p(BoxProgram("Are you sure to want to SWAP \rfirst line with\rsecond line?",
                      MessageButtons::kYesNo, "Are You Really Sure?"));
  const char* lines[] = {"Are you sure to want to SWAP", "first line with", "second line?"};
  int row = -1;
  for (const char* line : lines) {
    const auto at = p.Find(line);
    ASSERT_TRUE(at.has_value()) << line;
    if (row >= 0) {
      EXPECT_EQ(at->first, row + 1) << line;
    }
    row = at->first;
    const int centre = 2 * at->second + static_cast<int>(std::string(line).size());
    EXPECT_LE(std::abs(centre - 80), 2) << line << " at column " << at->second;
  }
  const auto title = p.Find("Are You Really Sure?");
  ASSERT_TRUE(title.has_value());
  EXPECT_LT(title->first, p.Find("first line with")->first);
  EXPECT_TRUE(p.Shows("Yes"));
  EXPECT_FALSE(p.Shows("&"));
}

// The box is as wide as its longest line, up to the screen; a longer line is split at a blank.
TEST(MessageBox, LinesAreShownWholeUpToTheScreenAndSplitAtABlankBeyond) {
  const std::string widest = std::string(72, 'w') + " with";  // 77 characters
  const std::string longer = std::string(60, 'a') + " " + std::string(20, 'b') + " cc";
  Driver p(BoxProgram("Top\r" + widest + "\r" + longer, MessageButtons::kOk, ""));
  const auto at = p.Find(widest);
  ASSERT_TRUE(at.has_value()) << p.Text();
  EXPECT_EQ(at->second, 1) << "inside the border of a box as wide as the screen";
  const auto first = p.Find(std::string(60, 'a') + " " + std::string(17, 'b'));
  EXPECT_FALSE(first.has_value()) << "split at the last blank that fits, not cut at 78";
  const auto a_part = p.Find(std::string(60, 'a') + " ");
  const auto b_part = p.Find(std::string(20, 'b') + " cc");
  ASSERT_TRUE(a_part && b_part) << p.Text();
  EXPECT_EQ(b_part->first, a_part->first + 1);
  EXPECT_TRUE(p.Shows("Top"));
}

TEST(MessageBox, WithoutATitleTheTitleBarIsEmpty) {
  Driver p(BoxProgram("Plain", MessageButtons::kOk, ""));
  const auto text = p.Find("Plain");
  ASSERT_TRUE(text.has_value());
  // The title bar is the row above the blank row above the text.
  const int bar = text->first - 2;
  const auto menu = p.Find("[\u2261]");
  ASSERT_TRUE(menu.has_value());
  EXPECT_EQ(menu->first, bar);
  const std::string row = p.Row(bar, menu->second + 3, 20);
  EXPECT_EQ(row, std::string(20, ' '));
  EXPECT_EQ(p.At(bar, menu->second + 5).back, forms::Color::kBlue);
}

TEST(MessageBox, EndOfInputLeavesTheBox) {
  Driver p(BoxProgram("Waiting", MessageButtons::kYesNo, ""));
  p.EndInput();
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 9);
}

}  // namespace
