// SPDX-License-Identifier: MIT
#include "areatool/field_text.h"

#include <cstdint>
#include <cstdio>

#include "codepage/codepage.h"

namespace areatool {
namespace {

void AppendUtf8(std::string& out, char32_t ch) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  const auto c = static_cast<unsigned>(ch);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// Decodes one character at `pos`; returns its length, 0 for bytes that are not UTF-8 (a
// stray or missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1FU;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0FU;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07U;
    min = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[pos + k]);
    if ((next & 0xC0U) != 0x80U) return 0;
    ch = (ch << 6) | (next & 0x3FU);
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

std::string CodePointName(char32_t ch) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
  return name;
}

}  // namespace

std::string FieldToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(b);
    } else {
      AppendUtf8(out, byte == 0 ? kNullByteSymbol : codepage::CodePageToUnicode(byte));
    }
  }
  return out;
}

FieldBytes Utf8ToField(std::string_view utf8) {
  FieldBytes result;
  result.bytes.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead >= 0x20 && lead < 0x7F) {
      result.bytes.push_back(static_cast<char>(lead));
      ++pos;
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0) {
      result.problem = "not UTF-8 text";
      return result;
    }
    if (ch == kNullByteSymbol) {
      result.bytes.push_back('\0');
    } else if (const auto byte = codepage::UnicodeToCodePage(ch)) {
      result.bytes.push_back(static_cast<char>(*byte));
    } else {
      // A control character is named by its number only.
      const std::string shown =
          ch >= 0xA0 ? " (" + std::string(utf8.substr(pos, length)) + ")" : std::string();
      result.problem = "the character " + CodePointName(ch) + shown + " is not in the code page";
      return result;
    }
    pos += length;
  }
  return result;
}

}  // namespace areatool
