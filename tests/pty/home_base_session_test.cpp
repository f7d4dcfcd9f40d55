// SPDX-License-Identifier: MIT
// The real program keeps the keyboard where the operator can see it: nothing acts while the
// terminal is too small, and after a command a plain letter is still the list's.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

TEST(AreaEditHomeBase, NoKeyActsUnderTheNoticeAndALetterAfterACommandIsTheLists) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 11, .count = 5});
  const std::string original(board.begin(), board.end());
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Session s(pty::EditorIn(directory));
  ASSERT_TRUE(pty::OpenList(s, " 5. ")) << s.Text();

  // Alpha and Exit under the notice do nothing; Ctrl+Z, read after them, still works, so once
  // the terminal is handed back the two keys are known to have been read.
  s.Resize(20, 60);
  ASSERT_TRUE(s.WaitFor("please enlarge it.")) << s.Text();
  s.Alt('a').Alt('x').Send("\x1a");
  ASSERT_TRUE(s.WaitUntil([&] { return s.AltScreenExits() == 1; })) << s.Text();
  kill(s.Pid(), SIGCONT);  // stopped, unless its process group has no shell to continue it
  ASSERT_TRUE(s.WaitUntil([&] { return s.AltScreenEntries() == 2; })) << s.Text();
  s.Resize(24, 80);
  ASSERT_TRUE(s.WaitFor(" 5. ")) << s.Text();
  EXPECT_TRUE(s.Shows("Zare Devi File Areas")) << "not sorted: " << s.Text();
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);

  // After Alpha the list has the keyboard: "x" is a search key, not Exit, so the Edit after it
  // opens the editor.
  s.Alt('a');
  ASSERT_TRUE(s.WaitFor("Pimlo's FileArea Editor.")) << s.Text();
  s.Send("x").Alt('e');
  ASSERT_TRUE(s.WaitFor("SF File Areas EDITOR")) << s.Text();
  s.Alt('x');
  ASSERT_TRUE(s.WaitGone("SF File Areas EDITOR")) << s.Text();
  s.Send("x").Alt('e');
  ASSERT_TRUE(s.WaitFor("SF File Areas EDITOR")) << s.Text();
  s.Alt('x').Alt('x');
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
}

}  // namespace
