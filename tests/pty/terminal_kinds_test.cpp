// SPDX-License-Identifier: MIT
// The real program on the terminals and in the set-ups an operator meets: standard output
// redirected, no controlling terminal, a terminal that cannot address the screen, a terminal
// larger than the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

std::string Board(int count) {
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 3, .count = count, .odd = false});
  return {board.begin(), board.end()};
}

// With standard output going to a file the windows still show on the terminal, and a normal
// end leaves the file empty.
TEST(AreaEditRedirected, ANormalEndLeavesRedirectedOutputEmpty) {
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", Board(6));
  pty::Options options = pty::EditorIn(directory);
  options.stdout_file = directory.Path() + "/report.txt";
  pty::Session s(options);
  ASSERT_TRUE(pty::OpenList(s, " 6. ")) << s.Text();
  s.Alt('x');
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(directory.Exists("report.txt"));
  EXPECT_EQ(directory.Read("report.txt"), "");
}

// After a failure the file holds exactly the report line; nobody is there to answer a prompt,
// so there is none and no wait. The file may not grow past its size, so Add Area's shift fails.
TEST(AreaEditRedirected, AFailureWritesOnlyTheReportLineToRedirectedOutput) {
  const std::string original = Board(8);
  ASSERT_EQ(original.size(), 2048U);
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Options options = pty::EditorIn(directory);
  options.program = "/bin/sh";
  options.args = {"-c", "ulimit -f 4 && trap '' XFSZ && exec " + pty::BinaryPath("areaedit")};
  options.stdout_file = directory.Path() + "/report.txt";
  pty::Session s(options);
  ASSERT_TRUE(pty::OpenList(s, " 8. ")) << s.Text();
  s.Alt('d');
  ASSERT_TRUE(s.WaitFor("WARNING!")) << s.Text();
  s.Key(Named::kEnter);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 255})) << s.Text();
  EXPECT_FALSE(s.Shows("Press any key")) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(std::regex_match(
      directory.Read("report.txt"),
      std::regex("Disk full in line 0 of module LISTAREA at address [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << directory.Read("report.txt");
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

// With standard input not the terminal nobody can answer a prompt either: the report goes to
// the terminal on a line of its own, and the program ends at once.
TEST(AreaEditRedirected, AFailureWithStandardInputRedirectedAsksForNoKey) {
  const std::string original = Board(8);
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Options options = pty::EditorIn(directory);
  options.program = "/bin/sh";
  options.args = {"-c", "ulimit -f 4 && trap '' XFSZ && exec " + pty::BinaryPath("areaedit")};
  options.stdin_null = true;
  pty::Session s(options);
  ASSERT_TRUE(pty::OpenList(s, " 8. ")) << s.Text();
  s.Alt('d');
  ASSERT_TRUE(s.WaitFor("WARNING!")) << s.Text();
  s.Key(Named::kEnter);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 255})) << s.Text();
  EXPECT_TRUE(s.Shows("Disk full in line 0 of module LISTAREA at address ")) << s.Text();
  EXPECT_FALSE(s.Shows("Press any key")) << s.Text();
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program in a session of its own, which has no controlling terminal.
Finished RunWithoutATerminal(const pty::TempDir& directory) {
  const std::string out_path = directory.Path() + "/out.txt";
  const std::string err_path = directory.Path() + "/err.txt";
  const std::string program = pty::BinaryPath("areaedit");
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(directory.Path().c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Finished finished;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    finished.status = WEXITSTATUS(status);
  }
  finished.out = directory.Read("out.txt");
  finished.err = directory.Read("err.txt");
  return finished;
}

TEST(AreaEditWithoutATerminal, OneLineOnStandardErrorAndStatusOne) {
  pty::TempDir directory;
  const std::string original = Board(3);
  directory.Write("VIVUDUZ.DAT", original);
  const Finished finished = RunWithoutATerminal(directory);
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(finished.out, "");
  EXPECT_TRUE(std::regex_match(finished.err,
                               std::regex("areaedit: there is no controlling terminal[^\n]*\n")))
      << finished.err;
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

// A terminal that cannot place the cursor is refused with one line naming TERM and a type to
// use, and nothing else is written to it.
TEST(AreaEditTerminalType, ATerminalThatCannotAddressTheScreenIsRefused) {
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", Board(3));
  pty::Options options = pty::EditorIn(directory);
  options.env = {{"TERM", "dumb"}};
  pty::Session s(options);
  EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 1}));
  EXPECT_EQ(s.Output(),
            "areaedit: the terminal type 'dumb' (TERM) cannot place the cursor or clear the "
            "screen; a full-screen terminal is needed, for example TERM=xterm-256color\r\n");
}

// On 100 x 30 the screen stands in the middle, 2 rows down and 10 columns in: a
// click on the About window's OK button, where it is shown, opens the list.
TEST(AreaEditLargeTerminal, TheScreenIsCentredAndAClickOnAButtonPressesIt) {
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", Board(5));
  pty::Options options = pty::EditorIn(directory);
  options.rows = 30;
  options.cols = 100;
  pty::Session s(options);
  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  constexpr int kTop = 2;
  constexpr int kLeft = 10;
  // Curses need not draw top to bottom: wait for the corners of the terminal and of the button.
  s.WaitUntil([&] {
    return s.At(0, 0).text == "\u2591" && s.At(29, 99).text == "\u2591" &&
           s.At(kTop + 18, kLeft + 44).text == "\u255D";
  });
  // The OK button's box: rows 16-18, columns 33-44 of the screen; the focused box is double.
  EXPECT_EQ(s.At(kTop + 16, kLeft + 33).text, "\u2554") << s.Text();
  EXPECT_EQ(s.At(kTop + 18, kLeft + 44).text, "\u255D") << s.Text();
  EXPECT_EQ(s.At(0, 0).text, "\u2591");
  EXPECT_EQ(s.At(29, 99).text, "\u2591");
  // The cursor stands on the focused button's access letter.
  const auto ok = s.Find("OK");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->first, kTop + 17);
  EXPECT_EQ(s.CursorPosition(), *ok);

  s.Click(0, 0);  // beside the screen: nothing
  s.Click(kTop + 17, kLeft + 38);
  ASSERT_TRUE(s.WaitFor("Zare Devi File Areas")) << s.Text();
  ASSERT_TRUE(s.WaitFor(" 5. ")) << s.Text();
  EXPECT_EQ(s.Find("Zare Devi File Areas")->first, kTop);
}

// A terminal enlarged while the editor runs, in the two ways an operator meets: with the list
// shown, and from the notice of a terminal too small. The rows drawn after the enlargement are
// wider than the terminal was when the editor started; a terminal that rewraps its lines (tmux)
// carries such rows of the alternate screen into the normal screen as the editor leaves, so
// the editor blanks the alternate screen first. Without an alternate screen (the Linux
// console) the screen is cleared instead.
TEST(AreaEditLargeTerminal, AnEnlargementLeavesNothingBehindAfterExit) {
  struct Case {
    const char* term;
    int rows, cols;          // at the start
    int new_rows, new_cols;  // after the enlargement
    bool list_first;         // the list is opened before the enlargement
  };
  for (const Case& c :
       {Case{"xterm-256color", 25, 80, 30, 100, true},
        Case{"xterm-256color", 20, 60, 24, 80, false}, Case{"linux", 25, 80, 30, 100, true}}) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.cols) + "x" + std::to_string(c.rows) +
                 " -> " + std::to_string(c.new_cols) + "x" + std::to_string(c.new_rows));
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", Board(12));
    pty::Options options = pty::EditorIn(directory);
    options.env = {{"TERM", c.term}};
    options.rows = c.rows;
    options.cols = c.cols;
    pty::Session s(options);
    if (c.list_first) {
      ASSERT_TRUE(pty::OpenList(s, " 12. ")) << s.Text();
      s.Resize(c.new_rows, c.new_cols);
      // Drawn again at the new size: the shaded surroundings reach the bottom-right cell.
      ASSERT_TRUE(s.WaitUntil([&] { return s.At(c.new_rows - 1, c.new_cols - 1).text != " "; }))
          << s.Text();
    } else {
      ASSERT_TRUE(s.WaitFor("please enlarge it.")) << s.Text();
      s.Resize(c.new_rows, c.new_cols);
      ASSERT_TRUE(pty::OpenList(s, " 12. ")) << s.Text();
    }
    s.Alt('x');
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
    EXPECT_FALSE(s.Shows("Zare Devi File Areas")) << s.Text();
    EXPECT_FALSE(s.Shows(" 1. ")) << s.Text();
    if (s.AltScreenEntries() > 0) {
      EXPECT_EQ(s.AltScreenExits(), 1);
      EXPECT_TRUE(s.AltScreenErasedAtExit()) << s.AltScreenTextAtExit();
    }
  }
}

}  // namespace

namespace {

// The Linux console has no alternate screen: every way out clears the screen, so no window
// stays under the shell's prompt.
TEST(AreaEditWithoutAlternateScreen, EveryWayOutClearsTheScreen) {
  for (const char* way : {"Exit", "termination request", "failure"}) {
    SCOPED_TRACE(way);
    const std::string original = Board(8);
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", original);
    pty::Options options = pty::EditorIn(directory);
    options.env = {{"TERM", "linux"}};
    const bool failure = std::string_view(way) == "failure";
    if (failure) {
      options.program = "/bin/sh";
      options.args = {"-c", "ulimit -f 4 && trap '' XFSZ && exec " + pty::BinaryPath("areaedit")};
      options.stdout_file = directory.Path() + "/report.txt";
    }
    pty::Session s(options);
    ASSERT_TRUE(pty::OpenList(s, " 8. ")) << s.Text();
    if (std::string_view(way) == "Exit") {
      s.Alt('x');
    } else if (failure) {
      s.Alt('d');
      ASSERT_TRUE(s.WaitFor("WARNING!")) << s.Text();
      s.Key(Named::kEnter);
    } else {
      kill(s.Pid(), SIGTERM);
    }
    ASSERT_TRUE(s.WaitExit().has_value()) << s.Text();
    EXPECT_EQ(s.AltScreenEntries(), 0);
    EXPECT_FALSE(s.Shows("Zare Devi File Areas")) << s.Text();
    EXPECT_FALSE(s.Shows("Alpha")) << s.Text();
  }
}

}  // namespace
