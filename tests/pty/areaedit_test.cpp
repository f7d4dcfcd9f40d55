// The real program in a real terminal emulator: an operator's whole session, from the About
// window to the rewritten file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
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

TEST(AreaEditSession, EditSaveAndExitLeaveTheChangeAndExactlyTheAreasInUse) {
  // The odd records include a trailing partial record, which the rewrite at Exit drops.
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 11, .count = 20, .odd = true});
  const std::string original(board.begin(), board.end());
  const std::size_t areas = original.size() / areafile::kRecordSize;
  ASSERT_NE(original.size() % areafile::kRecordSize, 0U) << "the board should end in a fragment";

  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Options options;
  options.program = pty::BinaryPath("areaedit");
  options.directory = directory.Path();
  pty::Session s(options);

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

// A termination request or a dropped connection ends the program as a window-menu Close
// would: status 0, no rewrite (the trailing fragment is still there), the terminal handed back.
TEST(AreaEditSession, EndRequestsEndWithoutTheRewrite) {
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 5, .count = 12, .odd = true});
  const std::string original(board.begin(), board.end());
  for (const bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "hang-up" : "termination request");
    pty::TempDir directory;
    directory.Write("VIVUDUZ.DAT", original);
    pty::Options options;
    options.program = pty::BinaryPath("areaedit");
    options.directory = directory.Path();
    pty::Session s(options);
    ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
    s.Key(Named::kEnter);
    ASSERT_TRUE(s.WaitFor(" 12. ")) << s.Text();

    if (hang_up) {
      s.HangUp();
    } else {
      kill(s.Pid(), SIGTERM);
    }
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Text();
    EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
    if (!hang_up) {
      EXPECT_FALSE(s.AltScreen());
      EXPECT_TRUE(s.CursorVisible());
    }
    EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
  }
}

// A failure the program does not handle: the screen is handed back, the one-line report and the
// prompt are written, keys typed before the prompt do not count, and a fresh key ends the
// program with status 255. The file may not grow past its size, so Add Area's shift fails.
TEST(AreaEditSession, AFailureIsReportedAfterTheScreenAndWaitsForAFreshKey) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 4, .count = 8});
  const std::string original(board.begin(), board.end());
  ASSERT_EQ(original.size(), 2048U);
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Options options;
  // Four blocks of 512 bytes: the file as it is, and not one byte more. With the signal of an
  // oversized write ignored, the write fails instead.
  options.program = "/bin/sh";
  options.args = {"-c", "ulimit -f 4 && trap '' XFSZ && exec " + pty::BinaryPath("areaedit")};
  options.directory = directory.Path();
  pty::Session s(options);
  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  s.Key(Named::kEnter);
  ASSERT_TRUE(s.WaitFor(" 8. ")) << s.Text();
  s.Alt('d');
  ASSERT_TRUE(s.WaitFor("WARNING!")) << s.Text();

  // Enter closes the warning and starts the shift; the "x" typed with it comes before the prompt.
  s.Send("\rx");
  ASSERT_TRUE(s.WaitFor("Press any key to return to system")) << s.Text();
  EXPECT_FALSE(s.AltScreen());
  const auto report = s.Find("Disk full in line 0 of module LISTAREA at address ");
  ASSERT_TRUE(report.has_value()) << s.Text();
  EXPECT_EQ(s.Find("Press any key to return to system")->first, report->first + 2);
  EXPECT_FALSE(s.WaitExit(std::chrono::milliseconds(300)).has_value()) << "ended on type-ahead";

  s.Send("y");
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 255}));
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

}  // namespace
