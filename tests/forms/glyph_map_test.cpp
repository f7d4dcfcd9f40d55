// SPDX-License-Identifier: MIT
#include "forms/terminal/glyph_map.h"

#include <gtest/gtest.h>

#include <string>

#include "codepage/codepage.h"

namespace {

using forms::GlyphMap;
using forms::TerminalGlyph;
using Kind = TerminalGlyph::Kind;

// The acsc strings of three terminal descriptions: xterm has no arrows and no block, screen has
// both, and a terminal without a line-drawing set has none.
constexpr std::string_view kXtermLines = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr std::string_view kScreenLines =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr std::string_view kNoLines;

TerminalGlyph Text(char32_t ch) {
  return {Kind::kText, ch};
}
TerminalGlyph Lines(char letter) {
  return {Kind::kLineDrawing, static_cast<char32_t>(letter)};
}

struct Case {
  std::uint8_t byte;
  TerminalGlyph glyph;
};

struct Locale {
  std::string name;
  std::string_view charset;
  std::string_view line_drawing;
  std::vector<Case> cases;
};

std::string Describe(const TerminalGlyph& glyph) {
  return std::string(glyph.kind == Kind::kText ? "text U+" : "line drawing ") +
         std::to_string(static_cast<unsigned>(glyph.ch));
}

// One table per locale and terminal: the frame corners (single and double), the lines, the
// desktop's shade, the scroll bar's block and arrows, the title bar's triangles and menu glyph,
// the focused button's arrowheads, the option dot, and letters of the upper half.
const std::vector<Locale>& Locales() {
  static const std::vector<Locale> locales = {
      {"UTF-8 shows every glyph as it is",
       "UTF-8",
       kNoLines,
       {{0xDA, Text(U'\u250C')},
        {0xC9, Text(U'\u2554')},
        {0xCD, Text(U'\u2550')},
        {0xB0, Text(U'\u2591')},
        {0xFE, Text(U'\u25A0')},
        {0x07, Text(U'\u2022')},
        {0xF0, Text(U'\u2261')},
        {0x82, Text(U'\u00E9')},
        {0x00, Text(U' ')}}},
      {"ASCII on xterm: lines drawn, the rest in ASCII",
       "ANSI_X3.4-1968",
       kXtermLines,
       {{0xDA, Lines('l')}, {0xC9, Lines('l')}, {0xBB, Lines('k')}, {0xC4, Lines('q')},
        {0xBA, Lines('x')}, {0xCD, Text(U'=')}, {0xB0, Lines('a')}, {0xFE, Text(U'@')},
        {0x18, Text(U'^')}, {0x19, Text(U'v')}, {0x1E, Text(U'^')}, {0x1F, Text(U'v')},
        {0x10, Text(U'>')}, {0x11, Text(U'<')}, {0x12, Text(U'|')}, {0xF0, Text(U'-')},
        {0x07, Text(U'*')}, {0xF8, Lines('f')}, {0x82, Text(U'e')}, {0x41, Text(U'A')},
        {0xFF, Text(U' ')}}},
      {"ASCII on screen: arrows and the block drawn too",
       "ANSI_X3.4-1968",
       kScreenLines,
       {{0xFE, Lines('0')},
        {0xDB, Lines('0')},
        {0x18, Lines('-')},
        {0x19, Lines('.')},
        {0x1E, Lines('-')},
        {0x10, Lines('+')},
        {0x11, Lines(',')},
        {0x07, Text(U'*')}}},
      {"ASCII without a line-drawing set",
       "ANSI_X3.4-1968",
       kNoLines,
       {{0xDA, Text(U'+')},
        {0xC9, Text(U'+')},
        {0xC4, Text(U'-')},
        {0xCD, Text(U'=')},
        {0xB3, Text(U'|')},
        {0xB0, Text(U'#')},
        {0xFE, Text(U'@')},
        {0x07, Text(U'*')},
        {0xF8, Text(U'o')}}},
      {"Latin-1: its letters and signs as they are, lines drawn",
       "ISO-8859-1",
       kXtermLines,
       {{0x82, Text(U'\u00E9')},
        {0xE1, Text(U'\u00DF')},
        {0xF8, Text(U'\u00B0')},
        {0xFA, Text(U'\u00B7')},
        {0xFF, Text(U'\u00A0')},
        {0xE0, Text(U'a')},
        {0xDA, Lines('l')},
        {0x07, Text(U'*')}}},
      {"KOI8-R holds the frame glyphs itself",
       "KOI8-R",
       kXtermLines,
       {{0xC9, Text(U'\u2554')},
        {0xCD, Text(U'\u2550')},
        {0xB0, Text(U'\u2591')},
        {0xFE, Text(U'\u25A0')},
        {0x82, Text(U'e')}}},
      {"EUC-JP holds lines only as wide characters: drawn instead",
       "EUC-JP",
       kXtermLines,
       {{0xC4, Lines('q')}, {0xDA, Lines('l')}, {0x41, Text(U'A')}}},
      {"an unknown character set counts as ASCII",
       "NO-SUCH-CHARSET",
       kXtermLines,
       {{0xDA, Lines('l')}, {0x82, Text(U'e')}, {0x07, Text(U'*')}}},
  };
  return locales;
}

TEST(GlyphMap, EachLocaleShowsTheGlyphsOfItsTable) {
  for (const Locale& locale : Locales()) {
    SCOPED_TRACE(locale.name);
    const GlyphMap map(locale.charset, locale.line_drawing);
    for (const Case& c : locale.cases) {
      EXPECT_EQ(Describe(map.For(c.byte)), Describe(c.glyph)) << "byte " << int{c.byte};
    }
  }
}

// Only the code page's own blanks (byte 0, the space and the no-break space) may show as one.
TEST(GlyphMap, NoGlyphTurnsIntoABlankInAnyLocale) {
  for (const Locale& locale : Locales()) {
    SCOPED_TRACE(locale.name);
    const GlyphMap map(locale.charset, locale.line_drawing);
    for (unsigned b = 0; b < 256; ++b) {
      if (b == 0 || b == 0x20 || b == 0xFF) continue;
      const TerminalGlyph& glyph = map.For(static_cast<std::uint8_t>(b));
      EXPECT_FALSE(glyph.kind == Kind::kText && glyph.ch == U' ') << "byte " << b;
    }
  }
}

// An ASCII terminal receives nothing but printable ASCII and line-drawing letters it offers.
TEST(GlyphMap, AsciiGetsOnlyAsciiAndOfferedLineDrawing) {
  for (const std::string_view lines : {kXtermLines, kScreenLines, kNoLines}) {
    const GlyphMap map("ANSI_X3.4-1968", lines);
    for (unsigned b = 0; b < 256; ++b) {
      const TerminalGlyph& glyph = map.For(static_cast<std::uint8_t>(b));
      if (glyph.kind == Kind::kText) {
        EXPECT_TRUE(glyph.ch >= 0x20 && glyph.ch < 0x7F) << "byte " << b;
      } else {
        EXPECT_NE(lines.find(static_cast<char>(glyph.ch)), std::string_view::npos) << "byte " << b;
      }
    }
  }
}

// In the ASCII stand-ins a focused (double) box and the scroll bar's thumb still differ from a
// plain box and from the track they stand on.
TEST(GlyphMap, StandInsKeepWhatTellsStatesApart) {
  const GlyphMap map("ANSI_X3.4-1968", kNoLines);
  EXPECT_NE(map.For(0xCD), map.For(0xC4));  // double and single horizontal line
  EXPECT_NE(map.For(0xFE), map.For(0xB0));  // thumb and track
  EXPECT_NE(map.For(0x12), map.For(0x1E));  // restore and maximize
  EXPECT_NE(map.For(0x10), map.For(static_cast<std::uint8_t>('[')));
}

TEST(GlyphMap, RecognisesUtf8ByItsSpellings) {
  for (const char* name : {"UTF-8", "utf8", "utf-8", "UTF8"})
    EXPECT_TRUE(GlyphMap(name, kNoLines).Utf8()) << name;
  EXPECT_FALSE(GlyphMap("ANSI_X3.4-1968", kNoLines).Utf8());
}

}  // namespace
