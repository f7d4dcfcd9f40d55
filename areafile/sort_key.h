// SPDX-License-Identifier: MIT
// The order of the sort: two records compared by their Description value (the length byte
// limited to the capacity, not trimmed), byte by byte as unsigned codes, a prefix first. Read in
// place from the records' bytes, eight characters at a time: each word of a value is masked to
// the characters inside its length, so that one compare of two words decides whatever the
// lengths, and only values equal in a word read the next.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "areafile/record.h"

namespace areafile {

// The eight characters of the Description field from `first` as one number whose order is
// theirs compared byte by byte, the first the highest; those from `length` on count as zero.
inline std::uint64_t KeyWord(const std::uint8_t* first, std::size_t length) {
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < 8; ++k)
    word = (word << 8) | first[k];
  if (length >= 8) return word;
  // The characters past the value: a zero there sorts no later than any character, and where
  // the other value has a character that is not zero, the shorter value is its prefix.
  return word & ~(~std::uint64_t{0} >> (8 * length));
}

// The length of record `record`'s Description value, limited to the capacity.
inline std::size_t KeyLength(const std::uint8_t* record) {
  return std::min<std::size_t>(record[layout::kDescription], layout::kDescriptionCapacity);
}

// The first word of the key of record `record`, masked to its length.
inline std::uint64_t FirstKeyWord(const std::uint8_t* record) {
  return KeyWord(record + layout::kDescription + 1, KeyLength(record));
}

// DescriptionLess for two records whose first key words are equal: the later words, then the
// lengths.
bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b);

// Whether the Description of record `a` sorts before that of record `b`; both point at whole
// 256-byte records. Two masked words that differ decide the order: their first difference lies
// inside both values, or just past the shorter one, which is then a prefix of the longer.
inline bool DescriptionLess(const std::uint8_t* a, const std::uint8_t* b) {
  const std::uint64_t first_a = FirstKeyWord(a);
  const std::uint64_t first_b = FirstKeyWord(b);
  if (first_a != first_b) return first_a < first_b;
  return DescriptionLessAfterFirstWord(a, b);
}

// The common case of the sort's scan, decided from the first eight characters of both records:
// true when a's Description surely does not sort before b's. False decides nothing:
// DescriptionLess does.
inline bool SurelyNotBefore(const std::uint8_t* a, const std::uint8_t* b) {
  return FirstKeyWord(a) > FirstKeyWord(b);
}

}  // namespace areafile
