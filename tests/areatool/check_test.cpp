// SPDX-License-Identifier: MIT
// check: one line per problem that an unchanged Save would change or a board would misread,
// its exit status, and that it writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "areafile/convert.h"
#include "tests/areatool/support.h"

namespace areatool::testing {
namespace {

using areafile::FileAreaRecord;
using areafile::testing::FileBytes;
using areafile::testing::InTempDir;
using areafile::testing::WriteBoard;

FileAreaRecord CleanArea(const std::string& description) {
  FileAreaRecord record;
  areafile::StringStore(description, record.Description());
  areafile::StringStore("C:\\FILES\\", record.FilePath());
  areafile::StringStore("C:\\UPLOAD\\", record.UploadPath());
  return record;
}

using Check = InTempDir;

// The board of ReportsOneOfEach...: one area for each thing check finds.
std::vector<FileAreaRecord> OneOfEach() {
  std::vector<FileAreaRecord> areas;
  for (const std::string& description :
       {std::string("Clean"), std::string(40, 'L'), std::string("No backslash"),
        std::string("Flag"), std::string("Padding"), std::string("Clean"), std::string(),
        std::string("Upload"), std::string("Full path"), std::string("Ends in blanks"),
        std::string("Short")}) {
    areas.push_back(CleanArea(description));
  }
  areas[1].bytes[areafile::layout::kDescription] = 45;
  areafile::StringStore("C:\\FILES", areas[2].FilePath());
  areas[3].SetFlagByte(areafile::Flag::kSearchable, 2);
  areas[4].bytes[areafile::layout::kDescription + 1 + 10] = 0;
  // " x": a value that starts with a blank.
  areas[6].bytes[areafile::layout::kDescription] = 2;
  areas[6].bytes[areafile::layout::kDescription + 1] = ' ';
  areas[6].bytes[areafile::layout::kDescription + 2] = 'x';
  areafile::StringStore("", areas[7].UploadPath());
  // As a Save stores a path typed longer than the field: the backslash cut off.
  areafile::StringStore("C:\\" + std::string(58, 'P') + "\\", areas[8].FilePath());
  // As a Save stores a 50-character text whose 40th character is a blank, and a path of 59
  // characters and a blank.
  areafile::StringStore(std::string(39, 'E') + " " + std::string(10, 'e'), areas[9].Description());
  areafile::StringStore(std::string(59, 'U') + " \\", areas[9].UploadPath());
  // Blanks at the end of a shorter description, which no Save leaves.
  areas[10].bytes[areafile::layout::kDescription] = 7;
  areas[10].bytes[areafile::layout::kDescription + 6] = ' ';
  areas[10].bytes[areafile::layout::kDescription + 7] = ' ';
  return areas;
}

const std::vector<std::string> kOneOfEachReport = {
    "area 2: Description has length byte 45, above its capacity 40",
    "area 3: FilePath does not end in a backslash",
    "area 4: SearchableFlag is the byte 2, not 0 or 1",
    "area 5: Description is padded with bytes other than blanks",
    "area 6: note: the same Description as area 1",
    "area 7: Description has blanks at its start, which a Save removes",
    "area 8: UploadPath does not end in a backslash",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, split to fit the line
    "area 9: note: FilePath fills its 60 characters without a closing backslash, which a Save "
    "cannot add",
    "area 10: note: Description fills its 40 characters and ends in blanks, as a Save keeps a "
    "longer text it cut there",
    "area 10: note: UploadPath fills its 60 characters without a closing backslash, which a "
    "Save cannot add",
    "area 11: Description has blanks at its end, which a Save removes",
    "area 12: a partial record of 10 bytes at the end of the file, which is no area and the "
    "rewrite drops",
};

TEST_F(Check, ReportsOneOfEachProblemByAreaAndWritesNothing) {
  WriteBoard(OneOfEach(), std::string(10, 'z'));
  const std::vector<std::uint8_t> before = FileBytes();

  const ToolRun run = RunAreatool({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.out), kOneOfEachReport);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(ScratchLeft());
}

// Notes, such as two areas of the same description (two new areas saved with the defaults),
// leave the status 0 unless --strict.
TEST_F(Check, NotesChangeTheStatusOnlyWhenStrict) {
  std::vector<FileAreaRecord> areas{CleanArea(""), CleanArea(""), CleanArea("Full")};
  areafile::StringStore(std::string(61, 'P'), areas[2].UploadPath());
  WriteBoard(areas);
  const std::vector<std::string> notes = {
      "area 2: note: the same Description as area 1",
      "area 3: note: UploadPath fills its 60 characters without a closing backslash, which a "
      "Save cannot add"};
  const ToolRun plain = RunAreatool({"check"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(Lines(plain.out), notes);
  const ToolRun strict = RunAreatool({"check", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(Lines(strict.out), notes);
}

TEST_F(Check, WritesItsFindingsAsJson) {
  WriteBoard(OneOfEach(), std::string(10, 'z'));
  const ToolRun run = RunAreatool({"check", "--format", "JSON"});
  EXPECT_EQ(run.status, 1);
  const auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["file"], "VIVUDUZ.DAT");
  EXPECT_EQ(report["areas"], 11);
  // Every line of the text report, from the JSON's problems and notes.
  std::vector<std::string> lines;
  for (const char* kind : {"problems", "notes"}) {
    for (const auto& finding : report[kind]) {
      lines.push_back("area " + std::to_string(finding["area"].get<int>()) +
                      (std::string(kind) == "notes" ? ": note: " : ": ") +
                      finding["message"].get<std::string>());
    }
  }
  std::vector<std::string> expected = kOneOfEachReport;
  std::stable_partition(expected.begin(), expected.end(), [](const std::string& line) {
    return line.find("note:") == std::string::npos;
  });
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(report["problems"][0]["field"], "Description");
  EXPECT_TRUE(report["problems"].back()["field"].is_null());

  WriteBoard({CleanArea("One")});
  const ToolRun clean = RunAreatool({"check", "--format=json"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(
      nlohmann::json::parse(clean.out),
      nlohmann::json::parse(R"({"file": "VIVUDUZ.DAT", "areas": 1, "problems": [], "notes": []})"));
}

TEST_F(Check, ACleanFileSaysNothingAndAnUnreadableOneIsFileTrouble) {
  WriteBoard({CleanArea("One"), CleanArea("Two")});
  const ToolRun clean = RunAreatool({"check"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  const ToolRun missing = RunAreatool({"-f", "ABSENT.DAT", "check"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err, "areatool: ABSENT.DAT: not found: No such file or directory\n");
}

TEST_F(Check, WhatAnImportWroteIsClean) {
  const std::vector<std::uint8_t> board = [] {
    std::vector<FileAreaRecord> areas{CleanArea("  Padded  "), CleanArea("Long"),
                                      CleanArea("Fixed")};
    areafile::StringStore("C:\\X", areas[0].FilePath());
    // A length byte above the capacity; the 40th character is no blank, which a Save would
    // remove and the import keeps (a Save of a longer text leaves it).
    areafile::StringStore(std::string(40, 'L'), areas[1].Description());
    areas[1].bytes[areafile::layout::kDescription] = 200;
    areas[1].SetFlagByte(areafile::Flag::kPreview, 9);
    // 40 characters ending in blanks, as fixed-width tools write them: imported as they are,
    // and a note, not a problem, for check.
    areafile::StringStore(std::string(40, 'F'), areas[2].Description());
    for (std::size_t k = 38; k <= 40; ++k)
      areas[2].bytes[areafile::layout::kDescription + k] = ' ';
    return areafile::testing::Bytes(areas);
  }();
  areafile::testing::WriteBytes(board);
  ASSERT_EQ(RunAreatool({"check"}).status, 1);
  const ToolRun exported = RunAreatool({"export"});
  WriteText("areas.csv", exported.out);
  ASSERT_EQ(RunAreatool({"import", "areas.csv"}).status, 0);
  const ToolRun after = RunAreatool({"check"});
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_EQ(areafile::testing::FileRecords()[2].DescriptionValue(), std::string(37, 'F') + "   ");
}

}  // namespace
}  // namespace areatool::testing
