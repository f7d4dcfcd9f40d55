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

// UTF-8, for whoever turns these characters into text and back: appends one character; decodes
// the one at `pos` and returns its length, 0 for bytes that are no UTF-8 character (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t ch);
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& ch);

// Code-page bytes as UTF-8 text, and back (characters without a byte are dropped).
std::string CodePageToUtf8(std::string_view bytes);
std::string Utf8ToCodePage(std::string_view utf8);

}  // namespace codepage
