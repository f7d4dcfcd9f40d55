// SPDX-License-Identifier: MIT
#include "areafile/area_list_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "codepage/ascii.h"

namespace areafile {
namespace {

constexpr std::size_t kFirstPartWidth = 45;
// The shortest start of a description: a blank, one digit and ". ".
constexpr std::size_t kShortestNumberPart = 4;
// The flag columns after the first part, each flag a letter or "=" / ">=" written over them.
constexpr std::string_view kFlagColumns = "F  >=   F   F   F    ";
static_assert(kFlagColumns.size() == 21);

// The farthest WriteAreaListLine writes: the blanks after the longest description that starts
// farthest to the right (after " -32768. "), or the word of the access level's digits after the
// flag columns there.
static_assert(1 + 6 + 2 + layout::kDescriptionCapacity + kFirstPartWidth - kShortestNumberPart <=
              kAreaListLineRoom);
static_assert(1 + 6 + 2 + layout::kDescriptionCapacity + 21 + 1 + 8 <= kAreaListLineRoom);

char FlagLetter(std::uint8_t byte) {
  return byte != 0 ? 'T' : 'F';
}

// The digits of 0 ... 99 as two bytes in the order they are written, each the digit's value.
constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned n = 0; n < 100; ++n)
    pairs[n] = static_cast<std::uint16_t>(n / 10 | (n % 10) << 8);
  return pairs;
}();

// The decimal digits of `value`, after a "-" when it is negative; returns their end. Its
// magnitude's five digits are put side by side in one word, one a byte, from which the leading
// zeros are shifted out, so that this writes 8 bytes after the sign whatever the width.
char* WriteNumber(char* at, std::int16_t value) {
  *at = '-';
  at += value < 0 ? 1 : 0;
  const auto magnitude = static_cast<std::uint32_t>(value < 0 ? -value : value);  // to 32768
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint32_t first = magnitude / 10000;
    const std::uint32_t rest = magnitude - first * 10000;
    const std::uint32_t middle = rest / 100;
    const std::uint64_t digits = first | std::uint64_t{kDigitPairs[middle]} << 8 |
                                 std::uint64_t{kDigitPairs[rest - middle * 100]} << 24;
    // The leading zeros are the low bytes that are zero; the last digit counts as non-zero, so
    // that 0 keeps its one digit.
    const int zeros = std::countr_zero(digits | std::uint64_t{1} << 32) / 8;
    const std::uint64_t text = (digits + 0x3030303030) >> (8 * zeros);
    std::memcpy(at, &text, sizeof text);
    return at + 5 - zeros;
  } else {
    const int width = 1 + static_cast<int>(magnitude >= 10) + static_cast<int>(magnitude >= 100) +
                      static_cast<int>(magnitude >= 1000) + static_cast<int>(magnitude >= 10000);
    std::uint32_t rest = magnitude;
    for (int k = width - 1; k >= 0; --k, rest /= 10)
      at[k] = static_cast<char>('0' + rest % 10);
    return at + width;
  }
}

// The stored access level, read in place.
std::int16_t AccessLevelOf(const FileAreaRecord& record) {
  const auto* bytes = record.bytes.data() + layout::kAccessLevel;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

}  // namespace

char* WriteAreaListLine(char* at, std::int16_t area, const FileAreaRecord& record) {
  // Fixed-size copies and fills, without a loop over the characters: the whole description
  // field is copied, blanks are written over what lies past its length up to column 45 (and
  // beyond, into the room), and the flag columns go after the longer of the two.
  char* const line = at;
  *at++ = ' ';
  at = WriteNumber(at, area);
  *at++ = '.';
  *at++ = ' ';
  const std::size_t length =
      std::min<std::size_t>(record.bytes[layout::kDescription], layout::kDescriptionCapacity);
  std::memcpy(at, record.bytes.data() + layout::kDescription + 1, layout::kDescriptionCapacity);
  at += length;
  std::memset(at, ' ', kFirstPartWidth - kShortestNumberPart);
  at = std::max(at, line + kFirstPartWidth);
  std::memcpy(at, kFlagColumns.data(), kFlagColumns.size());
  at[0] = FlagLetter(record.FlagByte(Flag::kPreview));
  // "=" or ">=" chosen without a branch: the flag varies from area to area.
  constexpr std::string_view kComparisons = "= >=";
  std::memcpy(at + 3, kComparisons.data() + (record.FlagByte(Flag::kSecurityEqual) != 0 ? 0 : 2),
              2);
  at[8] = FlagLetter(record.FlagByte(Flag::kCdRom));
  at[12] = FlagLetter(record.FlagByte(Flag::kSearchable));
  at[16] = FlagLetter(record.FlagByte(Flag::kFreeDownload));
  return WriteNumber(at + kFlagColumns.size(), AccessLevelOf(record));
}

void AppendAreaListLine(std::string& line, std::int16_t area, const FileAreaRecord& record) {
  std::array<char, kAreaListLineRoom> text;
  line.append(text.data(), WriteAreaListLine(text.data(), area, record));
}

std::string AreaListLine(std::int16_t area, const FileAreaRecord& record) {
  std::string line;
  AppendAreaListLine(line, area, record);
  return line;
}

std::int16_t AreaNumberOfLine(const std::string& line) {
  // Lines are built as " <digits>. ..."; a chosen caption is such a line.
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ')
    ++pos;
  int number = 0;
  std::size_t digits = 0;
  for (; pos < line.size() && codepage::IsAsciiDigit(line[pos]); ++pos) {
    number = number * 10 + (line[pos] - '0');
    if (number > 32767) return 0;
    ++digits;
  }
  if (digits == 0 || pos >= line.size() || line[pos] != '.') return 0;
  return static_cast<std::int16_t>(number);
}

}  // namespace areafile
