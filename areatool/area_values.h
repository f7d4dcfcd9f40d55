// SPDX-License-Identifier: MIT
// One area as the text formats carry it, and the values an export gives each record.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "areafile/record.h"

namespace areatool {

struct AreaValues {
  std::int16_t access_level = 0;
  std::string description;      // UTF-8
  std::string file_path;        // UTF-8
  std::string upload_path;      // UTF-8
  std::array<bool, 5> flags{};  // in the order of kFlagOrder
  std::array<std::int16_t, areafile::layout::kPrivilegedSecurityCount> privileged{};
  std::array<std::uint8_t, areafile::layout::kRecordTailSize> tail{};
};

// The record tail as 152 hex digits, capitals.
std::string TailToHex(const AreaValues& values);

// The bytes that `digits` (two hex digits of either case for each byte of `bytes`) stand for,
// into `bytes`; false, with `bytes` undefined, when one of them is not a hex digit.
bool TailFromHex(std::string_view digits, std::span<std::uint8_t> bytes);

// The values of an area. The strings are the fields' values (the length byte limited to the
// capacity, no padding). A flag is set for any byte but 0, as the editor's list shows it.
AreaValues ExportedValues(const areafile::FileAreaRecord& record);

// Whether a flag byte of the record is neither 0 nor 1: the list shows it set, the editor shows
// whatever the area before left its pair at.
bool HoldsOtherFlagByte(const areafile::FileAreaRecord& record);

}  // namespace areatool
