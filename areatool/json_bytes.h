// SPDX-License-Identifier: MIT
// The two scans the JSON reader makes over nearly every byte of a large text: past a run of
// blanks, and through a string's plain characters to the first byte that needs a look of its
// own. Sixteen bytes at a time where SSE2 compares them, eight as one 64-bit word elsewhere;
// each gives what a loop over the bytes one by one gives.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "areatool/byte_words.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace areatool::json_bytes {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Whether a byte of a string needs more than being taken as it is: its closing quote, an
// escape, a control character, or a byte of a UTF-8 sequence.
inline bool IsStringSpecial(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x80;
}

namespace words {

using byte_words::BytesEqualTo;
using byte_words::kHighBits;
using byte_words::kOnes;
using byte_words::WordAt;

// The same for the bytes that are special in a string: a byte below 0x20 borrows when 0x20 is
// taken from it, one from 0x80 has its high bit already.
inline std::uint64_t StringSpecial(std::uint64_t word) {
  const std::uint64_t below_space = (word - 0x20 * kOnes) & ~word;
  return (BytesEqualTo(word, '"') | BytesEqualTo(word, '\\') | below_space | word) & kHighBits;
}

// The high bit of each byte of `word` that is `c`, exactly: no borrow runs between the bytes.
inline std::uint64_t ExactlyEqual(std::uint64_t word, std::uint8_t c) {
  constexpr std::uint64_t kLowBits = ~kHighBits;
  const std::uint64_t x = word ^ (kOnes * c);
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// The high bit of each byte of `word` that is not a blank. Exactly, since the first byte after
// a run of blanks is the one looked for, where a borrow from a blank would hide it.
inline std::uint64_t NotBlank(std::uint64_t word) {
  const std::uint64_t blank = ExactlyEqual(word, ' ') | ExactlyEqual(word, '\n') |
                              ExactlyEqual(word, '\r') | ExactlyEqual(word, '\t');
  return ~blank & kHighBits;
}

// The first special byte of a string from `at`, or `end`, eight bytes at a time.
inline const char* FindStringSpecial(const char* at, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - at >= 8; at += 8) {
      if (const std::uint64_t found = StringSpecial(WordAt(at)); found != 0)
        return at + std::countr_zero(found) / 8;
    }
  }
  while (at < end && !IsStringSpecial(*at))
    ++at;
  return at;
}

// The first byte that is not a blank from `at`, or `end`, eight bytes at a time.
inline const char* SkipBlanks(const char* at, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - at >= 8; at += 8) {
      if (const std::uint64_t found = NotBlank(WordAt(at)); found != 0)
        return at + std::countr_zero(found) / 8;
    }
  }
  while (at < end && IsBlank(*at))
    ++at;
  return at;
}

}  // namespace words

// The first byte at or after `at` that IsStringSpecial, or `end`.
inline const char* FindStringSpecial(const char* at, const char* end) {
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(' ');
  for (; end - at >= 16; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Compared as signed bytes, those from 0x80 are below the space too.
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                     _mm_cmplt_epi8(block, space));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0)
      return at + std::countr_zero(mask);
  }
#endif
  return words::FindStringSpecial(at, end);
}

// The first byte at or after `at` that is not a blank, or `end`.
inline const char* SkipBlanks(const char* at, const char* end) {
#ifdef __SSE2__
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  for (; end - at >= 16; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i blank = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, space), _mm_cmpeq_epi8(block, newline)),
        _mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, carriage_return)));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(blank)) ^ 0xFFFFU; mask != 0)
      return at + std::countr_zero(mask);
  }
#endif
  return words::SkipBlanks(at, end);
}

}  // namespace areatool::json_bytes
