// SPDX-License-Identifier: MIT
// A cursor that keeps a block's matches as bits finds what a look at each byte from the position
// on finds, for every run of searches that moves forward, across and at the ends of its blocks.
#include "areatool/byte_cursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace areatool {
namespace {

std::size_t FirstOfByByte(std::string_view text, std::size_t pos, std::string_view set) {
  while (pos < text.size() && set.find(text[pos]) == std::string_view::npos)
    ++pos;
  return pos;
}

TEST(ByteCursor, FindsWhatALookAtEachByteFinds) {
  std::mt19937 random(11);
  for (int round = 0; round < 5000; ++round) {
    // Lengths around one, two and three blocks, and sparse or dense matches.
    std::string text(random() % 200, 'x');
    const std::size_t density = 2 + random() % 60;
    for (char& c : text) {
      if (random() % density == 0) c = ",\n\r\""[random() % 4];
    }
    ByteCursor<4> ends(text, {',', '\n', '\r', '"'});
    ByteCursor<1> quotes(text, {'"'});
    // From a few bytes on, or from the byte after the last one found, as a reader moves.
    for (std::size_t pos = random() % 8; pos <= text.size();) {
      const std::size_t end = ends.Next(pos);
      ASSERT_EQ(end, FirstOfByByte(text, pos, ",\n\r\"")) << testing::PrintToString(text) << pos;
      ASSERT_EQ(quotes.Next(pos), FirstOfByByte(text, pos, "\""))
          << testing::PrintToString(text) << pos;
      pos = (random() % 3 == 0) ? pos + random() % 100 : end + 1;
    }
  }
}

}  // namespace
}  // namespace areatool
