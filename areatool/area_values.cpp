// SPDX-License-Identifier: MIT
#include "areatool/area_values.h"

#include <algorithm>

#include "areatool/field_text.h"
#include "areatool/fields.h"
#include "codepage/ascii.h"

namespace areatool {

// Carries a record's values out to text form: ExportedValues gathers them, TailToHex writes each
// tail byte high digit first, and TailFromHex reads digits back in that same order.
std::string TailToHex(const AreaValues& values) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * values.tail.size());
  for (const std::uint8_t byte : values.tail) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

bool TailFromHex(std::string_view digits, std::span<std::uint8_t> bytes) {
  // Checked before the loop, so that digits[2 * k + 1] stays in range for every k; an odd count of
  // digits fails here too.
  if (digits.size() != 2 * bytes.size()) return false;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const int high = codepage::AsciiHexValue(digits[2 * k]);
    const int low = codepage::AsciiHexValue(digits[2 * k + 1]);
    // Bytes before the bad pair are already written by now.
    if (high < 0 || low < 0) return false;
    // For "1F", 1 * 16 + 15 gives 31.
    bytes[k] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

AreaValues ExportedValues(const areafile::FileAreaRecord& record) {
  AreaValues values;
  values.access_level = record.AccessLevel();
  values.description = FieldToUtf8(record.DescriptionValue());
  values.file_path = FieldToUtf8(record.FilePathValue());
  values.upload_path = FieldToUtf8(record.UploadPathValue());
  for (std::size_t k = 0; k < kFlagOrder.size(); ++k) {
    // Bytes 1 and 2 both become true here, so only HoldsOtherFlagByte, which looks at the record
    // itself, can tell them apart.
    values.flags[k] = record.FlagByte(kFlagOrder[k]) != 0;
  }
  for (std::size_t k = 0; k < values.privileged.size(); ++k)
    values.privileged[k] = record.PrivilegedSecurity(k);
  const auto tail = record.RecordTail();
  std::copy(tail.begin(), tail.end(), values.tail.begin());
  return values;
}

bool HoldsOtherFlagByte(const areafile::FileAreaRecord& record) {
  return std::any_of(kFlagOrder.begin(), kFlagOrder.end(),
                     [&record](areafile::Flag flag) { return record.FlagByte(flag) > 1; });
}

}  // namespace areatool
