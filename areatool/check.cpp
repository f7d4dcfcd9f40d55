// SPDX-License-Identifier: MIT
#include "areatool/check.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>

#include "areatool/fields.h"

namespace areatool {
namespace {

using areafile::FileAreaRecord;
namespace layout = areafile::layout;

struct StringField {
  FieldNumber field;
  std::size_t offset;
  std::size_t capacity;
};
constexpr std::array<StringField, 3> kStringFields{{
    {kDescription, layout::kDescription, layout::kDescriptionCapacity},
    {kFilePath, layout::kFilePath, layout::kPathCapacity},
    {kUploadPath, layout::kUploadPath, layout::kPathCapacity},
}};

std::string_view Name(FieldNumber field) {
  return kFields[field].name;
}

void CheckString(const FileAreaRecord& record, const StringField& string,
                 std::vector<std::string>& found) {
  const std::span<const std::uint8_t> bytes(record.bytes.data() + string.offset,
                                            string.capacity + 1);
  const std::size_t length_byte = bytes[0];
  const std::string_view name = Name(string.field);
  if (length_byte > string.capacity) {
    found.push_back(std::string(name) + " has length byte " + std::to_string(length_byte) +
                    ", above its capacity " + std::to_string(string.capacity));
  }
  const std::size_t length = std::min(length_byte, string.capacity);
  const auto padding = bytes.subspan(1 + length);
  if (std::any_of(padding.begin(), padding.end(), [](std::uint8_t b) { return b != ' '; })) {
    found.push_back(std::string(name) + " is padded with bytes other than blanks");
  }
  const std::string_view value(reinterpret_cast<const char*>(bytes.data() + 1), length);
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) {
    found.push_back(std::string(name) + " has blanks at its start or end, which a Save removes");
  }
  if (string.field != kDescription && (value.empty() || value.back() != '\\')) {
    found.push_back(std::string(name) + " does not end in a backslash");
  }
}

}  // namespace

std::vector<std::string> CheckBoard(const Board& board) {
  std::vector<std::string> lines;
  std::unordered_map<std::string, std::size_t> first_with_description;
  for (std::size_t k = 0; k < board.areas.size(); ++k) {
    const FileAreaRecord& record = board.areas[k];
    std::vector<std::string> found;
    for (const StringField& string : kStringFields)
      CheckString(record, string, found);
    for (std::size_t f = 0; f < kFlagOrder.size(); ++f) {
      const std::uint8_t byte = record.FlagByte(kFlagOrder[f]);
      if (byte > 1) {
        found.push_back(std::string(Name(static_cast<FieldNumber>(kFirstFlag + f))) +
                        " is the byte " + std::to_string(byte) + ", not 0 or 1");
      }
    }
    const auto [first, inserted] = first_with_description.emplace(record.DescriptionValue(), k);
    if (!inserted) {
      found.push_back("the same Description as area " + std::to_string(first->second + 1));
    }
    for (const std::string& problem : found)
      lines.push_back("area " + std::to_string(k + 1) + ": " + problem);
  }
  if (board.trailing_bytes > 0) {
    lines.push_back("area " + std::to_string(board.areas.size() + 1) + ": a partial record of " +
                    std::to_string(board.trailing_bytes) +
                    " bytes at the end of the file, which is no area and the rewrite drops");
  }
  return lines;
}

}  // namespace areatool
