// SPDX-License-Identifier: MIT
#include "areafile/sort_key.h"

#include <algorithm>

namespace areafile {

// Compares descriptions whose first eight characters match, one word at a time from the ninth.
// Lengths are limited to 40 first, so the last word read ends with the field.
bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kLength = layout::kDescription;
  constexpr std::size_t kCapacity = layout::kDescriptionCapacity;
  static_assert(kCapacity % 8 == 0, "whole words cover the field's characters");
  const std::size_t length_a = std::min<std::size_t>(a[kLength], kCapacity);
  const std::size_t length_b = std::min<std::size_t>(b[kLength], kCapacity);
  const std::size_t common = std::min(length_a, length_b);
  for (std::size_t at = 8; at < common; at += 8) {
    const std::uint64_t word_a = LoadBigEndian64(a + kLength + 1 + at);
    const std::uint64_t word_b = LoadBigEndian64(b + kLength + 1 + at);
    if (word_a != word_b) {
      // Leading zero bits over 8 give the first differing byte: index 3 at 8 is 11, which with 11
      // characters in common is past the shorter value, so the lengths decide.
      const auto differs_at = at + static_cast<std::size_t>(__builtin_clzll(word_a ^ word_b)) / 8;
      if (differs_at < common) return word_a < word_b;
      break;
    }
  }
  return length_a < length_b;
}

}  // namespace areafile
