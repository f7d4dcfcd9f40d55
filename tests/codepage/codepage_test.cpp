// SPDX-License-Identifier: MIT
#include "codepage/codepage.h"

#include <gtest/gtest.h>

namespace {

using codepage::CodePageToUnicode;
using codepage::CodePageToUtf8;
using codepage::UnicodeToCodePage;
using codepage::Utf8ToCodePage;

// Checks the code page at three levels: decoding one UTF-8 character, mapping single bytes to
// characters and back, and converting whole strings. The byte loops cover the full table from 1 to
// 255, while the glyph and refusal tests pin chosen characters, since a consistent but wrong table
// would still pass the loops.
TEST(CodePage, DecodeUtf8TakesOneWholeCharacterAndNothingElse) {
  // The refused rows are, in order, a lone continuation byte, a cut-off sequence, an overlong
  // zero, a surrogate and a value above U+10FFFF.
  const struct {
    std::string_view text;
    std::size_t length;  // 0: not a character
    char32_t ch;
  } cases[] = {
      {"A", 1, U'A'},
      {"\u00C7", 2, U'\u00C7'},
      {"\u2591", 3, U'\u2591'},
      {"\U0001F600", 4, 0x1F600},
      {"\x80", 0, 0},
      {"\xC3", 0, 0},
      {"\xC0\x80", 0, 0},
      {"\xED\xA0\x80", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t ch = 0;
    EXPECT_EQ(codepage::DecodeUtf8(c.text, 0, ch), c.length) << c.text.size() << " bytes";
    // After a refusal the content of ch is left unchecked.
    if (c.length != 0) {
      EXPECT_EQ(ch, c.ch);
    }
  }
}

TEST(CodePage, EveryByteButZeroComesBackFromItsCharacter) {
  // The counter is wider than a byte: a std::uint8_t would wrap from 255 to 0 and the loop would
  // not end. Zero is left out because it shares the blank with 0x20.
  for (unsigned b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const auto back = UnicodeToCodePage(CodePageToUnicode(byte));
    // ASSERT stops here, before the next line would dereference an empty optional.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
  }
}

TEST(CodePage, ByteZeroShowsAsABlank) {
  EXPECT_EQ(CodePageToUnicode(0), U' ');
}

TEST(CodePage, NoTwoBytesShareACharacter) {
  for (unsigned a = 1; a < 256; ++a) {
    for (unsigned b = a + 1; b < 256; ++b) {
      ASSERT_NE(CodePageToUnicode(static_cast<std::uint8_t>(a)),
                CodePageToUnicode(static_cast<std::uint8_t>(b)))
          << a << " and " << b;
    }
  }
}

// 0xFF is the no-break space U+00A0, not U+0020, which keeps it distinct from byte 0x20.
TEST(CodePage, GlyphsOfEachBlock) {
  const struct {
    std::uint8_t byte;
    char32_t ch;
  } cases[] = {
      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x1F, U'\u25BC'}, {0x41, U'A'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF0, U'\u2261'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageToUnicode(c.byte), c.ch) << "byte " << int{c.byte};
  }
}

TEST(CodePage, CharactersWithoutAByteAreRefused) {
  // U+000D and U+0000 are refused although bytes 13 and 0 exist, because those bytes show as a
  // glyph and a blank.
  for (const char32_t ch : {U'\u20AC', U'\u4E2D', U'\u00C0', U'\r', U'\u0000', U'\U0001F600'}) {
    EXPECT_FALSE(UnicodeToCodePage(ch).has_value()) << static_cast<unsigned>(ch);
  }
}

// The last input is split into several literals because a hex escape takes in every hex digit
// after it, so "\xC3c" would not be the byte 0xC3 and a c.
TEST(CodePage, Utf8BothWays) {
  EXPECT_EQ(CodePageToUtf8("\x01 C:\\\x80\xB0"), "\u263A C:\\\u00C7\u2591");
  EXPECT_EQ(Utf8ToCodePage("\u263A C:\\\u00C7\u2591"), "\x01 C:\\\x80\xB0");
  // Characters without a byte and broken sequences are dropped.
  EXPECT_EQ(Utf8ToCodePage("a\u20ACb\xC3"
                           "c\x80"
                           "d"),
            "abcd");
}

}  // namespace
