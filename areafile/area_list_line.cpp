// SPDX-License-Identifier: MIT
#include "areafile/area_list_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace areafile {
namespace {

constexpr std::size_t kFirstPartWidth = 45;

char FlagLetter(std::uint8_t byte) {
  return byte != 0 ? 'T' : 'F';
}

}  // namespace

void AppendAreaListLine(std::string& line, std::int16_t area, const FileAreaRecord& record) {
  // Built in place and appended at once.
  std::array<char, kLongestAreaListLine> text;
  char* at = text.data();
  const auto put = [&at](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
  *at++ = ' ';
  at = std::to_chars(at, at + 6, area).ptr;
  put(". ");
  const std::size_t length =
      std::min<std::size_t>(record.bytes[layout::kDescription], layout::kDescriptionCapacity);
  const auto* description = record.bytes.data() + layout::kDescription + 1;
  at = std::copy(description, description + length, at);
  char* const first_part_end = text.data() + kFirstPartWidth;
  if (at < first_part_end) at = std::fill_n(at, first_part_end - at, ' ');
  *at++ = FlagLetter(record.FlagByte(Flag::kPreview));
  put("  ");
  put(record.FlagByte(Flag::kSecurityEqual) != 0 ? "=    " : ">=   ");
  *at++ = FlagLetter(record.FlagByte(Flag::kCdRom));
  put("   ");
  *at++ = FlagLetter(record.FlagByte(Flag::kSearchable));
  put("   ");
  *at++ = FlagLetter(record.FlagByte(Flag::kFreeDownload));
  put("    ");
  at = std::to_chars(at, at + 6, record.AccessLevel()).ptr;
  line.append(text.data(), at);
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
