// SPDX-License-Identifier: MIT
// The real program across terminal types and locales: in each, what carries meaning stays
// visible (frame corners, the focused button's box, which option of each pair is selected,
// the selected list line) and the focus and the mouse work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "areafile/record.h"
#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

class TerminalMatrix : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
 protected:
  TerminalMatrix() {
    const std::vector<std::uint8_t> board =
        tools::MakeSampleBoard({.seed = 21, .count = 30, .odd = false});
    directory_.Write("VIVUDUZ.DAT", std::string(board.begin(), board.end()));
  }

  pty::Options Options() const {
    pty::Options options;
    options.program = pty::BinaryPath("areaedit");
    options.directory = directory_.Path();
    options.env = {{"TERM", std::get<0>(GetParam())}, {"LANG", std::get<1>(GetParam())}};
    return options;
  }

 private:
  pty::TempDir directory_;
};

bool Blank(const pty::Session& s, int row, int col) {
  return s.At(row, col).text == " ";
}

// How a cell looks apart from its character.
std::tuple<int, int, bool, bool, bool> Look(const pty::Cell& cell) {
  return {cell.fore, cell.back, cell.bold, cell.reverse, cell.underline};
}

// The option buttons "(x)" of a row, left to right: whether each shows a mark.
std::vector<bool> OptionMarks(const pty::Session& s, int row) {
  std::vector<bool> marks;
  for (int col = 0; col + 2 < s.Cols(); ++col) {
    if (s.At(row, col).text == "(" && s.At(row, col + 2).text == ")") {
      marks.push_back(!Blank(s, row, col + 1));
      col += 2;
    }
  }
  return marks;
}

// The About window (rows 3-19, columns 8-70): its bottom corners, the corners of its "About..."
// frame (rows 5-15, columns 11-67), and the box of the focused OK button (rows 16-18, columns
// 33-44) with its lines.
constexpr std::array<std::pair<int, int>, 14> kAboutMarks = {{{19, 8},
                                                              {19, 70},
                                                              {5, 11},
                                                              {5, 67},
                                                              {15, 11},
                                                              {15, 67},
                                                              {16, 33},
                                                              {16, 44},
                                                              {18, 33},
                                                              {18, 44},
                                                              {16, 38},
                                                              {18, 38},
                                                              {17, 33},
                                                              {17, 44}}};

TEST_P(TerminalMatrix, WhatCarriesMeaningStaysVisibleAndFocusAndMouseWork) {
  pty::Session s(Options());
  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  // Curses may still be drawing: wait for the marks, then name any that stays blank.
  s.WaitUntil([&] {
    return std::none_of(kAboutMarks.begin(), kAboutMarks.end(),
                        [&](const auto& mark) { return Blank(s, mark.first, mark.second); });
  });
  for (const auto& [row, col] : kAboutMarks)
    EXPECT_FALSE(Blank(s, row, col)) << row << ", " << col << "\n" << s.Text();
  // The focused button's box differs from the frame's plain one.
  EXPECT_NE(s.At(16, 38).text + s.At(16, 33).text, s.At(15, 38).text + s.At(15, 11).text)
      << s.Text();

  // The cursor stands on the focused button's access letter, the O of OK, which stands out
  // from the rest of the caption (underlined where there are no colours).
  EXPECT_TRUE(s.WaitUntil([&] {
    return s.CursorPosition() == std::pair{17, 38};
  })) << s.CursorPosition().first
      << ", " << s.CursorPosition().second;
  EXPECT_EQ(s.At(17, 38).text + s.At(17, 39).text, "OK");
  EXPECT_NE(Look(s.At(17, 38)), Look(s.At(17, 39)));

  s.Key(Named::kEnter);
  ASSERT_TRUE(s.WaitFor("Zare Devi File Areas")) << s.Text();
  ASSERT_TRUE(s.WaitFor(" 4. ")) << s.Text();

  // The list's scroll bar on the right border of the list box (rows 4-15, column 77): both
  // arrows shown, the thumb at the top of the track and unlike it.
  ASSERT_TRUE(s.WaitUntil([&] { return !Blank(s, 15, 77); })) << s.Text();
  EXPECT_FALSE(Blank(s, 4, 77)) << s.Text();
  EXPECT_FALSE(Blank(s, 5, 77)) << s.Text();
  EXPECT_FALSE(Blank(s, 6, 77)) << s.Text();
  EXPECT_NE(s.At(5, 77).text, s.At(6, 77).text) << s.Text();

  // A click on the line of area 3 selects it: it stands out from the line below.
  const auto line = s.Find(" 3. ");
  ASSERT_TRUE(line.has_value()) << s.Text();
  const int text_col = line->second + 1;
  s.Click(line->first, text_col + 4);
  ASSERT_TRUE(s.WaitUntil([&] {
    return Look(s.At(line->first, text_col)) != Look(s.At(line->first + 1, text_col));
  })) << s.Text();
  // The cursor stands on the selected line.
  EXPECT_TRUE(s.WaitUntil([&] { return s.CursorPosition().first == line->first; }));

  s.Alt('e');
  ASSERT_TRUE(s.WaitFor("Area Number:  3")) << s.Text();

  // The five option pairs of the editor, on rows 10 and 13: each shows which one is selected.
  ASSERT_TRUE(s.WaitUntil([&] {
    return OptionMarks(s, 10).size() == 6 && OptionMarks(s, 13).size() == 4;
  })) << s.Text();
  std::vector<bool> marks = OptionMarks(s, 10);
  const std::vector<bool> lower = OptionMarks(s, 13);
  marks.insert(marks.end(), lower.begin(), lower.end());
  ASSERT_EQ(marks.size(), 10U) << s.Text();
  for (std::size_t pair = 0; pair < 5; ++pair) {
    EXPECT_NE(marks[2 * pair], marks[2 * pair + 1]) << "pair " << pair << "\n" << s.Text();
  }

  // Tab and Shift+Tab move the focus, and the cursor with it: from the access level (row 7) to
  // the description (row 4) and back.
  ASSERT_TRUE(s.WaitUntil([&] { return s.CursorPosition().first == 7; })) << s.Text();
  s.Key(Named::kTab);
  EXPECT_TRUE(s.WaitUntil([&] { return s.CursorPosition().first == 4; })) << s.Text();
  s.Key(Named::kTab, pty::kShift);
  EXPECT_TRUE(s.WaitUntil([&] { return s.CursorPosition().first == 7; })) << s.Text();
}

std::string SettingName(const ::testing::TestParamInfo<TerminalMatrix::ParamType>& info) {
  std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(TermAndLocale, TerminalMatrix,
                         ::testing::Combine(::testing::Values("xterm-256color", "linux", "vt100",
                                                              "screen"),
                                            ::testing::Values("C.UTF-8", "C")),
                         SettingName);

}  // namespace

namespace {

// A Latin-1 locale made for the test with localedef: its directory (for LOCPATH), or empty when
// the locale sources are missing.
const std::string& Latin1LocaleDirectory() {
  static const std::string directory = [] {
    static pty::TempDir made;
    const std::string command =
        "localedef -i en_US -f ISO-8859-1 " + made.Path() + "/en_US.ISO-8859-1 >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? made.Path() : std::string();
  }();
  return directory;
}

std::string DescriptionOf(const std::string& file, std::size_t area) {
  areafile::FileAreaRecord record;
  const std::size_t offset = (area - 1) * areafile::kRecordSize;
  for (std::size_t i = 0; i < areafile::kRecordSize; ++i)
    record.bytes[i] = static_cast<std::uint8_t>(file[offset + i]);
  return record.DescriptionValue();
}

// The editor in an 8-bit locale, on a board of four areas in a directory of its own.
class EightBitLocale : public ::testing::Test {
 protected:
  EightBitLocale() {
    const std::vector<std::uint8_t> board =
        tools::MakeSampleBoard({.seed = 8, .count = 4, .odd = false});
    directory_.Write("VIVUDUZ.DAT", std::string(board.begin(), board.end()));
  }

  // The options that start areaedit there with these locale variables, read as Latin-1.
  pty::Options InLocale(std::vector<std::pair<std::string, std::string>> env) const {
    pty::Options options;
    options.program = pty::BinaryPath("areaedit");
    options.directory = directory_.Path();
    options.env = std::move(env);
    options.latin1 = true;
    return options;
  }

  // From the About window to the editor showing area 2.
  static void EditArea2(pty::Session& s) {
    s.Key(Named::kEnter);
    ASSERT_TRUE(s.WaitFor(" 2. ")) << s.Text();
    s.Key(Named::kDown).Key(Named::kDown);
    s.Alt('e');
    ASSERT_TRUE(s.WaitFor("Area Number:  2")) << s.Text();
  }

  pty::TempDir directory_;
};

// In an 8-bit locale the frames come from the line-drawing set, the option dot is a '*', the
// letters the set holds show as themselves, and typed characters go back through the same
// tables: an e with acute accent is stored as the code page's byte for it, a character the code
// page lacks is refused with a beep.
TEST_F(EightBitLocale, Latin1ShowsWhatItHoldsAndTypingMapsBack) {
  const std::string& locales = Latin1LocaleDirectory();
  if (locales.empty()) GTEST_SKIP() << "localedef cannot make en_US.ISO-8859-1 (package locales)";
  pty::Session s(InLocale({{"LANG", "en_US.ISO-8859-1"}, {"LOCPATH", locales}}));
  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  ASSERT_TRUE(s.WaitUntil([&] { return s.At(19, 8).text == "\u2514"; })) << s.Text();
  EXPECT_EQ(s.At(5, 11).text, "\u250C");  // the frame's corner, drawn from the line-drawing set
  EXPECT_EQ(s.At(16, 34).text, "=");      // the focused button's double line

  ASSERT_NO_FATAL_FAILURE(EditArea2(s));
  ASSERT_TRUE(s.WaitFor("(*) NO")) << s.Text();

  const auto beeps = std::count(s.Output().begin(), s.Output().end(), '\a');
  s.Key(Named::kTab).Send("Caf\xE9 \xA4X");  // the currency sign is not in the code page
  ASSERT_TRUE(s.WaitFor("Caf\u00E9 X")) << s.Text();
  EXPECT_GT(std::count(s.Output().begin(), s.Output().end(), '\a'), beeps);
  s.Alt('s');
  s.Alt('x');
  ASSERT_TRUE(s.WaitFor(" 2. Caf\u00E9 X")) << s.Text();
  s.Alt('x');
  ASSERT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  EXPECT_EQ(DescriptionOf(directory_.Read("VIVUDUZ.DAT"), 2), "Caf\x82 X");
}

// In the C locale a byte above 127 is no character of the locale: typed, it is refused with a
// beep as a character the code page lacks is, never dropped without a word.
TEST_F(EightBitLocale, InTheCLocaleAByteAbove127IsRefusedWithABeep) {
  pty::Session s(InLocale({{"LANG", "C"}, {"LC_ALL", "C"}}));
  ASSERT_TRUE(s.WaitFor("Pimlo's File Editor")) << s.Text();
  ASSERT_NO_FATAL_FAILURE(EditArea2(s));

  s.Key(Named::kTab).Send("Ab");
  ASSERT_TRUE(s.WaitFor("Ab ")) << s.Text();
  const auto beeps = std::count(s.Output().begin(), s.Output().end(), '\a');
  s.Send("\xE9");
  ASSERT_TRUE(s.WaitUntil([&] {
    return std::count(s.Output().begin(), s.Output().end(), '\a') > beeps;
  })) << s.Text();
  s.Send("c");
  ASSERT_TRUE(s.WaitFor("Abc ")) << s.Text();
  s.Alt('s');
  s.Alt('x');
  ASSERT_TRUE(s.WaitFor(" 2. Abc")) << s.Text();
  s.Alt('x');
  ASSERT_EQ(s.WaitExit(), (pty::ExitStatus{false, 0})) << s.Text();
  EXPECT_EQ(DescriptionOf(directory_.Read("VIVUDUZ.DAT"), 2), "Abc");
}

}  // namespace
