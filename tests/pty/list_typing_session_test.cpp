// SPDX-License-Identifier: MIT
// The real program in a real terminal: letters typed in the area list find lines and press no
// button, F1 shows the toolkit's help, a button slid off before the release does nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "areafile/convert.h"
#include "areafile/record.h"
#include "tests/pty/pty_session.h"

namespace {

using pty::Named;

std::string LetterBoard() {
  std::string bytes;
  for (const char* description : {"Sysop", "Xmas", "Docs", "Radio", "Archive", "Games", "Area 7",
                                  "Area 8", "Area 9", "Area 10", "Area 11", "Area 12"}) {
    areafile::FileAreaRecord record{};
    areafile::StringStore(description, record.Description());
    record.SetAccessLevel(10);
    for (const std::uint8_t byte : record.bytes)
      bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

TEST(ListTypingSession, LettersFindLinesAndTheFileStaysAsItWas) {
  const std::string original = LetterBoard();
  pty::TempDir directory;
  directory.Write("VIVUDUZ.DAT", original);
  pty::Session s(pty::EditorIn(directory));

  ASSERT_TRUE(pty::OpenList(s, " 12. Area 12")) << s.Text();

  // The cursor stands on the selected line. Backspaces empty the search text, so that the
  // next text makes a search of its own however fast it follows.
  const auto selects = [&s](const std::string& line) {
    const auto place = s.Find(line);
    return place && s.WaitUntil([&] { return s.CursorPosition().first == place->first; });
  };
  s.Send("x");
  EXPECT_TRUE(selects(" 2. Xmas")) << s.Text();
  std::string before = "x";
  for (const auto& [typed, line] :
       {std::pair{"a", " 5. Archive"}, std::pair{"d", " 3. Docs"}, std::pair{"12", " 12. Area 12"},
        std::pair{"gam", " 6. Games"}, std::pair{"r", " 4. Radio"}}) {
    for (std::size_t i = 0; i < before.size(); ++i)
      s.Key(Named::kBackspace);
    s.Send(typed);
    before = typed;
    EXPECT_TRUE(selects(line)) << typed << "\n" << s.Text();
  }

  // Alpha pressed, the pointer slid to the list, released there: nothing is sorted.
  const auto alpha = s.Find("Alpha");
  const auto line = s.Find(" 1. Sysop");
  ASSERT_TRUE(alpha && line);
  s.Press(alpha->first, alpha->second).Release(line->first, line->second + 4);

  s.Key(Named::kF1);
  ASSERT_TRUE(s.WaitFor("Typing in a list")) << s.Text();
  EXPECT_TRUE(s.Shows("Alt+X Exit"));
  s.Key(Named::kEscape);
  ASSERT_TRUE(s.WaitGone("Typing in a list")) << s.Text();
  EXPECT_TRUE(s.Shows("Zare Devi File Areas")) << "no command rebuilt the list";
  EXPECT_TRUE(s.Shows(" 1. Sysop"));
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);

  s.Alt('x');
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Text();
  EXPECT_EQ(*status, (pty::ExitStatus{false, 0}));
  EXPECT_EQ(directory.Read("VIVUDUZ.DAT"), original);
}

}  // namespace
