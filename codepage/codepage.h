// SPDX-License-Identifier: MIT
// Code page 437, the character set of the records and of the screen cells, to and from Unicode.
// Every byte has a glyph, 0x01-0x1F and 0x7F included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

char32_t CodePageToUnicode(std::uint8_t byte);
// The byte of a typed character; none when the code page has no such character.
std::optional<std::uint8_t> UnicodeToCodePage(char32_t ch);

// The rules of UTF-8, in one place for the decoders that read it whole and byte by byte. A
// lead byte says how many continuation bytes follow, gives the value's first bits, and names
// the smallest value its length may carry (a smaller one is an overlong form); none for a byte
// that starts no character (a continuation byte, 0xC0, 0xC1, 0xF5 and up).
struct Utf8Lead {
  int continuation_bytes = 0;
  char32_t bits = 0;
  char32_t lowest = 0;
};
constexpr std::optional<Utf8Lead> Utf8LeadOf(std::uint8_t byte) {
  if (byte < 0x80) return Utf8Lead{0, byte, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return Utf8Lead{1, byte & 0x1FU, 0x80};
  if (byte >= 0xE0 && byte <= 0xEF) return Utf8Lead{2, byte & 0x0FU, 0x800};
  if (byte >= 0xF0 && byte <= 0xF4) return Utf8Lead{3, byte & 0x07U, 0x10000};
  return std::nullopt;
}
constexpr bool IsUtf8Continuation(std::uint8_t byte) {
  return (byte & 0xC0U) == 0x80U;
}
// Whether a value read after a lead of that `lowest` is a character: not overlong, no surrogate,
// not past U+10FFFF.
constexpr bool IsUtf8Character(char32_t value, char32_t lowest) {
  return value >= lowest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// UTF-8, for whoever turns these characters into text and back: appends one character; decodes
// the one at `pos` and returns its length, 0 for bytes that are no UTF-8 character (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t ch);
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& ch);

// Code-page bytes as UTF-8 text, and back (characters without a byte are dropped).
std::string CodePageToUtf8(std::string_view bytes);
std::string Utf8ToCodePage(std::string_view utf8);

}  // namespace codepage
