// SPDX-License-Identifier: MIT
// check: one line per problem that an unchanged Save would change or a board would misread,
// its exit status, and that it writes nothing.
#include <gtest/gtest.h>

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

TEST_F(Check, ReportsOneOfEachProblemByAreaAndWritesNothing) {
  std::vector<FileAreaRecord> areas;
  for (const std::string& description :
       {std::string("Clean"), std::string(40, 'L'), std::string("No backslash"),
        std::string("Flag"), std::string("Padding"), std::string("Clean"), std::string(),
        std::string("Upload")}) {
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
  WriteBoard(areas, std::string(10, 'z'));
  const std::vector<std::uint8_t> before = FileBytes();

  const ToolRun run = RunAreatool({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.out),
            (std::vector<std::string>{
                "area 2: Description has length byte 45, above its capacity 40",
                "area 3: FilePath does not end in a backslash",
                "area 4: SearchableFlag is the byte 2, not 0 or 1",
                "area 5: Description is padded with bytes other than blanks",
                "area 6: the same Description as area 1",
                "area 7: Description has blanks at its start or end, which a Save removes",
                "area 8: UploadPath does not end in a backslash",
                "area 9: a partial record of 10 bytes at the end of the file, which is no area "
                "and the rewrite drops",
            }));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(ScratchLeft());
}

TEST_F(Check, ACleanFileSaysNothingAndAnUnreadableOneIsFileTrouble) {
  WriteBoard({CleanArea("One"), CleanArea("Two")});
  const ToolRun clean = RunAreatool({"check"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  const ToolRun missing = RunAreatool({"-f", "ABSENT.DAT", "check"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err, "areatool: ABSENT.DAT: not found, or not a regular file\n");
}

TEST_F(Check, WhatAnImportWroteIsClean) {
  const std::vector<std::uint8_t> board = [] {
    std::vector<FileAreaRecord> areas{CleanArea("  Padded  "), CleanArea("Long")};
    areafile::StringStore("C:\\X", areas[0].FilePath());
    areas[1].bytes[areafile::layout::kDescription] = 200;
    areas[1].SetFlagByte(areafile::Flag::kPreview, 9);
    return areafile::testing::Bytes(areas);
  }();
  areafile::testing::WriteBytes(board);
  ASSERT_EQ(RunAreatool({"check"}).status, 1);
  const ToolRun exported = RunAreatool({"export"});
  WriteText("areas.csv", exported.out);
  ASSERT_EQ(RunAreatool({"import", "areas.csv"}).status, 0);
  const ToolRun after = RunAreatool({"check"});
  EXPECT_EQ(after.status, 0) << after.out;
}

}  // namespace
}  // namespace areatool::testing
