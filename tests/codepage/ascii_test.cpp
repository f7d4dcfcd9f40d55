// SPDX-License-Identifier: MIT
#include "codepage/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codepage::EqualsIgnoringAsciiCase;
using codepage::StartsWithIgnoringAsciiCase;

// Only A-Z and a-z fold; a code-page letter such as 0x80 (C cedilla) or 0xE1 stays itself.
TEST(Ascii, FoldsOnlyAsciiLetters) {
  // @, [ and ` sit right beside the letter ranges (0x40, 0x5B, 0x60), so a range check off by one
  // shows up here.
  EXPECT_EQ(codepage::AsciiLowered("Files@[Z]`\x80\xE1"), "files@[z]`\x80\xE1");
  EXPECT_EQ(codepage::AsciiUpper('q'), 'Q');
  // The brace is 0x7B, one past z; clearing the case bit without a range check would turn it into
  // [ (0x5B).
  EXPECT_EQ(codepage::AsciiUpper('{'), '{');
  EXPECT_TRUE(EqualsIgnoringAsciiCase("vivuduz.DAT", "VIVUDUZ.dat"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("VIVUDUZ.DAT", "VIVUDUZ.DA"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 differ by the case bit only
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("Games Area", "gAM"));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("Games", ""));
  // A prefix longer than the text is no match, even though all of the text agrees with it.
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("Ga", "Gam"));
  // The hex escape ends at x, which is no hex digit; a letter from a to f there would be read into
  // it.
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("\x80xe", "\x87xe"));
}

// Digits and letters of ASCII only, whatever the locale: no byte above 0x7F is one.
TEST(Ascii, CharacterClassesAreAsciiOnes) {
  std::string digits;
  std::string letters;
  // The counter is an int because an 8-bit one could never reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    if (codepage::IsAsciiDigit(c)) digits += c;
    if (codepage::IsAsciiLetter(c)) letters += c;
  }
  // Bytes are collected in ascending order, so one comparison catches both a missing character and
  // an extra one.
  EXPECT_EQ(digits, "0123456789");
  EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(codepage::AsciiHexValue('7'), 7);
  EXPECT_EQ(codepage::AsciiHexValue('b'), 11);
  EXPECT_EQ(codepage::AsciiHexValue('F'), 15);
  EXPECT_EQ(codepage::AsciiHexValue('g'), -1);
  EXPECT_EQ(codepage::AsciiHexValue('\xE1'), -1);
}

// The rows stand at the edges of the ranges; from 0xA0 on a character is in neither class, so one
// is not the negation of the other.
TEST(Ascii, PrintableAndControlCharacters) {
  const struct {
    char32_t ch;
    bool printable;
    bool control;
  } cases[] = {
      {0x00, false, true},  {0x09, false, true},  {0x1F, false, true},    {0x20, true, false},
      {0x7E, true, false},  {0x7F, false, true},  {0x80, false, true},    {0x9F, false, true},
      {0xA0, false, false}, {0xE9, false, false}, {0x2500, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codepage::IsPrintableAscii(c.ch), c.printable) << static_cast<unsigned>(c.ch);
    EXPECT_EQ(codepage::IsControlCharacter(c.ch), c.control) << static_cast<unsigned>(c.ch);
  }
}

TEST(Ascii, TrimBlanksTakesSpacesOffBothEnds) {
  EXPECT_EQ(codepage::TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(codepage::TrimBlanks("   "), "");
  EXPECT_EQ(codepage::TrimBlanks(""), "");
  // The leading tab stays while the trailing space goes.
  EXPECT_EQ(codepage::TrimBlanks("\tx "), "\tx");  // only spaces are blanks
}

TEST(Ascii, RecognisesUtf8ByItsSpellings) {
  for (const char* name : {"UTF-8", "utf8", "utf-8", "UTF8", "utf_8"})
    EXPECT_TRUE(codepage::IsUtf8Charset(name)) << name;
  // UTF-8X rules out a mere prefix match.
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "", "UTF-16", "UTF-8X"})
    EXPECT_FALSE(codepage::IsUtf8Charset(name)) << name;
}

}  // namespace
