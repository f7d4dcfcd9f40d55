// SPDX-License-Identifier: MIT
// The real program in a real terminal emulator: an operator's whole session, from the About
// window to the rewritten file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "areafile/convert.h"
#include "areafile/record.h"
#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

areafile::FileAreaRecord RecordAt(const std::string& bytes, std::size_t n) {
  areafile::FileAreaRecord record;
  const std::size_t offset = (n - 1) * areafile::kRecordSize;
  for (std::size_t i = 0; i < areafile::kRecordSize; ++i) {
    record.bytes[i] = static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return record;
}

// Eight sample areas: 2048 bytes, four blocks of 512.
std::string FullBoard() {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 4, .count = 8});
  return {board.begin(), board.end()};
}

// The editor on a board of five sample areas written into `directory`.
pty::Options OnAFiveAreaBoard(const pty::TempDir& directory) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 11, .count = 5});
  directory.Write("VIVUDUZ.DAT", std::string(board.begin(), board.end()));
  return pty::EditorIn(directory);
}

// The environment that leaves crash signals to the program's own handlers: the sanitizers'
// would report the fault instead.
std::vector<std::pair<std::string, std::string>> WithTheProgramsCrashHandlers() {
  const std::string off =
      "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
      "handle_abort=0";
  return {{"ASAN_OPTIONS", off}, {"UBSAN_OPTIONS", off}};
}

// The editor, run by the shell with the file size limited to four blocks of 512 bytes, on an
// eight-area board of exactly that size, so that Add Area's shift fails for want of room; the
// program ignores the signal of an oversized write itself, so the write fails instead of killing
// it. `then` runs in the shell after the editor has ended.
pty::Options EditorOnAFullBoard(const pty::TempDir& directory, const std::string& then = "") {
  directory.Write("VIVUDUZ.DAT", FullBoard());
  pty::Options options = pty::EditorIn(directory);
  // A limit alone lets the shell run the editor in its place; with more to run it waits for it.
  std::string command = then.empty() ? "ulimit -f 4; exec " : "ulimit -f 4; ";
  command += pty::BinaryPath("areaedit");
  command += then;
  options.program = "/bin/sh";
  options.args = {"-c", command};
  return options;
}

// From the About window to Add Area's warning, whose Enter starts the shift that fails.
bool ReachTheAddAreaWarning(pty::Session& s) {
  if (!pty::OpenList(s, " 8. ")) return false;
  s.Alt('d');
  return s.WaitFor("WARNING!");
}

// From the About window to the editor on area 1, the focus in its description box.
void OpenAreaOneOnItsDescription(pty::Session& s) {
  ASSERT_TRUE(pty::OpenList(s, " 5. ")) << s.Text();
  s.Alt('e');
  ASSERT_TRUE(s.WaitFor("Area Number:  1")) << s.Text();
  s.Key(Named::kTab);
}

TEST(AreaEditSession, EditSaveAndExitLeaveTheChangeAndExactlyTheAreasInUse) {
  // The odd records include a trailing partial record, which the rewrite at Exit drops.
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 11, .count = 20, .odd = true});
  const std::string original(board.begin(), board.end());
  const std::size_t areas = original.size() / areafile::kRecordSize;
  ASSERT_NE(original.size() % areafile::kRecordSize, 0U) << "the board should end in a fragment";

  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Session s(pty::EditorIn(directory));

  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  s.Key(Named::kEnter);  // OK has the focus
  ASSERT_TRUE(s.WaitFor("Zare Devi File Areas")) << s.Text();
  ASSERT_TRUE(s.WaitFor(" 3. ")) << s.Text();

  // The first Down selects line 1; two more reach line 3.
  s.Key(Named::kDown).Key(Named::kDown).Key(Named::kDown);
  s.Alt('e');
  ASSERT_TRUE(s.WaitFor("SF File Areas EDITOR")) << s.Text();
  ASSERT_TRUE(s.WaitFor("Area Number:  3")) << s.Text();

  // Tab from the access level selects the whole description, so typing replaces it.
  s.Key(Named::kTab).Send("Typed In A Terminal");
  ASSERT_TRUE(s.WaitFor("Typed In A Terminal")) << s.Text();
  s.Alt('s');
  s.Alt('x');
  ASSERT_TRUE(s.WaitFor("Pimlo's FileArea Editor.")) << s.Text();
  ASSERT_TRUE(s.WaitFor(" 3. Typed In A Terminal")) << s.Text();

  s.Alt('x');
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReporting());

  const std::string rewritten = directory.Read("VIVUDUZ.DAT");
  ASSERT_EQ(rewritten.size(), areas * areafile::kRecordSize);
  EXPECT_FALSE(directory.Exists("TEMPTXT.DAT"));
  for (std::size_t n = 1; n <= areas; ++n) {
    const areafile::FileAreaRecord before = RecordAt(original, n);
    const areafile::FileAreaRecord after = RecordAt(rewritten, n);
    if (n != 3) {
      EXPECT_EQ(after, before) << "area " << n;
      continue;
    }
    EXPECT_EQ(after.DescriptionValue(), "Typed In A Terminal");
    EXPECT_EQ(after.AccessLevel(), before.AccessLevel());
    EXPECT_TRUE(std::equal(after.RecordTail().begin(), after.RecordTail().end(),
                           before.RecordTail().begin()));
  }
}

// A termination request, any other signal that would end the process, or a dropped connection
// ends the program as a window-menu Close would: no rewrite (the trailing fragment is still
// there), the terminal handed back, bracketed paste switched off; then the process ends by the
// same signal, so that its parent can tell.
TEST(AreaEditSession, EndRequestsEndWithoutTheRewrite) {
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 5, .count = 12, .odd = true});
  const std::string original(board.begin(), board.end());
  constexpr int kHangUp = 0;
  // One of each family beyond the usual ones: power, asynchronous I/O, the stack fault that
  // Linux never raises itself, and the real-time signals.
  std::vector<int> ends = {kHangUp, SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,
                           SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                           SIGXCPU, SIGPIPE, SIGPWR,  SIGIO,     SIGRTMIN + 3};
#ifdef SIGSTKFLT
  ends.push_back(SIGSTKFLT);
#endif
  for (const int signal : ends) {
    SCOPED_TRACE(signal == kHangUp ? "hang-up" : strsignal(signal));
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", original);
    pty::Session s(pty::EditorIn(directory));
    ASSERT_TRUE(pty::OpenList(s, " 12. ")) << s.Text();

    if (signal == kHangUp) {
      s.HangUp();
    } else {
      kill(s.Pid(), signal);
    }
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{true, signal == kHangUp ? SIGHUP : signal}));
    if (signal != kHangUp) {
      EXPECT_FALSE(s.AltScreen());
      EXPECT_TRUE(s.CursorVisible());
      EXPECT_FALSE(s.MouseReporting());
      EXPECT_GT(s.Output().rfind("\033[?2004l"), s.Output().rfind("\033[?2004h"));
      const auto mode = s.TerminalLineMode();
      ASSERT_TRUE(mode.has_value());
      EXPECT_TRUE(mode->echo && mode->line_editing) << "echo and line editing again";
    }
    EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
  }
}

// A Remove, then an end without the rewrite: the record the Remove left past the areas is cut
// off, so that the next start does not list the last area twice; the fragment stays.
TEST(AreaEditSession, AnEndAfterARemoveLeavesNoAreaTwice) {
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 5, .count = 12, .odd = true});
  const std::string original(board.begin(), board.end());
  const std::size_t fragment = original.size() % areafile::kRecordSize;
  ASSERT_NE(fragment, 0U);
  constexpr int kHangUp = 0;
  for (const int signal : {kHangUp, SIGTERM}) {
    SCOPED_TRACE(signal == kHangUp ? "hang-up" : strsignal(signal));
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", original);
    pty::Session s(pty::EditorIn(directory));
    ASSERT_TRUE(pty::OpenList(s, " 12. ")) << s.Text();
    s.Key(Named::kDown).Key(Named::kDown);  // line 2
    s.Alt('r');
    ASSERT_TRUE(s.WaitFor("Are you Sure?")) << s.Text();
    s.Key(Named::kEnter);
    // The question gone and the list refreshed without its twelfth line.
    ASSERT_TRUE(s.WaitUntil([&] { return !s.Shows("Are you Sure?") && !s.Shows(" 12. "); }))
        << s.Text();
    if (signal == kHangUp) {
      s.HangUp();
    } else {
      kill(s.Pid(), signal);
    }
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{true, signal == kHangUp ? SIGHUP : signal}));
    const std::size_t second = areafile::kRecordSize;
    const std::string expected = original.substr(0, second) +
                                 original.substr(2 * second, 10 * second) +
                                 original.substr(original.size() - fragment);
    EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), expected);
  }
}

// A fault ends the process by its own signal, the terminal handed back (and erased) first; the
// signal of a file-size limit is no end at all (the write past the limit fails instead).
TEST(AreaEditSession, CrashSignalsRestoreTheTerminalAndTheFileSizeSignalIsIgnored) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 5, .count = 12});
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(signal));
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", std::string(board.begin(), board.end()));
    pty::Options options = pty::EditorIn(directory);
    options.env = WithTheProgramsCrashHandlers();
    pty::Session s(options);
    ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
    const auto raw = s.TerminalLineMode();
    ASSERT_TRUE(raw.has_value());
    EXPECT_FALSE(raw->echo || raw->line_editing) << "the program reads keys one at a time";
    if (signal == SIGSEGV) {
      kill(s.Pid(), SIGXFSZ);
      s.Key(Named::kEnter);
      ASSERT_TRUE(s.WaitFor(" 12. ")) << s.Text();  // still running, and taking keys
    }
    kill(s.Pid(), signal);
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{true, signal}));
    EXPECT_FALSE(s.AltScreen());
    EXPECT_TRUE(s.AltScreenErasedAtExit()) << s.AltScreenTextAtExit();
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.MouseReporting());
    const auto handed_back = s.TerminalLineMode();
    ASSERT_TRUE(handed_back.has_value());
    EXPECT_TRUE(handed_back->echo && handed_back->line_editing) << "echo and line editing again";
  }
}

// A failure the program does not handle: the screen is handed back, the one-line report and the
// prompt are written, keys typed before the prompt do not count, and a fresh key ends the
// program with status 255. The file may not grow past its size, so Add Area's shift fails.
TEST(AreaEditSession, AFailureIsReportedAfterTheScreenAndWaitsForAFreshKey) {
  const std::string original = FullBoard();
  ASSERT_EQ(original.size(), 2048U);
  pty::TempDir directory;
  pty::Session s(EditorOnAFullBoard(directory));
  ASSERT_TRUE(ReachTheAddAreaWarning(s)) << s.Text();

  // Enter closes the warning and starts the shift; the "x" typed with it comes before the prompt.
  s.Send("\rx");
  ASSERT_TRUE(s.WaitFor("Press any key to return to system")) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  const auto report = s.Find("Disk full in line 0 of module LISTAREA at address ");
  ASSERT_TRUE(report.has_value()) << s.Text();
  EXPECT_EQ(s.Find("Press any key to return to system")->first, report->first + 2);
  // The cursor came back to the top-left corner with the shell's screen: the report starts
  // there, with no empty line before it.
  EXPECT_EQ(*report, (std::pair{0, 0}));
  EXPECT_FALSE(s.WaitExit(std::chrono::milliseconds(300)).has_value()) << "ended on type-ahead";

  s.Send("y");
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 255}));
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

// A crash signal while the prompt waits ends the process by that signal with the console's
// mode (echo, line editing) back as it was before the prompt.
TEST(AreaEditSession, ACrashSignalAtThePromptRestoresTheConsoleMode) {
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(signal));
    pty::TempDir directory;
    pty::Options options = EditorOnAFullBoard(directory);
    options.env = WithTheProgramsCrashHandlers();
    pty::Session s(options);
    ASSERT_TRUE(ReachTheAddAreaWarning(s)) << s.Text();
    s.Key(Named::kEnter);
    ASSERT_TRUE(s.WaitFor("Press any key to return to system")) << s.Text();
    const auto waiting = s.TerminalLineMode();
    ASSERT_TRUE(waiting.has_value());
    EXPECT_FALSE(waiting->echo || waiting->line_editing) << "the prompt waits for one key";
    kill(s.Pid(), signal);
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{true, signal}));
    const auto handed_back = s.TerminalLineMode();
    ASSERT_TRUE(handed_back.has_value());
    EXPECT_TRUE(handed_back->echo && handed_back->line_editing) << "echo and line editing again";
  }
}

// A termination request at the prompt ends the wait as a key would, with the failure's status.
TEST(AreaEditSession, ATerminationRequestEndsTheWaitAfterAFailure) {
  pty::TempDir directory;
  pty::Session s(EditorOnAFullBoard(directory));
  ASSERT_TRUE(ReachTheAddAreaWarning(s)) << s.Text();
  s.Key(Named::kEnter);
  ASSERT_TRUE(s.WaitFor("Press any key to return to system")) << s.Text();
  kill(s.Pid(), SIGTERM);
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 255}));
}

// The key that ends the wait is read whole and is any key: the rest of an arrow key's sequence
// is not left for the shell, and Ctrl+C, Ctrl+Z and Ctrl+\ end the wait like any other key,
// with the failure's status, not an interrupt, a stop or a quit.
TEST(AreaEditSession, AnyWholeKeyEndsTheWaitAfterAFailure) {
  const std::pair<const char*, std::string_view> keys[] = {
      {"arrow", "\033[A"}, {"Ctrl+C", "\x03"}, {"Ctrl+Z", "\x1a"}, {"Ctrl+\\", "\x1c"}};
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    pty::TempDir directory;
    pty::Session s(EditorOnAFullBoard(
        directory, "; echo status=$?; IFS= read -r left; echo \"left=[$left]\""));
    ASSERT_TRUE(ReachTheAddAreaWarning(s)) << s.Text();
    s.Key(Named::kEnter);
    ASSERT_TRUE(s.WaitFor("Press any key to return to system")) << s.Text();
    s.Send(key);
    ASSERT_TRUE(s.WaitFor("status=255")) << s.Text();
    s.Send("\r");
    ASSERT_TRUE(s.WaitFor("left=")) << s.Text();
    EXPECT_TRUE(s.Shows("left=[]")) << s.Text();
    EXPECT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  }
}

// A paste is text for the focused box and nothing else: its Tab becomes a blank, its line break
// nothing, and neither moves the focus or presses a button. In the list it does nothing at all.
TEST(AreaEditSession, APasteIsTypedIntoTheDescriptionBoxOnly) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 11, .count = 5});
  const std::string original(board.begin(), board.end());
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Session s(pty::EditorIn(directory));
  ASSERT_TRUE(pty::OpenList(s, " 5. ")) << s.Text();
  s.Key(Named::kDown).Key(Named::kDown);

  // In the list the letters and the line break of a paste choose no line and press no button
  // (x would be Exit, e Edit): Edit afterwards still opens the second area.
  s.Send("\033[200~xe4\r\033[201~");
  s.Alt('e');
  ASSERT_TRUE(s.WaitFor("SF File Areas EDITOR")) << s.Text();
  ASSERT_TRUE(s.WaitFor("Area Number:  2")) << s.Text();
  s.Key(Named::kTab);  // to the description, its whole text selected
  s.Send("\033[200~Pasted\tIn\r\n\033[201~");
  ASSERT_TRUE(s.WaitFor("Pasted In")) << s.Text();
  s.Send("!");  // the focus is still in the box
  ASSERT_TRUE(s.WaitFor("Pasted In!")) << s.Text();
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original) << "nothing saved by the paste";
  s.Alt('s');
  ASSERT_TRUE(s.WaitUntil([&] {
    return RecordAt(directory.Read("VIVUDUZ.DAT"), 2).DescriptionValue() == "Pasted In!";
  })) << s.Text();
}

// Signals that interrupt the reads of the terminal while keys are typed ahead (here the window
// size signal, over and over) lose no key and end nothing.
TEST(AreaEditSession, InterruptedReadsLoseNoKey) {
  pty::TempDir directory;
  pty::Session s(OnAFiveAreaBoard(directory));
  ASSERT_NO_FATAL_FAILURE(OpenAreaOneOnItsDescription(s));
  std::string typed;     // as the screen shows it
  std::string expected;  // as the record holds it, in the code page
  for (int i = 0; i < 15; ++i) {
    const char letter = static_cast<char>('a' + i);
    s.Send(std::string(1, letter) + "\xC3\xA9");
    kill(s.Pid(), SIGWINCH);
    typed.append(1, letter).append("\u00e9");
    expected.append(1, letter).append("\x82");
  }
  ASSERT_TRUE(s.WaitFor(typed)) << s.Text();
  s.Alt('s');
  ASSERT_TRUE(s.WaitUntil([&] {
    return RecordAt(directory.Read("VIVUDUZ.DAT"), 1).DescriptionValue() == expected;
  })) << RecordAt(directory.Read("VIVUDUZ.DAT"), 1).DescriptionValue();
  EXPECT_FALSE(s.WaitExit(std::chrono::milliseconds(0)).has_value());
}

// Keys typed far ahead of the program (here thousands of characters in one go, as a paste without
// brackets sends them) all arrive, in order, characters of several bytes among them.
TEST(AreaEditSession, KeysTypedFarAheadAllArriveInOrder) {
  pty::TempDir directory;
  pty::Session s(OnAFiveAreaBoard(directory));
  ASSERT_NO_FATAL_FAILURE(OpenAreaOneOnItsDescription(s));
  std::string typed;     // UTF-8, as sent
  std::string expected;  // the code page, as saved: the first characters, to the capacity
  for (int i = 0; i < 6000; ++i) {
    const char letter = static_cast<char>('a' + i % 26);
    typed += letter;
    expected += letter;
    if (i % 7 == 0) {
      typed += "\xC3\xA9";
      expected += '\x82';
    }
  }
  s.Send(typed);
  // The box shows the end of its text, with the caret after the last character.
  ASSERT_TRUE(s.WaitFor(typed.substr(typed.size() - 24))) << s.Text();
  s.Key(Named::kHome).Send("|");
  s.Alt('s');
  expected = "|" + expected.substr(0, 39);
  ASSERT_TRUE(s.WaitUntil([&] {
    return RecordAt(directory.Read("VIVUDUZ.DAT"), 1).DescriptionValue() == expected;
  })) << RecordAt(directory.Read("VIVUDUZ.DAT"), 1).DescriptionValue();
}

}  // namespace
