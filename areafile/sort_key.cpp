// SPDX-License-Identifier: MIT
#include "areafile/sort_key.h"

namespace areafile {

bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kCapacity = layout::kDescriptionCapacity;
  static_assert(kCapacity % 8 == 0, "whole words cover the field's characters");
  const std::size_t length_a = KeyLength(a);
  const std::size_t length_b = KeyLength(b);
  const std::uint8_t* const first_a = a + layout::kDescription + 1;
  const std::uint8_t* const first_b = b + layout::kDescription + 1;
  // The words read stay inside the field; past the longer value both are zero.
  const std::size_t longer = std::max(length_a, length_b);
  for (std::size_t at = 8; at < longer; at += 8) {
    const std::uint64_t word_a = KeyWord(first_a + at, length_a > at ? length_a - at : 0);
    const std::uint64_t word_b = KeyWord(first_b + at, length_b > at ? length_b - at : 0);
    if (word_a != word_b) return word_a < word_b;
  }
  return length_a < length_b;
}

}  // namespace areafile
