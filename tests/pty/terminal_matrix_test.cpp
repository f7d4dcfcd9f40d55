// The real program across terminal types and locales: in each, what carries meaning stays
// visible (frame corners, the focused button's box, which option of each pair is selected,
// the selected list line) and the focus and the mouse work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/pty/pty_session.h"
#include "tools/sample_board.h"

namespace {

using pty::Named;

class TerminalMatrix : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
 protected:
  TerminalMatrix() {
    const std::vector<std::uint8_t> board =
        tools::MakeSampleBoard({.seed = 21, .count = 9, .odd = false});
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
std::tuple<int, int, bool, bool> Look(const pty::Cell& cell) {
  return {cell.fore, cell.back, cell.bold, cell.reverse};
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
  // from the rest of the caption wherever there are colours.
  EXPECT_TRUE(s.WaitUntil([&] {
    return s.CursorPosition() == std::pair{17, 38};
  })) << s.CursorPosition().first
      << ", " << s.CursorPosition().second;
  EXPECT_EQ(s.At(17, 38).text + s.At(17, 39).text, "OK");
  if (std::string_view(std::get<0>(GetParam())) != "vt100") {
    EXPECT_NE(Look(s.At(17, 38)), Look(s.At(17, 39)));
  }

  s.Key(Named::kEnter);
  ASSERT_TRUE(s.WaitFor("Zare Devi File Areas")) << s.Text();
  ASSERT_TRUE(s.WaitFor(" 4. ")) << s.Text();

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
