// SPDX-License-Identifier: MIT
// How each code-page glyph reaches a terminal whose locale may not be UTF-8: in the locale's own
// character set where it holds the glyph, else in the terminal's line-drawing set (frame lines,
// corners, shades, blocks, arrows), else as a fixed visible ASCII stand-in. No glyph that is not
// a blank in the code page becomes a blank. Knows no curses; the terminal backend draws by it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace forms {

struct TerminalGlyph {
  enum class Kind : std::uint8_t {
    kText,         // `ch` is a Unicode character the locale's character set holds
    kLineDrawing,  // `ch` is the line-drawing letter of the terminal ('q' a horizontal line...)
  };
  Kind kind = Kind::kText;
  char32_t ch = U' ';
  friend bool operator==(const TerminalGlyph&, const TerminalGlyph&) = default;
};

class GlyphMap {
 public:
  // `charset`: the locale's character set as nl_langinfo(CODESET) names it ("UTF-8",
  // "ANSI_X3.4-1968", "ISO-8859-1"...). `line_drawing`: the terminfo acsc string of the
  // terminal, pairs of a line-drawing letter and the terminal's byte for it; empty when the
  // terminal has no line-drawing set.
  GlyphMap(std::string_view charset, std::string_view line_drawing);

  const TerminalGlyph& For(std::uint8_t byte) const { return glyphs_[byte]; }
  bool Utf8() const { return utf8_; }

 private:
  std::array<TerminalGlyph, 256> glyphs_{};
  bool utf8_ = false;
};

// The visible ASCII character that stands in for a code-page byte on a terminal that can show
// neither the glyph nor a line-drawing equivalent; the byte itself for printable ASCII.
char AsciiStandIn(std::uint8_t byte);

}  // namespace forms
