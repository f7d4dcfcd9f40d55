// SPDX-License-Identifier: MIT
// The order of the sort: two records compared by their Description value (the length byte
// limited to the capacity, not trimmed), byte by byte as unsigned codes, a prefix first. Read in
// place from the records' bytes, eight characters at a time: the first word of a value is
// masked to the characters inside its length, so that one compare of two first words decides
// whatever the lengths, and only values equal in their first word read on.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "areafile/record.h"

namespace areafile {

namespace sort_key {

// For each count of characters, the mask that keeps that many of a word's eight, the first the
// highest; a count of eight or more keeps all. A table rather than a shift by the length, whose
// bounds (no shift by 64) and branch cost more than the comparison itself.
inline constexpr std::array<std::uint64_t, 256> kKeep = [] {
  std::array<std::uint64_t, 256> keep{};
  for (std::size_t count = 0; count < keep.size(); ++count) {
    for (std::size_t k = 0; k < 8 && k < count; ++k)
      keep[count] |= std::uint64_t{0xFF} << (56 - 8 * k);
  }
  return keep;
}();

// Eight bytes as one number whose order is theirs compared byte by byte, the first the highest.
inline std::uint64_t BigEndianWord(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
    // The bytes reversed; compilers make this one instruction.
    word = ((word & 0x00000000000000FF) << 56) | ((word & 0x000000000000FF00) << 40) |
           ((word & 0x0000000000FF0000) << 24) | ((word & 0x00000000FF000000) << 8) |
           ((word & 0x000000FF00000000) >> 8) | ((word & 0x0000FF0000000000) >> 24) |
           ((word & 0x00FF000000000000) >> 40) | ((word & 0xFF00000000000000) >> 56);
  }
  return word;
}

// The first word of the key of `record`, the characters past the value's length as zero: a zero
// there sorts no later than any character, and where the other value has a character that is
// not zero, the shorter value is its prefix. Masked by the length byte as it stands: a length
// above the capacity keeps the whole word, as the capacity does.
inline std::uint64_t FirstKeyWord(const std::uint8_t* record) {
  return BigEndianWord(record + layout::kDescription + 1) & kKeep[record[layout::kDescription]];
}

}  // namespace sort_key

// DescriptionLess for two records whose first key words are equal: the later words, then the
// lengths.
bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b);

// Whether the Description of record `a` sorts before that of record `b`; both point at whole
// 256-byte records. Two masked words that differ decide the order: their first difference lies
// inside both values, or just past the shorter one, which is then a prefix of the longer.
inline bool DescriptionLess(const std::uint8_t* a, const std::uint8_t* b) {
  const std::uint64_t first_a = sort_key::FirstKeyWord(a);
  const std::uint64_t first_b = sort_key::FirstKeyWord(b);
  if (first_a != first_b) return first_a < first_b;
  return DescriptionLessAfterFirstWord(a, b);
}

// The common case of the sort's scan, decided from the first eight characters of both records:
// true when a's Description surely does not sort before b's. False decides nothing:
// DescriptionLess does.
inline bool SurelyNotBefore(const std::uint8_t* a, const std::uint8_t* b) {
  return sort_key::FirstKeyWord(a) > sort_key::FirstKeyWord(b);
}

}  // namespace areafile
