// SPDX-License-Identifier: MIT
#include "areatool/message_text.h"

#include <cstdint>
#include <cstdio>

#include "codepage/ascii.h"
#include "codepage/codepage.h"

namespace areatool {
namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  // Four characters and the terminating zero, as in \x1B, fit with room to spare.
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(byte));
  out += text;
}

void AppendCodePoint(std::string& out, char32_t ch) {
  char text[16];
  // At least four digits, more where the number needs them: 0x301 gives U+0301, 0x1F600 gives
  // U+1F600.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  out += text;
}

struct Range {
  char32_t first;
  char32_t last;
};

// Combining marks, format characters, variation selectors and the other characters of no glyph
// of their own that imported text plausibly holds.
constexpr Range kNoGlyphOfItsOwn[] = {
    {0x0080, 0x009F}, {0x00AD, 0x00AD}, {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF}, {0xD800, 0xDFFF}, {0xE000, 0xF8FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFF}, {0xE0000, 0x10FFFF},
};

}  // namespace

bool StandsAlone(char32_t ch) {
  if (codepage::IsControlCharacter(ch)) return false;
  for (const Range& range : kNoGlyphOfItsOwn) {
    // Both ends belong to a range, so a single character such as U+FEFF is listed with itself as
    // first and last.
    if (ch >= range.first && ch <= range.last) return false;
  }
  return true;
}

std::string Escaped(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  // `shown` counts characters of the input, not what is written for them: an escape such as \x1B
  // counts as one. The cut is tested only while text remains, so exactly kShownCharacters
  // characters end without "...".
  for (std::size_t shown = 0; pos < text.size(); ++shown) {
    if (shown == kShownCharacters) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      ++pos;
      if (byte == '\t') {
        out += "\\t";
      } else if (byte == '\n') {
        out += "\\n";
      } else if (byte == '\r') {
        out += "\\r";
      } else if (byte == '\\') {
        // Doubled, so that a backslash followed by n in the text shows as \\n and stays distinct
        // from a line feed, shown as \n.
        out += "\\\\";
      } else if (codepage::IsControlCharacter(byte)) {
        AppendHexByte(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = codepage::DecodeUtf8(text, pos, ch);
    // A length of zero means no UTF-8 character starts here. Only this one byte is passed over, so
    // the loop moves on and the next byte gets its own try.
    if (length == 0) {
      AppendHexByte(out, byte);
      ++pos;
      continue;
    }
    if (StandsAlone(ch)) {
      out.append(text.substr(pos, length));
    } else {
      AppendCodePoint(out, ch);
    }
    pos += length;
  }
  return out;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += Escaped(text);
  quoted += '"';
  return quoted;
}

std::string Counted(std::size_t count, std::string_view thing) {
  std::string text = std::to_string(count) + " ";
  text += thing;
  // Zero takes the plural too: "0 areas".
  if (count != 1) text += 's';
  return text;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t ch = 0;
    const std::size_t length = codepage::DecodeUtf8(text, pos, ch);
    // Steps as Escaped does, one byte where decoding fails, so both count the same characters and
    // the loop ends on broken text.
    pos += length == 0 ? 1 : length;
    ++count;
  }
  return count;
}

}  // namespace areatool
