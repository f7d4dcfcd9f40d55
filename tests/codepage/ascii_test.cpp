// SPDX-License-Identifier: MIT
#include "codepage/ascii.h"

#include <gtest/gtest.h>

namespace {

using codepage::EqualsIgnoringAsciiCase;
using codepage::StartsWithIgnoringAsciiCase;

// Only A-Z and a-z fold; a code-page letter such as 0x80 (C cedilla) or 0xE1 stays itself.
TEST(Ascii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(codepage::AsciiLowered("Files@[Z]`\x80\xE1"), "files@[z]`\x80\xE1");
  EXPECT_EQ(codepage::AsciiUpper('q'), 'Q');
  EXPECT_EQ(codepage::AsciiUpper('{'), '{');
  EXPECT_TRUE(EqualsIgnoringAsciiCase("vivuduz.DAT", "VIVUDUZ.dat"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("VIVUDUZ.DAT", "VIVUDUZ.DA"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 differ by the case bit only
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("Games Area", "gAM"));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("Games", ""));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("Ga", "Gam"));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("\x80xe", "\x87xe"));
}

TEST(Ascii, TrimBlanksTakesSpacesOffBothEnds) {
  EXPECT_EQ(codepage::TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(codepage::TrimBlanks("   "), "");
  EXPECT_EQ(codepage::TrimBlanks(""), "");
  EXPECT_EQ(codepage::TrimBlanks("\tx "), "\tx");  // only spaces are blanks
}

TEST(Ascii, RecognisesUtf8ByItsSpellings) {
  for (const char* name : {"UTF-8", "utf8", "utf-8", "UTF8", "utf_8"})
    EXPECT_TRUE(codepage::IsUtf8Charset(name)) << name;
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "", "UTF-16", "UTF-8X"})
    EXPECT_FALSE(codepage::IsUtf8Charset(name)) << name;
}

}  // namespace
