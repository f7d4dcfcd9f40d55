// SPDX-License-Identifier: MIT
// The terminal backend in a real terminal emulator, through backend_probe: what reaches the
// program as events, what the terminal shows, and the terminal handed back on every way out.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pty/pty_session.h"

namespace {

using pty::Named;

constexpr int kLogTop = 5;
constexpr int kLogRows = 16;

// The probe's screen has arrived whole (curses sends it top to bottom, row 23 last).
bool WholeScreen(const pty::Session& s) {
  return s.Shows("end of probe screen");
}

pty::Options Probe(int rows = 24, int cols = 80) {
  pty::Options options;
  options.program = BACKEND_PROBE;
  options.rows = rows;
  options.cols = cols;
  return options;
}

// The probe's event log: "NNN description;" one line an event, the newest at the bottom. On a
// terminal larger than the screen the screen, and so the log, stands at (top, left).
class EventLog {
 public:
  explicit EventLog(pty::Session& session, int top = 0, int left = 0)
      : session_(session), top_(top), left_(left) {}

  // Sends the input, waits for `count` events, then for a marker key typed after them, and
  // returns every event between the previous marker and this one: so an event too many shows.
  std::vector<std::string> After(const std::function<void(pty::Session&)>& input,
                                 std::size_t count = 1) {
    input(session_);
    if (!session_.WaitUntil([&] { return Fresh().size() >= count; })) return {"(timed out)"};
    session_.Send(".");
    if (!session_.WaitUntil([&] {
          const auto lines = Fresh();
          return !lines.empty() && lines.back().second == "key .";
        })) {
      return {"(no marker)"};
    }
    const auto lines = Fresh();
    seen_ = lines.back().first;
    std::vector<std::string> events;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      events.push_back(lines[i].second);
    return events;
  }

 private:
  // Complete log lines numbered after the last marker.
  std::vector<std::pair<int, std::string>> Fresh() const {
    std::vector<std::pair<int, std::string>> lines;
    for (int row = kLogTop; row < kLogTop + kLogRows; ++row) {
      std::string text;
      for (int col = left_; col < left_ + 80; ++col)
        text += session_.At(top_ + row, col).text;
      text.erase(text.find_last_not_of(' ') + 1);
      if (text.size() < 6 || text[3] != ' ' || text.back() != ';') continue;
      const int number = std::stoi(text.substr(0, 3));
      if (number > seen_) lines.emplace_back(number, text.substr(4, text.size() - 5));
    }
    return lines;
  }

  pty::Session& session_;
  int top_;
  int left_;
  int seen_ = 0;
};

using Events = std::vector<std::string>;

// The newest `count` lines of the probe's event log, each without its number, once the newest
// is `last` (the marker typed after a burst of input); "(timed out)" when it never is.
Events LastLogLines(pty::Session& s, std::string_view last, std::size_t count) {
  const auto lines = [&] {
    Events rows;
    for (int row = kLogTop; row < kLogTop + kLogRows; ++row) {
      std::string text = s.Row(row);
      text.erase(text.find_last_not_of(' ') + 1);
      const auto space = text.find(' ');
      if (space != std::string::npos) rows.push_back(text.substr(space + 1));
    }
    return rows;
  };
  if (!s.WaitUntil([&] {
        const Events rows = lines();
        return !rows.empty() && rows.back() == last;
      })) {
    return {"(timed out)"};
  }
  const Events rows = lines();
  return Events(rows.end() - static_cast<std::ptrdiff_t>(std::min(count, rows.size())), rows.end());
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Bracketed paste was asked for and, after the last request, switched off again.
bool PasteModeLeft(const pty::Session& s) {
  const std::string& out = s.Output();
  const auto on = out.rfind("\033[?2004h");
  const auto off = out.rfind("\033[?2004l");
  return on != std::string::npos && off != std::string::npos && off > on;
}

class TerminalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
  }

  pty::Session s{Probe()};
  EventLog log{s};
};

TEST_F(TerminalBackendTest, KeysArriveDecoded) {
  EXPECT_EQ(log.After([](auto& t) { t.Alt('x'); }), Events{"key x alt"});
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033"); }), Events{"key Esc"});
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kUp).Key(Named::kDown); }, 2),
            (Events{"key Up", "key Down"}));
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kLeft).Key(Named::kRight); }, 2),
            (Events{"key Left", "key Right"}));
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kTab, pty::kShift); }), Events{"key Tab shift"});
  // Alt+F4 arrives as a higher function-key number, Esc F4 as Esc followed by the key.
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kF4, pty::kAlt); }), Events{"key F4 alt"});
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033").Key(Named::kF4); }), Events{"key F4 alt"});
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kUp, pty::kCtrl); }), Events{"key Up ctrl"});
  // Raw mode: Ctrl+S does not stop the output, Ctrl+C does not interrupt.
  EXPECT_EQ(log.After([](auto& t) { t.Send("\x13\x03"); }, 2),
            (Events{"key s ctrl", "key c ctrl"}));
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kEnter).Key(Named::kBackspace); }, 2),
            (Events{"key Enter", "key Backspace"}));
  EXPECT_EQ(log.After([](auto& t) { t.Key(Named::kDelete).Key(Named::kHome).Key(Named::kEnd); }, 3),
            (Events{"key Delete", "key Home", "key End"}));
  EXPECT_EQ(
      log.After([](auto& t) { t.Key(Named::kPageUp).Key(Named::kPageDown).Key(Named::kF10); }, 3),
      (Events{"key PgUp", "key PgDn", "key F10"}));
  EXPECT_EQ(
      log.After([](auto& t) { t.Key(Named::kF1, pty::kShift).Key(Named::kF1, pty::kCtrl); }, 2),
      (Events{"key F1 shift", "key F1 ctrl"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\xC3\xA9"); }), Events{"key U+00E9"});
}

TEST_F(TerminalBackendTest, UnknownEscapeSequenceIsDroppedWhole) {
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[99;7~z"); }), Events{"key z"});
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033Ozy"); }), Events{"key y"});
}

// A multiplexer, or an emulator that claims another type, sends some keys in sequences that
// the description of TERM does not list (Home as ESC [ 1 ~ instead of ESC O H): they are still
// those keys.
TEST_F(TerminalBackendTest, KeysInOtherTerminalsSequencesArriveDecoded) {
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[1~\033[4~"); }, 2),
            (Events{"key Home", "key End"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[7~\033[8~"); }, 2),
            (Events{"key Home", "key End"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[H\033[F\033[A\033[D"); }, 4),
            (Events{"key Home", "key End", "key Up", "key Left"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[14;3~\033[1;5F"); }, 2),
            (Events{"key F4 alt", "key End ctrl"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[11~\033OS"); }, 2), (Events{"key F1", "key F4"}));
}

// Bytes that make no key are dropped and the input goes on; a mouse report comes in either
// form, whichever was asked for, and one from outside the screen is no event.
TEST_F(TerminalBackendTest, BadBytesAndEitherMouseFormKeepTheInputGoing) {
  EXPECT_EQ(log.After([](auto& t) { t.Send("\xC3\x1B[M !!"); }), Events{"mouse press 1 at 0,0"});
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[M#!!\033[M\"+%"); }, 2),
            (Events{"mouse release 1 at 0,0", "mouse press 3 at 4,10"}));
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[<0;200;90M\033[M \xFF\xFF\033[<0;81;1M"); }, 0),
            Events{});
  EXPECT_EQ(log.After([](auto& t) { t.Send("\xFF\xE2\x94z\x80\033[<0;1Mw"); }, 2),
            (Events{"key z", "key w"}));
}

// Input far ahead of the program (a long paste, keys typed ahead) is taken in large portions;
// keys, characters and reports among it arrive whole and in order.
TEST_F(TerminalBackendTest, InputFarAheadArrivesInOrder) {
  std::string burst(3000, 'x');
  burst += "\033[1;5A\xC3\xA9\033[<0;3;4M\033[200~p\tq\033[201~.";
  s.Send(burst);
  EXPECT_EQ(LastLogLines(s, "key .;", 6),
            (Events{"key x;", "key Up ctrl;", "key U+00E9;", "mouse press 1 at 3,2;", "paste p^Iq;",
                    "key .;"}));
}

TEST_F(TerminalBackendTest, BracketedPasteArrivesAsOneText) {
  EXPECT_NE(s.Output().find("\033[?2004h"), std::string::npos);
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[200~a\tb\r\n\033[A\xC3\xA9\033[201~"); }),
            Events{"paste a^Ib^M^J?"});
  EXPECT_EQ(log.After([](auto& t) { t.Send("x"); }), Events{"key x"});
}

TEST_F(TerminalBackendTest, MousePressesReleasesAndWheel) {
  EXPECT_TRUE(s.MouseReporting());
  EXPECT_EQ(log.After([](auto& t) { t.Click(7, 12); }, 2),
            (Events{"mouse press 1 at 7,12", "mouse release 1 at 7,12"}));
  EXPECT_EQ(log.After([](auto& t) { t.Press(0, 79, 2).Release(0, 79, 2); }, 2),
            (Events{"mouse press 3 at 0,79", "mouse release 3 at 0,79"}));
  // A double click is two clicks: the toolkit composes it, curses must not delay or merge.
  EXPECT_EQ(log.After([](auto& t) { t.DoubleClick(3, 4); }, 4),
            (Events{"mouse press 1 at 3,4", "mouse release 1 at 3,4", "mouse press 1 at 3,4",
                    "mouse release 1 at 3,4"}));
  EXPECT_EQ(log.After([](auto& t) { t.Wheel(9, 2, true).Wheel(9, 2, false); }, 2),
            (Events{"mouse wheeldown at 9,2", "mouse wheelup at 9,2"}));
}

TEST_F(TerminalBackendTest, PaletteMapsToTheTerminalsColourOrder) {
  // Palette 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, then bright.
  constexpr std::array<int, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const pty::Cell text = s.At(1, i * 3);
    EXPECT_EQ(text.text, "#");
    EXPECT_EQ(text.fore, kAnsi[static_cast<std::size_t>(i)]);
    EXPECT_EQ(text.back, 0);
    EXPECT_FALSE(text.bold);
    EXPECT_EQ(s.At(2, i * 3).back, kAnsi[static_cast<std::size_t>(i)]);
  }
}

TEST_F(TerminalBackendTest, CodePageGlyphsAndCaret) {
  EXPECT_EQ(s.Row(3).substr(0, 18), "╔═╗☺░█");
  EXPECT_EQ(s.At(3, 0).fore, 11);  // yellow
  EXPECT_EQ(s.At(3, 0).back, 4);   // on blue
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.CursorPosition(), (std::pair{4, 7}));
  // At 24 rows the 25th row of the screen is simply not shown.
  EXPECT_FALSE(s.Shows("the last row"));
}

TEST_F(TerminalBackendTest, ResizeBelowTheMinimumShowsANoticeUntilEnlarged) {
  s.Resize(23, 79);
  ASSERT_TRUE(s.WaitFor("The terminal is 79 x 23.")) << s.Text();
  EXPECT_FALSE(s.Shows("backend probe ready"));
  EXPECT_FALSE(s.CursorVisible());
  // The notice replaces the event log; both resizes show once the screen is back.
  EXPECT_EQ(log.After([](auto& t) { t.Resize(25, 80); }, 2), (Events{"resize", "resize"}));
  ASSERT_TRUE(s.WaitFor("the last row")) << s.Text();  // all 25 rows now fit
  EXPECT_FALSE(s.Shows("The terminal is")) << s.Text();
  EXPECT_TRUE(s.Shows("backend probe ready"));
  EXPECT_TRUE(s.CursorVisible());
}

// On a larger terminal the screen stands in the middle, the desktop's background around it, and
// mouse positions arrive in screen cells; a click beside the screen hits nothing.
TEST(TerminalBackendLargeTerminal, ScreenIsCentredAndTheMouseTranslated) {
  pty::Session s(Probe(30, 100));
  ASSERT_TRUE(s.WaitFor("the last row")) << s.Text();
  // Curses need not draw top to bottom: wait for the last corner and the caret to be in place.
  s.WaitUntil([&] {
    return s.At(29, 99).text == "\u2591" && s.CursorPosition() == std::pair{2 + 4, 10 + 7};
  });
  EXPECT_EQ(s.Find("backend probe ready"), (std::pair{2, 10}));
  EXPECT_EQ(s.Find("the last row"), (std::pair{26, 10}));
  for (const auto& [row, col] : {std::pair{0, 0}, std::pair{29, 99}, std::pair{10, 9}}) {
    EXPECT_EQ(s.At(row, col).text, "\u2591") << row << ", " << col;
    EXPECT_EQ(s.At(row, col).back, 4) << row << ", " << col;  // blue
  }
  EXPECT_EQ(s.CursorPosition(), (std::pair{2 + 4, 10 + 7}));
  EventLog log(s, 2, 10);
  EXPECT_EQ(log.After([](auto& t) { t.Click(2 + 7, 10 + 12); }, 2),
            (Events{"mouse press 1 at 7,12", "mouse release 1 at 7,12"}));
  EXPECT_EQ(log.After([](auto& t) { t.Click(1, 50).Click(12, 95); }, 0), Events{});
  // Back to 80 x 24: the screen returns to the corner.
  s.Resize(24, 80);
  EXPECT_TRUE(s.WaitUntil([&] {
    return s.Find("backend probe ready") == std::pair{0, 0};
  })) << s.Text();
}

TEST_F(TerminalBackendTest, EndLeavesTheTerminalAsItWas) {
  EXPECT_TRUE(s.AltScreen());
  s.Send("q");
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReporting());
  EXPECT_FALSE(s.Shows("backend probe ready"));  // the screen from before is back
  EXPECT_TRUE(PasteModeLeft(s));
}

TEST_F(TerminalBackendTest, QuitRequestEndsWaitAndRestores) {
  kill(s.Pid(), SIGTERM);  // the probe's handler calls RequestQuit
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 4})) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReporting());
}

TEST_F(TerminalBackendTest, ClosedTerminalEndsTheInput) {
  s.HangUp();
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 3}));
}

TEST_F(TerminalBackendTest, CrashHandlerRestoresTheTerminal) {
  s.Send("k");  // aborts; the probe's handler calls RestoreTerminal and dies of the signal
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{true, SIGABRT})) << s.Text();
  EXPECT_TRUE(PasteModeLeft(s));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReporting());
}

// Without an alternate screen (the Linux console) the crash handler clears the screen too.
TEST(TerminalBackendWithoutAlternateScreen, CrashHandlerClearsTheScreen) {
  pty::Options options = Probe();
  options.env = {{"TERM", "linux"}};
  pty::Session s(options);
  ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
  s.Send("k");
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{true, SIGABRT})) << s.Text();
  EXPECT_FALSE(s.Shows("backend probe ready")) << s.Text();
  EXPECT_TRUE(s.CursorVisible());
}

// Ctrl+Z, and a stop sent from outside (which curses' own handler would take, leaving bracketed
// paste on), hand the whole terminal back while stopped and take it again on continue.
TEST(TerminalBackendStop, CtrlZOrAStopSignalHandsTheTerminalBackAndTakesItAgain) {
  for (const bool from_outside : {false, true}) {
    SCOPED_TRACE(from_outside ? "SIGTSTP" : "Ctrl+Z");
    pty::Session s(Probe());
    ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
    EventLog log(s);
    if (from_outside) {
      kill(s.Pid(), SIGTSTP);
    } else {
      s.Send("\x1a");
    }
    // Leaving and entering again may arrive in one read, so the exits are counted.
    ASSERT_TRUE(s.WaitUntil([&] { return s.AltScreenExits() == 1; })) << s.Text();
    ASSERT_TRUE(s.WaitUntil([&] { return Count(s.Output(), "\033[?2004l") == 1; }));
    EXPECT_TRUE(s.AltScreenErasedAtExit()) << s.AltScreenTextAtExit();
    // Until the alternate screen is entered again, the mouse is left off.
    const std::string& out = s.Output();
    const std::string stopped = out.substr(0, out.find("\033[?1049h", out.find("\033[?1049h") + 1));
    const auto off = stopped.rfind("1000l");
    EXPECT_TRUE(off != std::string::npos &&
                (stopped.rfind("1000h") == std::string::npos || stopped.rfind("1000h") < off));
    // Stopped, unless its process group has no shell to continue it; either way continue it.
    kill(s.Pid(), SIGCONT);
    EXPECT_EQ(log.After([](auto&) {}), Events{"resize"});
    ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
    EXPECT_TRUE(s.AltScreen());
    EXPECT_EQ(s.AltScreenEntries(), 2);
    EXPECT_EQ(Count(s.Output(), "\033[?2004h"), 2);  // asked for again
    EXPECT_TRUE(s.MouseReporting());
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_TRUE(s.Shows("backend probe ready"));
    EXPECT_EQ(log.After([](auto& t) { t.Alt('z'); }), Events{"key z alt"});
  }
}

// Keys that the descriptions of these terminals lack or name otherwise, as a multiplexer or an
// emulator sends them whatever TERM says.
TEST(TerminalBackendStart, KeysThatTheTerminalDescriptionLacks) {
  for (const char* term : {"vt100", "vt220", "linux"}) {
    SCOPED_TRACE(term);
    pty::Options options = Probe();
    options.env = {{"TERM", term}};
    pty::Session s(options);
    ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
    EventLog log(s);
    EXPECT_EQ(log.After([](auto& t) { t.Send("\033[Z"); }), Events{"key Tab shift"});
    EXPECT_EQ(log.After([](auto& t) { t.Send("\033[1~\033[4~"); }, 2),
              (Events{"key Home", "key End"}));
    EXPECT_EQ(log.After([](auto& t) { t.Send("\033[1;5A\033[1;2D\033[15;3~"); }, 3),
              (Events{"key Up ctrl", "key Left shift", "key F5 alt"}));
  }
}

// Keys that only the terminal's description names (the Linux console's F1 to F5 are Esc [ [ A
// to Esc [ [ E, its Shift+F1 is F13) arrive as those keys, inside a burst of input too.
TEST(TerminalBackendStart, TheTerminalsOwnKeyStringsArriveInABurst) {
  pty::Options options = Probe();
  options.env = {{"TERM", "linux"}};
  pty::Session s(options);
  ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
  EventLog log(s);
  EXPECT_EQ(log.After([](auto& t) { t.Send("\033[[A"); }), Events{"key F1"});
  s.Send(std::string(3000, 'x') + "\033[[A\033[[E\033[25~\033\033[[B!");
  EXPECT_EQ(LastLogLines(s, "key !;", 6),
            (Events{"key x;", "key F1;", "key F5;", "key F1 shift;", "key F2 alt;", "key !;"}));
}

TEST(TerminalBackendStart, TwentyFiveRowsShowTheWholeScreen) {
  pty::Session s(Probe(25, 80));
  ASSERT_TRUE(s.WaitFor("the last row")) << s.Text();
  EXPECT_EQ(s.Find("the last row"), (std::pair{24, 0}));
}

TEST(TerminalBackendStart, EightColoursMakeBrightTextBoldAndBrightBackgroundsDim) {
  pty::Options options = Probe();
  options.env = {{"TERM", "xterm"}};
  pty::Session s(options);
  ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
  const pty::Cell light_blue = s.At(1, 9 * 3);
  EXPECT_EQ(light_blue.fore, 4);
  EXPECT_TRUE(light_blue.bold);
  const pty::Cell blue = s.At(1, 1 * 3);
  EXPECT_EQ(blue.fore, 4);
  EXPECT_FALSE(blue.bold);
  EXPECT_EQ(s.At(2, 12 * 3).back, 1);  // light red behind: red
}

// The screen and the keys live on the controlling terminal, whatever standard input is.
TEST(TerminalBackendStart, StandardInputNeedNotBeTheTerminal) {
  pty::Options options = Probe();
  options.stdin_null = true;
  pty::Session s(options);
  ASSERT_TRUE(s.WaitUntil([&] { return WholeScreen(s); })) << s.Text();
  EventLog log(s);
  EXPECT_EQ(log.After([](auto& t) { t.Send("j"); }), Events{"key j"});
  s.Send("q");
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0}));
}

// A terminal that cannot place the cursor or clear the screen is refused before anything is
// drawn: the message names TERM and a type to use instead.
TEST(TerminalBackendStart, ATerminalThatCannotAddressTheScreenIsRefused) {
  pty::Options options = Probe();
  options.env = {{"TERM", "dumb"}};
  pty::Session s(options);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 1}));
  EXPECT_EQ(s.Output(),
            "backend_probe: the terminal type 'dumb' (TERM) cannot place the cursor or clear the "
            "screen; a full-screen terminal is needed, for example TERM=xterm-256color\r\n");
}

TEST(TerminalBackendStart, UnknownTermIsRefusedBeforeAnythingIsDrawn) {
  pty::Options options = Probe();
  options.env = {{"TERM", "no-such-terminal"}};
  pty::Session s(options);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 1}));
  EXPECT_EQ(s.Output(),
            "backend_probe: the terminal type 'no-such-terminal' (TERM) is not known; set TERM to "
            "the terminal's type, for example TERM=xterm-256color\r\n");
}

}  // namespace
