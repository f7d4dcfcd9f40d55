// SPDX-License-Identifier: MIT
// The toolkit's demo window (tools/formsdemo.cpp) on the terminal backend, in a real terminal
// emulator: keys and clicks reach the controls, the screen shows the window's glyphs and
// colours, and the terminal is handed back at the end.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/pty/pty_session.h"

namespace {

using pty::Named;

// Terminal colour indexes of palette colours: the terminal numbers red 1 and blue 4.
constexpr int kAnsiBlue = 4;
constexpr int kAnsiCyan = 6;
constexpr int kAnsiLightGrey = 7;
constexpr int kAnsiLightRed = 9;

class FormsDemoTest : public ::testing::Test {
 protected:
  static pty::Options Demo() {
    pty::Options options;
    options.program = pty::BinaryPath("formsdemo");
    return options;
  }

  void SetUp() override {
    ASSERT_TRUE(s.WaitUntil([&] { return WholeWindowShown(); })) << s.Text();
  }

  // The screen arrives top to bottom, possibly in several reads: the label and the window's
  // bottom-right corner are the last of it.
  bool WholeWindowShown() const { return s.Shows("ready") && s.At(21, 64).text == "╝"; }

  // Where a text is shown; fails the test when it is not.
  std::pair<int, int> Place(std::string_view text) {
    const auto place = s.Find(text);
    EXPECT_TRUE(place.has_value()) << "not shown: " << text << "\n" << s.Text();
    return place.value_or(std::pair{0, 0});
  }

  void ExpectHandedBack() {
    EXPECT_FALSE(s.AltScreen());
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.MouseReporting());
    EXPECT_FALSE(s.Shows("Forms demo"));
  }

  pty::Session s{Demo()};
};

TEST_F(FormsDemoTest, WindowIsDrawnInCodePageGlyphsAndPaletteColours) {
  EXPECT_EQ(Place("Forms demo").first, 2);
  // The window's bottom border, the last row it has, is on row 21.
  EXPECT_EQ(s.At(21, 5).text, "╚");
  EXPECT_EQ(s.At(21, 64).text, "╝");
  EXPECT_EQ(s.At(12, 5).text, "║");
  const pty::Cell body = s.At(3, 20);
  EXPECT_EQ(body.back, kAnsiCyan);
  const auto [label_row, label_col] = Place("ready");
  const pty::Cell label = s.At(label_row, label_col);
  EXPECT_EQ(label.fore, kAnsiLightRed);
  EXPECT_EQ(label.back, kAnsiCyan);
  const pty::Cell desk = s.At(0, 0);
  EXPECT_EQ(desk.text, "░");
  EXPECT_EQ(desk.fore, kAnsiLightGrey);
  EXPECT_EQ(desk.back, kAnsiBlue);
}

TEST_F(FormsDemoTest, AltLetterPressesTheButton) {
  s.Alt('s');
  ASSERT_TRUE(s.WaitFor("show: nothing")) << s.Text();
}

TEST_F(FormsDemoTest, ArrowsMoveTheListSelection) {
  s.Key(Named::kDown).Key(Named::kDown).Key(Named::kDown).Key(Named::kUp);
  s.Alt('s');
  ASSERT_TRUE(s.WaitFor("show: Banana")) << s.Text();
  // The selected line stands out from the others.
  const auto [row, col] = Place("Banana");
  const pty::Cell selected = s.At(row, col);
  const pty::Cell other = s.At(Place("Cherry").first, col);
  EXPECT_NE(std::pair(selected.fore, selected.back), std::pair(other.fore, other.back));
}

TEST_F(FormsDemoTest, MessageBoxAnswersEsc) {
  s.Key(Named::kDown).Alt('e');
  ASSERT_TRUE(s.WaitFor("Name: typed text")) << s.Text();
  EXPECT_TRUE(s.Shows("Selected: Apple"));
  EXPECT_TRUE(s.Shows("Message"));
  s.Send("\033");
  ASSERT_TRUE(s.WaitFor("message closed")) << s.Text();
  EXPECT_FALSE(s.Shows("Selected: Apple"));
}

TEST_F(FormsDemoTest, ClickSelectsALineAndPressesAButton) {
  const auto [row, col] = Place("Cherry");
  s.Click(row, col + 1);
  const auto [show_row, show_col] = Place("Show");
  s.Click(show_row, show_col + 1);
  ASSERT_TRUE(s.WaitFor("show: Cherry")) << s.Text();
}

TEST_F(FormsDemoTest, DoubleClickOnALineIsReported) {
  const auto [row, col] = Place("Damson");
  s.DoubleClick(row, col + 2);
  ASSERT_TRUE(s.WaitFor("double click: Damson")) << s.Text();
}

TEST_F(FormsDemoTest, ClickSelectsTheOtherOption) {
  const auto [row, col] = Place("( ) Large");
  s.Click(row, col + 1);
  ASSERT_TRUE(s.WaitFor("option: large")) << s.Text();
  EXPECT_TRUE(s.Shows("( ) Small"));
  EXPECT_TRUE(s.Shows("(•) Large"));
}

TEST_F(FormsDemoTest, SmallTerminalShowsANoticeUntilEnlarged) {
  s.Resize(23, 79);
  ASSERT_TRUE(s.WaitFor("The terminal is 79 x 23.")) << s.Text();
  EXPECT_FALSE(s.Shows("Forms demo"));
  s.Resize(24, 80);
  ASSERT_TRUE(s.WaitUntil([&] { return WholeWindowShown(); })) << s.Text();
  EXPECT_FALSE(s.Shows("The terminal is"));
  EXPECT_TRUE(s.Shows("Forms demo"));
  EXPECT_EQ(s.At(21, 5).text, "╚");
}

TEST_F(FormsDemoTest, ExitButtonEndsAndHandsTheTerminalBack) {
  s.Alt('x');
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  ExpectHandedBack();
}

TEST_F(FormsDemoTest, AltF4ClosesTheLastWindowAndEnds) {
  s.Key(Named::kF4, pty::kAlt);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  ExpectHandedBack();
}

TEST_F(FormsDemoTest, TerminationRequestEndsAsCloseWould) {
  kill(s.Pid(), SIGTERM);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  ExpectHandedBack();
}

}  // namespace
