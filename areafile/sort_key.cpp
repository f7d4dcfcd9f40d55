// SPDX-License-Identifier: MIT
#include "areafile/sort_key.h"

#include <algorithm>

namespace areafile {

bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kCapacity = layout::kDescriptionCapacity;
  static_assert(kCapacity % 8 == 0, "whole words cover the field's characters");
  const std::size_t length_a = std::min<std::size_t>(a[layout::kDescription], kCapacity);
  const std::size_t length_b = std::min<std::size_t>(b[layout::kDescription], kCapacity);
  // Past the longer value both words are zero.
  const std::size_t longer = std::max(length_a, length_b);
  for (std::size_t at = 8; at < longer; at += 8) {
    const std::uint64_t word_a = sort_key::KeyWord(a, at);
    const std::uint64_t word_b = sort_key::KeyWord(b, at);
    if (word_a != word_b) return word_a < word_b;
  }
  return length_a < length_b;
}

}  // namespace areafile
