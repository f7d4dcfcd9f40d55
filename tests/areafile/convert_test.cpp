// SPDX-License-Identifier: MIT
#include "areafile/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace areafile {
namespace {

// Checks the conversions between 16-bit numbers and text, and between strings and the
// length-prefixed text fields of a record. The readings of text go as tables through one helper,
// which compares both the value and the range flag. The field tests store through StringStore and
// then look at the result through StringValue or at the raw bytes. Each test builds its own data,
// so their order does not matter.
TEST(NumberToText, BlankBeforeZeroAndPositiveMinusBeforeNegative) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {
      {0, " 0"}, {10, " 10"}, {-5, "-5"}, {32767, " 32767"}, {-32768, "-32768"}, {1, " 1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
}

// Rows name out_of_range only when they expect it; such rows also expect the value 0.
struct TextCase {
  std::string text;
  std::int16_t value;
  bool out_of_range = false;
};

// A failed row does not stop the rest, and the quotes in the message make leading and trailing
// blanks visible.
void ExpectReadings(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    const ParsedNumber parsed = TextToNumber(c.text);
    EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(parsed.out_of_range, c.out_of_range) << '"' << c.text << '"';
  }
}

// Blanks, tabs and line feeds between digits are skipped, so "1 2" is 12, while any other foreign
// character ends the number: "1-2" is 1.
TEST(TextToNumber, DecimalNumbersAndWhatIsNotANumber) {
  ExpectReadings({
      {"", 0},          {"abc", 0},    {"   ", 0},       {" 12 ", 12}, {"12abc", 12},
      {"1 2", 12},      {"-7", -7},    {"+7", 7},        {"- 7", -7},  {"--7", 0},
      {"1\t2\n3", 123}, {"\t 42", 42}, {"007", 7},       {"-", 0},     {".", 0},
      {"1-2", 1},       {"1.2.3", 1},  {"12 abc 3", 12}, {"0", 0},     {"-0", 0},
  });
}

// The tie is decided on all digits: "2.5000000000000000000001" must give 3, though a double could
// not tell it from 2.5.
TEST(TextToNumber, RoundsHalvesToEven) {
  ExpectReadings({
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"0.5", 0},
      {".5", 0},
      {"1.5", 2},
      {"2.51", 3},
      {"2.49", 2},
      {"2.500", 2},
      {"0.05", 0},
      {"9.9", 10},
      {"-0.5", 0},
      {"-0.6", -1},
      {"2.5000000000000000000001", 3},
      {"1 . 5", 2},
      {"32766.5", 32766},
  });
}

// Rounding comes after the exponent is applied: "25E-1" is 2.5 and gives 2, "35e-1" is 3.5 and
// gives 4. An exponent without digits counts as none.
TEST(TextToNumber, ExponentWithEOrD) {
  ExpectReadings({
      {"1E2", 100},
      {"1e2", 100},
      {"1D2", 100},
      {"1.5E1", 15},
      {"25E-1", 2},
      {"35e-1", 4},
      {"1E", 1},
      {"1E+", 1},
      {"1E+3", 1000},
      {"12E-3", 0},
      {"1 E 2", 100},
      {"E2", 0},
      {"0E99999", 0},
      {"1E-99999", 0},
      {"3.2767E4", 32767},
  });
}

// Reading stops at the first character that is no digit of the base, so "&H1G" is 1 and "&O8" is
// 0.
TEST(TextToNumber, HexadecimalAndOctal) {
  ExpectReadings({
      {"&H10", 16},
      {"&h10", 16},
      {"&HfF", 255},
      {"&H7FFF", 32767},
      {"&O17", 15},
      {"&o17", 15},
      {"&O8", 0},
      {"&H", 0},
      {"&", 0},
      {"&10", 0},
      {"&H 1 0", 16},
      {"&H1G", 1},
      {"&O777", 511},
      {"-&H10", 0},
      {" &H10 ", 16},
  });
}

// The range applies to the rounded value: "32767.4" fits, "32767.5" goes to the even 32768 and
// does not. In the last row 1 stands at the 41st decimal place, so E45 makes it 10000.
TEST(TextToNumber, OutsideTheRangeIsReportedNeverWrappedOrClipped) {
  ExpectReadings({
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", 0, true},
      {"-32769", 0, true},
      {"100000", 0, true},
      {"32767.5", 0, true},
      {"32767.4", 32767},
      {"-32768.5", -32768},
      {"-32768.6", 0, true},
      {"1E5", 0, true},
      {"1E99999", 0, true},
      {"&H8000", 0, true},
      {"&HFFFF", 0, true},
      {"&O100000", 0, true},
      {"99999999999999999999", 0, true},
      {"0." + std::string(40, '0') + "1E45", 10000},
  });
}

TEST(TextToNumber, OnlyTheFirst128CharactersAfterLeadingBlanksCount) {
  // With 127 zeros in front, the next character is the 128th.
  const std::string zeros(127, '0');
  ExpectReadings({
      {zeros + "7", 7},            // the 128th character is read
      {zeros + "07", 0},           // the 129th is not
      {"     " + zeros + "7", 7},  // leading blanks do not count
      {std::string(120, '0') + "1E99999", 0, true},
      {std::string(125, '0') + "1E5", 0, true},
      {std::string(126, '0') + "1E5", 1},  // the exponent's digit is past the limit
  });
}

TEST(StringField, ValueIsTheFirstLCharactersLimitedToTheCapacity) {
  FileAreaRecord record;
  StringStore("Games", record.Description());
  EXPECT_EQ(StringValue(record.Description()), "Games");

  // A length byte of 45 in a 40-character field: all 40 characters form the value.
  std::span<std::uint8_t> bytes = record.Description().Bytes();
  // Neighbouring letters differ, so a value that starts or ends one byte off would not match.
  for (std::size_t k = 1; k <= 40; ++k)
    bytes[k] = static_cast<std::uint8_t>('A' + k % 26);
  bytes[0] = 45;
  const std::string value = StringValue(record.Description());
  ASSERT_EQ(value.size(), 40u);
  EXPECT_EQ(value, std::string(bytes.begin() + 1, bytes.end()));
  EXPECT_EQ(record.DescriptionValue(), value);

  // Padding is not part of the value, whatever it holds.
  bytes[0] = 2;
  EXPECT_EQ(StringValue(record.Description()), value.substr(0, 2));
}

TEST(StringField, StoreTrimsCutsAndPadsWithBlanks) {
  const struct {
    std::string text;
    bool path;
    std::string stored;
  } cases[] = {
      {" Games ", false, "Games"},
      {std::string(50, 'x') + "yz", false, std::string(40, 'x')},
      {"", false, ""},
      {"      ", false, ""},
      {"", true, ""},
      {"  C:\\FILES\\  ", true, "C:\\FILES\\"},
      {"\tTab\t", false, "\tTab\t"},  // only blanks are trimmed
      {std::string(70, 'p'), true, std::string(60, 'p')},
      {"a  b", false, "a  b"},
  };
  for (const auto& c : cases) {
    FileAreaRecord record;
    // A filler other than a blank shows both padding that was not written and writes outside the
    // field.
    record.bytes.fill(0xEE);
    PascalString field = c.path ? record.FilePath() : record.Description();
    StringStore(c.text, field);
    const std::size_t capacity = c.path ? 60 : 40;
    // "Games" in the description becomes the byte 5, five letters and 35 blanks.
    std::vector<std::uint8_t> expected(capacity + 1, ' ');
    expected[0] = static_cast<std::uint8_t>(c.stored.size());
    std::copy(c.stored.begin(), c.stored.end(), expected.begin() + 1);
    EXPECT_EQ(std::vector<std::uint8_t>(field.Bytes().begin(), field.Bytes().end()), expected)
        << '"' << c.text << '"';
    // Nothing outside the field changes.
    const std::size_t begin = c.path ? layout::kFilePath : layout::kDescription;
    for (std::size_t k = 0; k < kRecordSize; ++k) {
      // The field takes capacity + 1 bytes, its length byte at begin included, so begin + capacity
      // still belongs to it.
      if (k < begin || k > begin + capacity) {
        ASSERT_EQ(record.bytes[k], 0xEE) << k;
      }
    }
  }
}

}  // namespace
}  // namespace areafile
