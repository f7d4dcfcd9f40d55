// SPDX-License-Identifier: MIT
// The round trip: export then import gives back what the editor itself makes of the file when
// every area is shown and saved unchanged, one after another, and the list is left with Exit;
// and of a file the editor wrote, the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/areatool/support.h"
#include "tests/windows/session.h"
#include "tools/sample_board.h"

namespace areatool::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records of random bytes with a few values that files written elsewhere hold more often than
// chance gives: flag bytes of 0, 1, 2 and 255, length bytes above the capacity, byte 0 and
// blanks at the ends of strings.
Bytes RandomBoard(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  Bytes bytes(static_cast<std::size_t>(count) * 256);
  for (auto& byte : bytes)
    byte = static_cast<std::uint8_t>(random());
  const std::uint8_t flag_values[] = {0, 1, 2, 255};
  for (int n = 0; n < count; ++n) {
    std::uint8_t* record = bytes.data() + static_cast<std::size_t>(n) * 256;
    record[2] = static_cast<std::uint8_t>(random() % 48);
    record[43] = static_cast<std::uint8_t>(random() % 64);
    record[104] = static_cast<std::uint8_t>(random() % 64);
    for (std::size_t flag = 165; flag < 170; ++flag)
      record[flag] = flag_values[random() % 4];
    if (n % 3 == 0) record[3] = ' ';
    if (n % 4 == 0) record[44] = 0;
  }
  return bytes;
}

class RoundTrip : public windows::testing::ProgramTest {
 protected:
  // What the editor makes of the board: area 1 edited, then Save and Next through every
  // area, the editor's Exit and the list's Exit.
  Bytes SavedByTheEditor(const Bytes& board) {
    areafile::testing::WriteBytes(board);
    const int count = static_cast<int>(board.size() / 256);
    auto& p = OpenList();
    if (count > 0) {
      SelectLine(1);
      p.Key("A-e");
      for (int n = 1; n < count; ++n)
        p.Keys({"A-s", "A-n"});
      p.Keys({"A-s", "A-x"});
    }
    p.Key("A-x");
    EXPECT_TRUE(p.Finished());
    return Board();
  }

  // Exports the board as it is in the file and imports the export again.
  Bytes ExportedAndImported(const Bytes& board, const std::string& format) {
    areafile::testing::WriteBytes(board);
    const ToolRun exported = RunAreatool({"export", "--format", format});
    EXPECT_EQ(exported.status, 0) << exported.err;
    if (board.size() % 256 != 0) {
      EXPECT_EQ(exported.err, "areatool: VIVUDUZ.DAT: the partial record of " +
                                  std::to_string(board.size() % 256) +
                                  " bytes at the end is no area and is not exported\n");
    } else {
      EXPECT_EQ(exported.err, "");
    }
    WriteText("areas.txt", exported.out);
    const ToolRun imported = RunAreatool({"import", "--format", format, "areas.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    return areafile::testing::FileBytes();
  }

  void ExpectRoundTrip(const Bytes& board) {
    const Bytes saved = SavedByTheEditor(board);
    ASSERT_EQ(saved.size(), board.size() / 256 * 256);
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      EXPECT_EQ(ExportedAndImported(board, format), saved);
      EXPECT_EQ(ExportedAndImported(saved, format), saved);
    }
  }
};

TEST_F(RoundTrip, OfSampleBoardsGivesWhatTheEditorsSaveOfEveryAreaGives) {
  for (const tools::SampleBoardOptions& options :
       {tools::SampleBoardOptions{.seed = 3, .count = 30, .odd = true},
        tools::SampleBoardOptions{.seed = 8, .count = 20, .odd = false}}) {
    SCOPED_TRACE(options.seed);
    ExpectRoundTrip(tools::MakeSampleBoard(options));
  }
}

TEST_F(RoundTrip, OfRecordsOfRandomBytesGivesWhatTheEditorsSaveOfEveryAreaGives) {
  ExpectRoundTrip(RandomBoard(11, 30));
}

// The area number of each line of check's report.
std::set<int> ReportedAreas(const std::string& report) {
  std::set<int> areas;
  for (const std::string& line : Lines(report)) {
    if (line.starts_with("area ")) areas.insert(std::stoi(line.substr(5)));
  }
  return areas;
}

// check names every area that the editor's unchanged Save changes; after that Save, all it can
// still name are repeated descriptions and full-length paths, whose backslash the Save cuts off.
TEST_F(RoundTrip, CheckNamesEveryAreaThatTheEditorsSaveChanges) {
  for (const Bytes& board :
       {RandomBoard(29, 30), tools::MakeSampleBoard({.seed = 4, .count = 30, .odd = true})}) {
    const Bytes saved = SavedByTheEditor(board);
    areafile::testing::WriteBytes(board);
    const std::set<int> reported = ReportedAreas(RunAreatool({"check"}).out);
    int changed = 0;
    for (int n = 1; n <= 30; ++n) {
      const auto at = static_cast<std::ptrdiff_t>(n - 1) * 256;
      if (!std::equal(board.begin() + at, board.begin() + at + 256, saved.begin() + at)) {
        ++changed;
        EXPECT_TRUE(reported.count(n) > 0) << "area " << n;
      }
    }
    EXPECT_GT(changed, 0);

    areafile::testing::WriteBytes(saved);
    for (const std::string& line : Lines(RunAreatool({"check"}).out)) {
      EXPECT_TRUE(line.find("the same Description as area") != std::string::npos ||
                  line.find("does not end in a backslash") != std::string::npos)
          << line;
    }
  }
}

// A sample board without odd records is what the editor writes: the largest one comes back
// byte for byte, its last area included.
TEST_F(RoundTrip, OfTheLargestBoardGivesBackEveryArea) {
  const Bytes board = tools::MakeSampleBoard({.seed = 21, .count = 32767});
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(ExportedAndImported(board, format), board);
  }
}

TEST_F(RoundTrip, OfAnEmptyFileGivesAnEmptyFile) {
  ExpectRoundTrip({});
}

}  // namespace
}  // namespace areatool::testing
