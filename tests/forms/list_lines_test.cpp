// SPDX-License-Identifier: MIT
#include "forms/list_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

namespace {

// Lines added (copied or written in place) and removed in runs of every length, emptied and
// filled again, against a plain queue of strings: every line keeps its text, empty lines
// included, across the buffer's compactions.
TEST(ListLinesTest, KeepEveryLineAcrossAddsAndRemovesAsAQueueWould) {
  forms::ListLines lines;
  std::deque<std::string> expected;
  int next = 0;
  const auto add = [&](int count) {
    for (int k = 0; k < count; ++k, ++next) {
      const std::string line = next % 5 == 0 ? "" : "line " + std::to_string(next);
      if (next % 2 == 0) {
        lines.push_back(line);
      } else {
        // Written in place, with more written past the line's end than the line holds.
        lines.push_back_written(line.size() + 16, [&line](char* at) {
          std::fill_n(at, line.size() + 16, '#');
          return std::copy(line.begin(), line.end(), at);
        });
      }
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

// A list of megabytes, grown line by line from nothing, emptied, and filled again within a
// larger reservation: every line keeps its text each time the buffer grows and moves.
TEST(ListLinesTest, KeepEveryLineOfAListOfMegabytes) {
  forms::ListLines lines;
  const auto text_of = [](std::size_t n) {
    return std::to_string(n) + std::string(n % 97, static_cast<char>('a' + n % 26));
  };
  const auto fill = [&](std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
      lines.push_back(text_of(n));
  };
  const auto same = [&](std::size_t count, const char* when) {
    ASSERT_EQ(lines.size(), count) << when;
    for (std::size_t n = 0; n < count; ++n)
      ASSERT_EQ(lines[n], text_of(n)) << when << ", line " << n;
  };
  constexpr std::size_t kCount = 60000;  // about 3 MB of text
  fill(kCount);
  same(kCount, "grown line by line");
  while (!lines.empty())
    lines.pop_front();
  lines.reserve_more(2 * kCount, 2 * kCount * 100);
  fill(2 * kCount);
  same(2 * kCount, "filled again within a reservation");
}

}  // namespace
