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
      EXPECT_TRUE(exported.err.starts_with("areatool: VIVUDUZ.DAT: the partial record of " +
                                           std::to_string(board.size() % 256) +
                                           " bytes at the end is no area and is not exported\n"))
          << exported.err;
    } else {
      EXPECT_EQ(exported.err.find("partial record"), std::string::npos);
    }
    WriteText("areas.txt", exported.out);
    const ToolRun imported = RunAreatool({"import", "--format", format, "areas.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    return areafile::testing::FileBytes();
  }

  // Export then import gives what the editor's unchanged Save of every area gives, with two
  // exceptions. A flag byte other than 0 and 1 comes back as 1, as the list shows it, where the
  // editor writes whatever the area before left its pair at. A description of 40 characters
  // that ends in blanks keeps them, as a Save of a longer text leaves them, where the unchanged
  // Save removes them.
  void ExpectRoundTrip(const Bytes& board) {
    const Bytes saved = SavedByTheEditor(board);
    ASSERT_EQ(saved.size(), board.size() / 256 * 256);
    Bytes expected = saved;
    for (std::size_t at = 0; at + 256 <= board.size(); at += 256) {
      for (std::size_t flag = 165; flag < 170; ++flag)
        expected[at + flag] = board[at + flag] != 0 ? 1 : 0;
      const std::size_t description = at + areafile::layout::kDescription;
      if (board[description] >= 40 && board[description + 1] != ' ' &&
          board[description + 40] == ' ') {
        std::copy_n(board.begin() + static_cast<std::ptrdiff_t>(description + 1), 40,
                    expected.begin() + static_cast<std::ptrdiff_t>(description + 1));
        expected[description] = 40;
      }
    }
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      EXPECT_EQ(ExportedAndImported(board, format), expected);
      EXPECT_EQ(ExportedAndImported(saved, format), saved);
    }
  }
};

// The texts typed into the editor's description and path boxes before a Save, chosen by the
// Save's own rules: blanks removed at both ends, the capacity kept after that, and a closing
// backslash added to a path that does not end in one before either.
struct TypedArea {
  const char* what;
  std::string description;
  std::string file_path;
  std::string upload_path;
};

const std::string kPath57 = "C:\\" + std::string(54, 'p');  // 57 characters

std::vector<TypedArea> TypedAreas() {
  const std::string d38(38, 'd');
  return {
      {"blanks around every text", "  Games  ", "  C:\\GAMES\\  ", " C:\\UP "},
      {"empty texts", "", "", ""},
      {"a description of 40 characters", std::string(40, 'D'), "C:\\A\\", "C:\\B\\"},
      {"50 characters whose 40th is a blank", std::string(39, 'D') + " " + std::string(10, 'x'),
       kPath57, kPath57 + "q"},
      {"two blanks at the cut", d38 + "  " + "tail", kPath57 + "qq", kPath57 + "qqq"},
      {"a blank at the cut of a path", "One", kPath57 + "qq ", kPath57 + "q "},
      {"paths of 59 and 60 that end in a backslash", "Two", kPath57 + "q\\", kPath57 + "qq\\"},
      {"paths longer than the field", "Three", kPath57 + std::string(8, 'r'),
       kPath57 + "qq  " + "\\"},
  };
}

// A Save-written record comes back byte for byte, whatever the editor's rules made of what was
// typed: the editor itself writes the table's areas, one Save each.
TEST_F(RoundTrip, OfEveryKindOfAreaTheEditorsSaveWritesGivesTheSameBytes) {
  const std::vector<TypedArea> typed = TypedAreas();
  areafile::testing::WriteBytes(Bytes(typed.size() * 256));
  auto& p = OpenList();
  SelectLine(1);
  p.Key("A-e");
  for (std::size_t k = 0; k < typed.size(); ++k) {
    Retype(windows::editor::kDescription, typed[k].description);
    Retype(windows::editor::kFilePath, typed[k].file_path);
    Retype(windows::editor::kUploadPath, typed[k].upload_path);
    p.Key("A-s");
    if (k + 1 < typed.size()) p.Key("A-n");
  }
  p.Keys({"A-x", "A-x"});
  ASSERT_TRUE(p.Finished());
  const Bytes saved = Board();
  ASSERT_EQ(saved.size(), typed.size() * 256);

  // The table holds what it says: a description cut after a blank, paths cut to 60 characters
  // with and without their backslash and with a blank at the end.
  const auto record = [&saved](std::size_t area) {
    areafile::FileAreaRecord r;
    std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(area * 256), 256, r.bytes.begin());
    return r;
  };
  EXPECT_EQ(record(3).DescriptionValue(), std::string(39, 'D') + " ");
  EXPECT_EQ(record(4).DescriptionValue(), std::string(38, 'd') + "  ");
  EXPECT_EQ(record(3).FilePathValue().size(), 58u);
  EXPECT_TRUE(record(3).UploadPathValue().ends_with("q\\"));
  EXPECT_EQ(record(4).UploadPathValue().size(), 60u);
  EXPECT_TRUE(record(4).UploadPathValue().ends_with("qqq"));
  EXPECT_EQ(record(5).FilePathValue(), kPath57 + "qq ");
  EXPECT_EQ(record(5).UploadPathValue(), kPath57 + "q \\");
  EXPECT_EQ(record(7).UploadPathValue(), kPath57 + "qq ");

  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(ExportedAndImported(saved, format), saved);
  }
}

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

// The list shows any flag byte but 0 as set; the export gives what the list shows and names the
// areas that held another byte.
TEST_F(RoundTrip, AFlagByteOtherThanZeroOrOneIsExportedAsTheListShowsIt) {
  Bytes board(14 * 256);
  for (std::size_t n = 0; n < 14; ++n) {
    // Area 1 holds 1 and 0, areas 2 ... 13 a byte of 2 or 255 in one flag, area 14 only zeros.
    if (n == 0) board[165] = 1;
    if (n > 0 && n < 13) board[n * 256 + 165 + n % 5] = n % 2 == 0 ? 2 : 255;
  }
  areafile::testing::WriteBytes(board);
  const ToolRun csv = RunAreatool({"export"});
  EXPECT_EQ(csv.err,
            "areatool: VIVUDUZ.DAT: areas 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more hold a flag "
            "byte other than 0 and 1, exported as set, as the list shows it\n");
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_NE(lines[1].find(",1,0,0,0,0,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(",0,1,0,0,0,"), std::string::npos) << lines[2];
  EXPECT_NE(lines[5].find(",0,0,0,0,1,"), std::string::npos) << lines[5];
  EXPECT_NE(lines[6].find(",1,0,0,0,0,"), std::string::npos) << lines[6];
  EXPECT_NE(lines[14].find(",0,0,0,0,0,"), std::string::npos) << lines[14];

  areafile::testing::WriteBytes(Bytes(board.begin(), board.begin() + 3 * 256));
  const ToolRun json = RunAreatool({"export", "--format", "json"});
  EXPECT_EQ(json.err,
            "areatool: VIVUDUZ.DAT: areas 2 and 3 hold a flag byte other than 0 and 1, exported "
            "as set, as the list shows it\n");
  EXPECT_NE(json.out.find("\"SecurityEqualFlag\": true"), std::string::npos);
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
// still say are notes (repeated descriptions, full-length paths whose backslash the Save cuts
// off), and it ends with status 0.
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
    const ToolRun after = RunAreatool({"check"});
    EXPECT_EQ(after.status, 0) << after.out;
    for (const std::string& line : Lines(after.out)) {
      EXPECT_NE(line.find(": note: "), std::string::npos) << line;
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
