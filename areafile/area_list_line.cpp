// SPDX-License-Identifier: MIT
#include "areafile/area_list_line.h"

#include <cctype>

#include "areafile/convert.h"

namespace areafile {
namespace {

constexpr std::size_t kFirstPartWidth = 45;

char FlagLetter(std::uint8_t byte) {
  return byte != 0 ? 'T' : 'F';
}

}  // namespace

std::string AreaListLine(std::int16_t area, const FileAreaRecord& record) {
  std::string line(1, ' ');
  line.append(std::to_string(area)).append(". ").append(record.DescriptionValue());
  if (line.size() < kFirstPartWidth) line.resize(kFirstPartWidth, ' ');
  line += FlagLetter(record.FlagByte(Flag::kPreview));
  line += "  ";
  line += record.FlagByte(Flag::kSecurityEqual) != 0 ? "=    " : ">=   ";
  line += FlagLetter(record.FlagByte(Flag::kCdRom));
  line += "   ";
  line += FlagLetter(record.FlagByte(Flag::kSearchable));
  line += "   ";
  line += FlagLetter(record.FlagByte(Flag::kFreeDownload));
  line += "    ";
  line += std::to_string(record.AccessLevel());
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
