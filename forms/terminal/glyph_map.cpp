// SPDX-License-Identifier: MIT
#include "forms/terminal/glyph_map.h"

#include <iconv.h>

#include <algorithm>
#include <string>

#include "codepage/ascii.h"
#include "codepage/codepage.h"

namespace forms {
namespace {

// The ASCII stand-in of every byte, sixteen to a row: accented letters lose their accents, lines
// become - | + (a double horizontal =, so a focused box still differs from a plain one), shades
// #, blocks @, arrows and triangles ^ v < >, the three-bar menu glyph -, the option dot *.
constexpr std::string_view kAsciiStandIns =
    " oo******oo*****"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++@@@@@"
    "aBGpSsutFOOd8fen"
    "-+><()/~o..vn2@ ";
static_assert(kAsciiStandIns.size() == 256, "one stand-in per byte");

// The terminal line-drawing letter that draws a code-page glyph, or 0 for glyphs it has none
// for. Double lines draw as single ones, except the double horizontal line (see above).
char LineDrawingLetter(std::uint8_t byte) {
  switch (byte) {
    case 0xB3:
    case 0xBA:
      return 'x';
    case 0xC4:
      return 'q';
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return 'l';
    case 0xBF:
    case 0xBB:
    case 0xB7:
    case 0xB8:
      return 'k';
    case 0xC0:
    case 0xC8:
    case 0xD3:
    case 0xD4:
      return 'm';
    case 0xD9:
    case 0xBC:
    case 0xBD:
    case 0xBE:
      return 'j';
    case 0xC3:
    case 0xC6:
    case 0xC7:
    case 0xCC:
      return 't';
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB9:
      return 'u';
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return 'v';
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return 'w';
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
      return 'n';
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return 'a';  // checker board
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
    case 0xFE:
      return '0';  // solid block
    case 0x18:
    case 0x1E:
      return '-';  // arrow up
    case 0x19:
    case 0x1F:
      return '.';  // arrow down
    case 0x1A:
    case 0x10:
      return '+';  // arrow right
    case 0x1B:
    case 0x11:
      return ',';  // arrow left
    case 0x04:
      return '`';  // diamond
    case 0xF8:
      return 'f';  // degree
    case 0xF1:
      return 'g';  // plus-minus
    case 0xF3:
      return 'y';  // less or equal
    case 0xF2:
      return 'z';  // greater or equal
    case 0xE3:
      return '{';  // pi
    case 0x9C:
      return '}';  // pound sterling
    case 0xF9:
    case 0xFA:
      return '~';  // bullet (a centred dot)
    default:
      return 0;
  }
}

// Whether the character set holds the character as one byte. Multi-byte sets other than UTF-8
// draw many of these glyphs two cells wide, which would break the 80-column layout.
class CharsetProbe {
 public:
  explicit CharsetProbe(std::string_view charset)
      : cd_(iconv_open(std::string(charset).c_str(), "UTF-32LE")) {}
  ~CharsetProbe() {
    if (Open()) iconv_close(cd_);
  }
  CharsetProbe(const CharsetProbe&) = delete;
  CharsetProbe& operator=(const CharsetProbe&) = delete;

  bool HoldsAsOneByte(char32_t ch) {
    if (!Open()) return false;
    const auto c = static_cast<std::uint32_t>(ch);
    char in[4] = {static_cast<char>(c & 0xFFU), static_cast<char>((c >> 8) & 0xFFU),
                  static_cast<char>((c >> 16) & 0xFFU), static_cast<char>((c >> 24) & 0xFFU)};
    char out[8] = {};
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = sizeof in;
    std::size_t out_left = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every character
    const std::size_t converted = iconv(cd_, &in_at, &in_left, &out_at, &out_left);
    // A conversion that is not exact (an approximation counted as irreversible) does not count.
    return converted == 0 && in_left == 0 && out_at - out == 1;
  }

 private:
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

}  // namespace

char AsciiStandIn(std::uint8_t byte) {
  return kAsciiStandIns[byte];
}

GlyphMap::GlyphMap(std::string_view charset, std::string_view line_drawing)
    : utf8_(codepage::IsUtf8Charset(charset)) {
  std::string offered;
  for (std::size_t i = 0; i < line_drawing.size(); i += 2)
    offered.push_back(line_drawing[i]);
  CharsetProbe probe(charset);  // not asked in UTF-8, which holds every glyph
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    TerminalGlyph& glyph = glyphs_[b];
    const char32_t ch = codepage::CodePageToUnicode(byte);
    if (utf8_ || codepage::IsPrintableAscii(b) || probe.HoldsAsOneByte(ch)) {
      glyph = {TerminalGlyph::Kind::kText, ch};
    } else if (const char letter = LineDrawingLetter(byte);
               letter != 0 && offered.find(letter) != std::string::npos) {
      glyph = {TerminalGlyph::Kind::kLineDrawing, static_cast<char32_t>(letter)};
    } else {
      glyph = {TerminalGlyph::Kind::kText, static_cast<char32_t>(AsciiStandIn(byte))};
    }
  }
}

}  // namespace forms
