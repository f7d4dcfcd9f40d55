// SPDX-License-Identifier: MIT
// The order of the sort: two records compared by their Description value (the length byte
// limited to the capacity, not trimmed), byte by byte as unsigned codes, a prefix first. Read in
// place from the records' bytes, eight characters at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "areafile/record.h"

namespace areafile {

// Eight bytes as one number whose order is theirs compared byte by byte, the first the highest.
inline std::uint64_t LoadBigEndian64(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// DescriptionLess for two records whose first eight characters are the same (padding
// included): the later words, then the lengths.
bool DescriptionLessAfterFirstWord(const std::uint8_t* a, const std::uint8_t* b);

// Whether the Description of record `a` sorts before that of record `b`; both point at whole
// 256-byte records. Most pairs differ in their first eight characters, which one word of each
// decides without a loop; the words read reach past a shorter value into its padding (never
// past the field), so a difference counts only inside both values, and past that the lengths
// decide.
inline bool DescriptionLess(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kLength = layout::kDescription;
  const std::uint64_t first_a = LoadBigEndian64(a + kLength + 1);
  const std::uint64_t first_b = LoadBigEndian64(b + kLength + 1);
  if (first_a == first_b) [[unlikely]] {
    return DescriptionLessAfterFirstWord(a, b);
  }
  const unsigned length_a = a[kLength];
  const unsigned length_b = b[kLength];
  // Most values are eight characters or longer: the first difference then lies inside both.
  if (length_a >= 8 && length_b >= 8) [[likely]] {
    return first_a < first_b;
  }
  const auto differs_at = static_cast<unsigned>(__builtin_clzll(first_a ^ first_b)) / 8;
  // A place below eight lies inside a value of length L exactly when it lies inside one of
  // L limited to the capacity; and when it lies past the shorter length, that length is below
  // the capacity, so the stored lengths compare as the limited ones would.
  if (differs_at < length_a && differs_at < length_b) return first_a < first_b;
  return length_a < length_b;
}

// The common case of the sort's scan, decided from the first eight characters of both records
// and the length of `a` alone: true when a's Description surely does not sort before b's. That
// holds when a's first word sorts after b's and a's value reaches past it: the first difference
// then lies inside a's value, and either inside b's too, where a's character is the larger, or
// past b's end, which makes b's value a prefix of a's. False decides nothing: DescriptionLess
// does.
inline bool SurelyNotBefore(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kLength = layout::kDescription;
  return LoadBigEndian64(a + kLength + 1) > LoadBigEndian64(b + kLength + 1) && a[kLength] >= 8;
}

}  // namespace areafile
