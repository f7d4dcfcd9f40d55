// SPDX-License-Identifier: MIT
// Random changes to good CSV and JSON never crash the importers and never leave half a file:
// either the import is refused and the file is as it was, or the file holds whole records that
// export and import again give back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "tests/areatool/support.h"
#include "tools/sample_board.h"

namespace areatool::testing {
namespace {

using areafile::testing::FileBytes;
using areafile::testing::InTempDir;

using ImportFuzz = InTempDir;

TEST_F(ImportFuzz, RandomChangesAreRefusedWholeOrImportedWhole) {
  const std::vector<std::uint8_t> board =
      tools::MakeSampleBoard({.seed = 5, .count = 12, .odd = true});
  std::mt19937 random(20261224);
  for (const char* format : {"csv", "json"}) {
    areafile::testing::WriteBytes(board);
    const std::string good = RunAreatool({"export", "--format", format}).out;
    int refused = 0;
    int imported = 0;
    for (int run = 0; run < 300; ++run) {
      areafile::testing::WriteBytes(board);
      const std::string text = Mutated(good, random);
      WriteText("areas.txt", text);
      const ToolRun result = RunAreatool({"import", "--format", format, "areas.txt"});
      ASSERT_TRUE(result.status == 0 || result.status == 1)
          << format << " run " << run << ": " << result.err;
      ASSERT_FALSE(ScratchLeft());
      const std::vector<std::uint8_t> after = FileBytes();
      if (result.status == 1) {
        ++refused;
        ASSERT_EQ(after, board) << format << " run " << run;
        continue;
      }
      ++imported;
      ASSERT_EQ(after.size() % 256, 0u);
      WriteText("again.txt", RunAreatool({"export", "--format", format}).out);
      ASSERT_EQ(RunAreatool({"import", "--format", format, "again.txt"}).status, 0);
      ASSERT_EQ(FileBytes(), after) << format << " run " << run;
    }
    // Both outcomes occur, so neither path goes untried.
    EXPECT_GT(refused, 0) << format;
    EXPECT_GT(imported, 0) << format;
  }
}

}  // namespace
}  // namespace areatool::testing
