// SPDX-License-Identifier: MIT
// The screens README.md shows (the About window, the list, the editor) are the program's own, on
// the demo's board: each is compared whole with the code block under its marker, so the README
// cannot drift from the program. With AREAEDIT_UPDATE_README=1 in the environment the test
// writes the screens into README.md instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/windows/session.h"
#include "tools/sample_board.h"

namespace windows::testing {
namespace {

const std::string kReadme = std::string(AREAEDIT_SOURCE_DIR) + "/README.md";

// The screen as a code block's lines: blanks at the ends of the rows and empty rows at the
// bottom left out, as an editor would keep them.
std::string ScreenBlock(const std::string& screen) {
  std::string block;
  std::istringstream rows(screen);
  std::string row;
  std::string empty_rows;
  while (std::getline(rows, row)) {
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.empty()) {
      empty_rows += '\n';
      continue;
    }
    block += empty_rows + row + '\n';
    empty_rows.clear();
  }
  return block;
}

// Where the code block under "<!-- screen: NAME -->" begins and ends in the README's text: the
// first line after its opening fence, and its closing fence.
struct BlockPlace {
  std::size_t begin = std::string::npos;
  std::size_t end = std::string::npos;
};

BlockPlace FindBlock(const std::string& readme, std::string_view name) {
  const std::string marker = "<!-- screen: " + std::string(name) + " -->\n```text\n";
  const std::size_t at = readme.find(marker);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + marker.size();
  const std::size_t end = readme.find("```\n", begin);
  if (end == std::string::npos) return {};
  return {begin, end};
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReadmeScreens : public ProgramTest {
 protected:
  void SetUp() override {
    const auto board = tools::MakeSampleBoard({.seed = 7, .count = 60, .odd = true});
    WriteFile("VIVUDUZ.DAT", Bytes(board.begin(), board.end()));
  }

  // Compares the screen with the README's block of that name, or writes it there.
  void Pin(std::string_view name) {
    const std::string shown = ScreenBlock(Program().Text());
    std::string readme = ReadText(kReadme);
    const BlockPlace place = FindBlock(readme, name);
    ASSERT_NE(place.begin, std::string::npos)
        << "README.md has no block under <!-- screen: " << name << " -->";
    if (std::getenv("AREAEDIT_UPDATE_README") != nullptr) {
      readme.replace(place.begin, place.end - place.begin, shown);
      std::ofstream(kReadme, std::ios::binary | std::ios::trunc) << readme;
      return;
    }
    EXPECT_EQ(readme.substr(place.begin, place.end - place.begin), shown)
        << "the README's " << name
        << " screen is not the program's; AREAEDIT_UPDATE_README=1 writes it anew";
  }
};

TEST_F(ReadmeScreens, AreThoseOfTheProgram) {
  auto& p = Start();
  Pin("about");
  p.Key("Enter");
  ASSERT_TRUE(p.Shows(" 1. "));
  Pin("list");
  p.Key("Down").Key("Down").Key("A-e");
  ASSERT_TRUE(p.Shows("SF File Areas EDITOR"));
  Pin("editor");
}

}  // namespace
}  // namespace windows::testing
