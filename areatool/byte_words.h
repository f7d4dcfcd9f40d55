// SPDX-License-Identifier: MIT
// Looks at the bytes of a text eight at a time, as one 64-bit word (sixteen where SSE2 compares
// them), for the scans a large import makes over every byte of its values: where a CSV field
// ends, whether a value is printable ASCII. Each gives what a loop over the bytes one by one
// gives.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace areatool {
namespace byte_words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t WordAt(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is `c`, and perhaps of bytes after the first such
// one; the first such byte is always told exactly.
inline std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (kOnes * static_cast<std::uint8_t>(c));
  return (x - kOnes) & ~x & kHighBits;
}

}  // namespace byte_words

// The offset of the first byte at or after `pos` that is one of `set`, or the text's size.
inline std::size_t FindFirstOf(std::string_view text, std::size_t pos,
                               const std::array<char, 4>& set) {
  using byte_words::BytesEqualTo;
#ifdef __SSE2__
  // Sixteen bytes at a time where the processor compares them so in one instruction each.
  const __m128i first = _mm_set1_epi8(set[0]);
  const __m128i second = _mm_set1_epi8(set[1]);
  const __m128i third = _mm_set1_epi8(set[2]);
  const __m128i fourth = _mm_set1_epi8(set[3]);
  for (; pos + 16 <= text.size(); pos += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, third), _mm_cmpeq_epi8(block, fourth)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (mask != 0) return pos + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (; pos + 8 <= text.size(); pos += 8) {
      const std::uint64_t word = byte_words::WordAt(text.data() + pos);
      const std::uint64_t found = BytesEqualTo(word, set[0]) | BytesEqualTo(word, set[1]) |
                                  BytesEqualTo(word, set[2]) | BytesEqualTo(word, set[3]);
      // The lowest byte in memory is the word's lowest.
      if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == set[0] || c == set[1] || c == set[2] || c == set[3]) return pos;
  }
  return text.size();
}

// Whether every byte of the text is printable ASCII (0x20 ... 0x7E).
inline bool IsPrintableAscii(std::string_view text) {
  using byte_words::kHighBits;
  using byte_words::kOnes;
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    const std::uint64_t word = byte_words::WordAt(text.data() + pos);
    // A byte below 0x20 borrows when 0x20 is taken from it, 0x7F carries into the high bit when
    // 1 is added, a byte from 0x80 has it already; a borrow or carry between bytes comes only
    // from a byte that fails already.
    if (((word | (word - 0x20 * kOnes) | (word + kOnes)) & kHighBits) != 0) return false;
  }
  for (; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

}  // namespace areatool
