// SPDX-License-Identifier: MIT
// Code page 437, the character set of the records and of the screen cells, to and from Unicode.
// Every byte has a glyph, 0x01-0x1F and 0x7F included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

char32_t CodePageToUnicode(std::uint8_t byte);
// The byte of a typed character; none when the code page has no such character.
std::optional<std::uint8_t> UnicodeToCodePage(char32_t ch);

// Code-page bytes as UTF-8 text, and back (characters without a byte are dropped).
std::string CodePageToUtf8(std::string_view bytes);
std::string Utf8ToCodePage(std::string_view utf8);

}  // namespace codepage
