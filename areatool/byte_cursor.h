// SPDX-License-Identifier: MIT
// Finds, one after another, the bytes of a text that are one of a small set, at positions that
// only move forward. The bytes of a block of 64 are compared once and kept as one bit each, so
// that every later search inside the block is a look at that word: the CSV reader searches so
// for the end of every field, and most fields are a few bytes long, where a search of its own
// for each compared the same bytes again and again.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace areatool {

template <std::size_t kSetSize>
class ByteCursor {
 public:
  ByteCursor(std::string_view text, const std::array<char, kSetSize>& set)
      : text_(text), set_(set) {
#ifdef __SSE2__
    for (std::size_t k = 0; k < kSetSize; ++k)
      wanted_[k] = _mm_set1_epi8(set[k]);
#endif
  }

  // The offset of the first byte at or after `pos` that is one of the set, or the text's size.
  // `pos` is never before the offset the search before it gave.
  std::size_t Next(std::size_t pos) {
    if (pos >= text_.size()) return text_.size();
    if (pos < base_ || pos - base_ >= kBlock) Load(pos - pos % kBlock);
    std::uint64_t found = found_ & (~std::uint64_t{0} << (pos - base_));
    while (found == 0) {
      if (text_.size() - base_ <= kBlock) return text_.size();
      Load(base_ + kBlock);
      found = found_;
    }
    return base_ + static_cast<std::size_t>(std::countr_zero(found));
  }

 private:
  static constexpr std::size_t kBlock = 64;

  // The bits of the block that starts at `base`: one for each of its bytes in the set.
  void Load(std::size_t base) {
    base_ = base;
    found_ = 0;
#ifdef __SSE2__
    if (text_.size() - base >= kBlock) {
      for (std::size_t part = 0; part < kBlock; part += 16) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + base + part));
        __m128i equal = _mm_cmpeq_epi8(bytes, wanted_[0]);
        for (std::size_t k = 1; k < kSetSize; ++k)
          equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, wanted_[k]));
        found_ |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(equal))} << part;
      }
      return;
    }
#endif
    // The last block, which may be short, or every block without SSE2.
    const std::size_t end = base + std::min(kBlock, text_.size() - base);
    for (std::size_t pos = base; pos < end; ++pos) {
      for (const char c : set_) {
        if (text_[pos] == c) found_ |= std::uint64_t{1} << (pos - base);
      }
    }
  }

  std::string_view text_;
  std::array<char, kSetSize> set_;
#ifdef __SSE2__
  __m128i wanted_[kSetSize];  // NOLINT(*-avoid-c-arrays): each byte of the set in every lane
#endif
  // Past every offset until the first search loads a block.
  std::size_t base_ = static_cast<std::size_t>(-1);
  std::uint64_t found_ = 0;
};

}  // namespace areatool
