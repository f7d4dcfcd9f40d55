// SPDX-License-Identifier: MIT
// The characters of a record's string fields as the UTF-8 text of the export formats, and back.
#pragma once

#include <string>
#include <string_view>

namespace areatool {

// The character that stands for byte 0, which has no glyph of its own (the screen shows a
// blank): SYMBOL FOR NULL, a character the code page does not hold otherwise.
inline constexpr char32_t kNullByteSymbol = U'\u2400';

// Code-page bytes as UTF-8, every byte through the code page table and byte 0 as the symbol.
std::string FieldToUtf8(std::string_view bytes);

struct FieldBytes {
  std::string bytes;    // the code-page bytes
  std::string problem;  // empty when every character has a byte
};

// UTF-8 text as code-page bytes. The first character without a byte, or the first bytes that
// are not UTF-8, are described in `problem`.
FieldBytes Utf8ToField(std::string_view utf8);

}  // namespace areatool
