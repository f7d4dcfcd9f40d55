// SPDX-License-Identifier: MIT
#include "areafile/sort_key.h"

#include <algorithm>
#include <bit>

namespace areafile {

bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kCapacity = layout::kDescriptionCapacity;
  static_assert(kCapacity % 8 == 0, "whole words cover the field's characters");
  const std::size_t length_a = std::min<std::size_t>(a[layout::kDescription], kCapacity);
  const std::size_t length_b = std::min<std::size_t>(b[layout::kDescription], kCapacity);
  const std::size_t common = std::min(length_a, length_b);
  // The words of both values up to the shorter one's end, unmasked: a difference counts only
  // where it lies inside both, and past that the lengths decide.
  for (std::size_t at = 8; at < common; at += 8) {
    const std::uint64_t word_a = sort_key::BigEndianWord(a + layout::kDescription + 1 + at);
    const std::uint64_t word_b = sort_key::BigEndianWord(b + layout::kDescription + 1 + at);
    if (word_a != word_b) {
      const std::size_t differs_at =
          at + static_cast<std::size_t>(std::countl_zero(word_a ^ word_b)) / 8;
      if (differs_at < common) return word_a < word_b;
      break;
    }
  }
  return length_a < length_b;
}

}  // namespace areafile
