// SPDX-License-Identifier: MIT
// The scans eight bytes at a time give what a loop over the bytes one by one gives, wherever in
// a word the byte that decides stands and whatever bytes stand around it.
#include "areatool/byte_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace areatool {
namespace {

bool PrintableByByte(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) return false;
  }
  return true;
}

TEST(ByteWords, GiveWhatALoopOverEachByteGives) {
  // Texts of a few words of bytes around the edges that decide: the ends of printable ASCII,
  // bytes from 0x80, zero, and plain ones.
  const std::string bytes = std::string(",\n\r\"+-\x0b\x0c!#\x1f \x7e\x7f\x80\xff\xac", 17) +
                            std::string(1, '\0') + "abc09";
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, 'x');
    // Mostly plain text, with a few bytes that decide.
    for (char& c : text) {
      if (random() % 4 == 0) c = bytes[random() % bytes.size()];
    }
    ASSERT_EQ(IsPrintableAscii(text), PrintableByByte(text)) << testing::PrintToString(text);
  }
}

// The bytes of the digits, or none when one is not a hex digit.
std::optional<std::vector<std::uint8_t>> HexByByte(std::string_view digits) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t k = 0; k + 1 < digits.size(); k += 2) {
    unsigned value = 0;
    for (const char c : digits.substr(k, 2)) {
      const std::size_t at = std::string_view("0123456789abcdef0123456789ABCDEF").find(c);
      if (at == std::string_view::npos) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(at % 16);
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

TEST(ByteWords, HexDigitsGiveTheirBytesOrAreRefused) {
  // Every hex digit in both cases, and the bytes next to their ranges: / : @ G ` g, bytes from
  // 0x80 and zero; texts from none to a few blocks of sixteen digits, past a tail's 152, so that
  // a bad digit stands anywhere in a block, a word or the bytes after them.
  const std::string digits = "0123456789abcdefABCDEF";
  const std::string others = std::string("/:@G`g \x80\xb0\xc6", 10) + std::string(1, '\0');
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string text(2 * (random() % 84), '0');
    for (char& c : text)
      c = digits[random() % digits.size()];
    if (!text.empty() && random() % 3 == 0)
      text[random() % text.size()] = others[random() % others.size()];
    std::vector<std::uint8_t> bytes(text.size() / 2);
    const bool decoded = DecodeHex(text, bytes);
    const auto expected = HexByByte(text);
    ASSERT_EQ(decoded, expected.has_value()) << testing::PrintToString(text);
    if (decoded) {
      ASSERT_EQ(bytes, *expected) << testing::PrintToString(text);
    }
  }
}

TEST(ByteWords, EveryByteAtEveryPlaceOfATailIsDecodedOrRefusedAsOne) {
  const std::string digits = "0123456789abcdefABCDEF";
  std::string text(152, '0');
  for (std::size_t k = 0; k < text.size(); ++k)
    text[k] = digits[(7 * k) % digits.size()];
  std::vector<std::uint8_t> bytes(text.size() / 2);
  for (std::size_t place = 0; place < text.size(); ++place) {
    std::string changed = text;
    for (int byte = 0; byte < 256; ++byte) {
      changed[place] = static_cast<char>(byte);
      const bool decoded = DecodeHex(changed, bytes);
      const auto expected = HexByByte(changed);
      ASSERT_EQ(decoded, expected.has_value()) << place << " " << byte;
      if (decoded) {
        ASSERT_EQ(bytes, *expected) << place << " " << byte;
      }
    }
  }
}

}  // namespace
}  // namespace areatool
