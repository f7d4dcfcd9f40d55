// SPDX-License-Identifier: MIT
#include "areatool/field_text.h"

#include <cstdint>
#include <cstdio>

#include "areatool/message_text.h"
#include "codepage/ascii.h"
#include "codepage/codepage.h"

namespace areatool {
namespace {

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
    if (codepage::IsPrintableAscii(byte)) {
      out.push_back(b);
    } else {
      codepage::AppendUtf8(out, byte == 0 ? kNullByteSymbol : codepage::CodePageToUnicode(byte));
    }
  }
  return out;
}

FieldBytes Utf8ToField(std::string_view utf8) {
  FieldBytes result;
  result.bytes.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // A run of printable ASCII, each character its own byte, is taken whole.
    std::size_t end = pos;
    while (end < utf8.size() && codepage::IsPrintableAscii(static_cast<unsigned char>(utf8[end])))
      ++end;
    if (end > pos) {
      result.bytes.append(utf8.substr(pos, end - pos));
      pos = end;
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = codepage::DecodeUtf8(utf8, pos, ch);
    if (length == 0) {
      result.problem = "the byte " + Escaped(utf8.substr(pos, 1)) + " is not UTF-8";
      return result;
    }
    if (ch == kNullByteSymbol) {
      result.bytes.push_back('\0');
    } else if (const auto byte = codepage::UnicodeToCodePage(ch)) {
      result.bytes.push_back(static_cast<char>(*byte));
    } else {
      // A character without a glyph of its own (a control character, a combining mark) is
      // named by its number only.
      const std::string shown =
          StandsAlone(ch) ? " (" + std::string(utf8.substr(pos, length)) + ")" : std::string();
      result.problem = "the character " + CodePointName(ch) + shown + " is not in the code page";
      return result;
    }
    pos += length;
  }
  return result;
}

}  // namespace areatool
