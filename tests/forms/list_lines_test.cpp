// SPDX-License-Identifier: MIT
#include "forms/list_lines.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Lines added and removed in runs of every length, emptied and filled again, against a plain
// queue of strings: every line keeps its text, empty lines included, across the buffer's
// compactions.
TEST(ListLinesTest, KeepEveryLineAcrossAddsAndRemovesAsAQueueWould) {
  forms::ListLines lines;
  std::deque<std::string> expected;
  int next = 0;
  const auto add = [&](int count) {
    for (int k = 0; k < count; ++k, ++next) {
      const std::string line = next % 5 == 0 ? "" : "line " + std::to_string(next);
      lines.push_back(line);
      expected.push_back(line);
    }
  };
  const auto remove = [&](int count) {
    for (int k = 0; k < count && !expected.empty(); ++k) {
      lines.pop_front();
      expected.pop_front();
    }
  };
  const auto same = [&](const char* when) {
    ASSERT_EQ(lines.size(), expected.size()) << when;
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(lines[i], expected[i]) << when << ", line " << i;
  };
  add(7);
  remove(3);
  same("after the first removals");
  for (int round = 1; round <= 40; ++round) {
    add(round % 7);
    remove(round % 5);
    same("while adding and removing");
  }
  remove(1000);
  same("emptied");
  EXPECT_TRUE(lines.empty());
  add(4);
  same("filled again");
}

}  // namespace
