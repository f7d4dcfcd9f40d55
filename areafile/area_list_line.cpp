// SPDX-License-Identifier: MIT
#include "areafile/area_list_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace areafile {
namespace {

constexpr std::size_t kFirstPartWidth = 45;
// The shortest start of a description: a blank, one digit and ". ".
constexpr std::size_t kShortestNumberPart = 4;
// The flag columns after the first part, each flag a letter or "=" / ">=" written over them.
constexpr std::string_view kFlagColumns = "F  >=   F   F   F    ";
static_assert(kFlagColumns.size() == 21);

// The farthest WriteAreaListLine writes: the blanks after the longest description that starts
// farthest to the right (after " -32768. ").
static_assert(1 + 6 + 2 + layout::kDescriptionCapacity + kFirstPartWidth - kShortestNumberPart <=
              kAreaListLineRoom);

char FlagLetter(std::uint8_t byte) {
  return byte != 0 ? 'T' : 'F';
}

// The decimal digits of `value`, after a "-" when it is negative; returns their end.
char* WriteNumber(char* at, std::int16_t value) {
  if (value < 0) *at++ = '-';
  unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);  // at most 32768
  const int digits = magnitude < 10      ? 1
                     : magnitude < 100   ? 2
                     : magnitude < 1000  ? 3
                     : magnitude < 10000 ? 4
                                         : 5;
  char* const end = at + digits;
  char* digit = end;
  do {
    *--digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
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
  const bool security_equal = record.FlagByte(Flag::kSecurityEqual) != 0;
  at[0] = FlagLetter(record.FlagByte(Flag::kPreview));
  at[3] = security_equal ? '=' : '>';
  at[4] = security_equal ? ' ' : '=';
  at[8] = FlagLetter(record.FlagByte(Flag::kCdRom));
  at[12] = FlagLetter(record.FlagByte(Flag::kSearchable));
  at[16] = FlagLetter(record.FlagByte(Flag::kFreeDownload));
  return WriteNumber(at + kFlagColumns.size(), record.AccessLevel());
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
  for (; pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])) != 0; ++pos) {
    number = number * 10 + (line[pos] - '0');
    if (number > 32767) return 0;
    ++digits;
  }
  if (digits == 0 || pos >= line.size() || line[pos] != '.') return 0;
  return static_cast<std::int16_t>(number);
}

}  // namespace areafile
