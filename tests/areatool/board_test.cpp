// SPDX-License-Identifier: MIT
// Files that are no board of areas: each command says what is wrong with the file, by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/areatool/support.h"

namespace areatool::testing {
namespace {

using areafile::testing::InTempDir;

using BoardFile = InTempDir;

TEST_F(BoardFile, MoreRecordsThanABoardHoldsAreToldByCountAndLimit) {
  // One record past the largest area number.
  areafile::testing::WriteBytes(std::vector<std::uint8_t>(32768 * 256 + 10, ' '));
  const std::string said =
      "areatool: VIVUDUZ.DAT: 32768 records, more than the 32767 areas a board holds\n";
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {{{"check"}, 1},  {{"check", "--format", "json"}, 1},  {{"list"}, 3},
               {{"export"}, 3}, {{"export", "--format", "json"}, 3}, {{"import", "-"}, 3}};
  for (const auto& c : cases) {
    const ToolRun run = RunAreatool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, said) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

}  // namespace
}  // namespace areatool::testing
