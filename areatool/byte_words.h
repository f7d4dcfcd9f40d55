// SPDX-License-Identifier: MIT
// Looks at the bytes of a text eight at a time, as one 64-bit word (sixteen where SSE2 compares
// them), for the scans a large import makes over every byte of its values: whether a value is
// printable ASCII, what a tail's hex digits stand for. Each gives what a loop over the bytes one
// by one gives.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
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

namespace byte_words {

// Whether every byte of `word` is printable ASCII (0x20 ... 0x7E).
inline bool PrintableWord(std::uint64_t word) {
  // A byte below 0x20 borrows when 0x20 is taken from it, 0x7F carries into the high bit when
  // 1 is added, a byte from 0x80 has it already; a borrow or carry between bytes comes only
  // from a byte that fails already.
  return ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kHighBits) == 0;
}

#ifdef __SSE2__
// Whether every one of the sixteen bytes at `bytes` is printable ASCII.
inline bool PrintableBlock(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // Signed compares: a byte from 0x80 is negative and fails the first.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F)),
                                          _mm_cmplt_epi8(block, _mm_set1_epi8(0x7F)));
  return _mm_movemask_epi8(printable) == 0xFFFF;
}
#endif

}  // namespace byte_words

// Whether every byte of the text is printable ASCII (0x20 ... 0x7E). A text of a block or a
// word at least is looked at in whole blocks or words, the last one ending where the text ends
// and overlapping the one before it, so that no byte is left for a loop of its own.
inline bool IsPrintableAscii(std::string_view text) {
  const char* bytes = text.data();
  const std::size_t size = text.size();
#ifdef __SSE2__
  if (size >= 16) {
    for (std::size_t pos = 0; pos + 16 < size; pos += 16) {
      if (!byte_words::PrintableBlock(bytes + pos)) return false;
    }
    return byte_words::PrintableBlock(bytes + size - 16);
  }
#endif
  if (size >= 8) {
    for (std::size_t pos = 0; pos + 8 < size; pos += 8) {
      if (!byte_words::PrintableWord(byte_words::WordAt(bytes + pos))) return false;
    }
    return byte_words::PrintableWord(byte_words::WordAt(bytes + size - 8));
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

namespace byte_words {

// The high bit of each byte of `word` (each below 0x80) that lies in low ... high.
inline std::uint64_t BytesWithin(std::uint64_t word, std::uint8_t low, std::uint8_t high) {
  // Below 0x80 a byte plus 0x80 - low reaches the high bit from low on, and a byte plus
  // 0x7F - high from past high on; neither carries into the next byte.
  const std::uint64_t from_low = word + kOnes * static_cast<std::uint8_t>(0x80 - low);
  const std::uint64_t past_high = word + kOnes * static_cast<std::uint8_t>(0x7F - high);
  return from_low & ~past_high & kHighBits;
}

// The eight hex digits of `word` as four bytes, the first two digits the first byte; false when
// one is not a hex digit.
inline bool HexWord(std::uint64_t word, std::uint32_t& bytes) {
  const std::uint64_t lowered = word | (0x20 * kOnes);
  const std::uint64_t letters = BytesWithin(lowered, 'a', 'f');
  const std::uint64_t digits = BytesWithin(word, '0', '9');
  if ((word & kHighBits) != 0 || (letters | digits) != kHighBits) return false;
  // Each byte's value: its low four bits, and nine more for a letter.
  const std::uint64_t values = (word & (0x0F * kOnes)) + (letters >> 7) * 9;
  // Each even byte takes the next one as its low half; then the even bytes close up.
  std::uint64_t pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FF;
  pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFF;
  pairs = (pairs | (pairs >> 16)) & 0x00000000FFFFFFFF;
  bytes = static_cast<std::uint32_t>(pairs);
  return true;
}

// The value of one hex digit, -1 for a character that is none.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace byte_words

#ifdef __SSE2__
namespace byte_words {

// Whether each byte of `block` lies in low ... high: moved so that low is the least signed
// byte, the range is the bytes below the least plus its width, in one signed compare.
inline __m128i BlockBytesWithin(__m128i block, char low, char high) {
  const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - low)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + (high - low) + 1)));
}

// The sixteen hex digits at `digits` as eight bytes, each in the low half of a 16-bit lane, the
// first two digits the first; `valid` keeps only the bytes that were hex digits.
inline __m128i HexBlock(const char* digits, __m128i& valid) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits));
  const __m128i letters = BlockBytesWithin(_mm_or_si128(block, _mm_set1_epi8(0x20)), 'a', 'f');
  valid = _mm_and_si128(valid, _mm_or_si128(letters, BlockBytesWithin(block, '0', '9')));
  // Each byte's value: its low four bits, and nine more for a letter.
  const __m128i values = _mm_add_epi8(_mm_and_si128(block, _mm_set1_epi8(0x0F)),
                                      _mm_and_si128(letters, _mm_set1_epi8(9)));
  // In each lane the first digit is the low byte: it becomes the high half of the lane's byte.
  return _mm_or_si128(_mm_srli_epi16(_mm_slli_epi16(values, 12), 8), _mm_srli_epi16(values, 8));
}

}  // namespace byte_words
#endif

// The bytes that the hex digits `digits` (two for each byte of `bytes`, either case) stand for,
// into `bytes`; false, with `bytes` undefined, when one of them is not a hex digit.
inline bool DecodeHex(std::string_view digits, std::span<std::uint8_t> bytes) {
  std::size_t k = 0;
#ifdef __SSE2__
  // Two blocks of digits make one store of sixteen bytes; whether every digit was one is asked
  // once, after the blocks.
  __m128i valid = _mm_set1_epi8(-1);
  for (; 2 * k + 32 <= digits.size(); k += 16) {
    const __m128i first = byte_words::HexBlock(digits.data() + 2 * k, valid);
    const __m128i second = byte_words::HexBlock(digits.data() + 2 * k + 16, valid);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data() + k), _mm_packus_epi16(first, second));
  }
  if (2 * k + 16 <= digits.size()) {
    const __m128i last = byte_words::HexBlock(digits.data() + 2 * k, valid);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes.data() + k), _mm_packus_epi16(last, last));
    k += 8;
  }
  if (_mm_movemask_epi8(valid) != 0xFFFF) return false;
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (; 2 * k + 8 <= digits.size(); k += 4) {
      std::uint32_t four = 0;
      if (!byte_words::HexWord(byte_words::WordAt(digits.data() + 2 * k), four)) return false;
      std::memcpy(bytes.data() + k, &four, sizeof four);
    }
  }
  for (; k < bytes.size(); ++k) {
    const int high = byte_words::HexDigit(digits[2 * k]);
    const int low = byte_words::HexDigit(digits[2 * k + 1]);
    if (high < 0 || low < 0) return false;
    bytes[k] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace areatool
