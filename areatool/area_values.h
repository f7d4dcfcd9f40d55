// SPDX-License-Identifier: MIT
// One area as the text formats carry it, and the values an export gives each record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

// Gives the values of the areas of a file, taken one after another from area 1.
//
// The strings are the fields' values (the length byte limited to the capacity, no padding). A
// flag byte other than 0 and 1 is given as the editor's Save writes it when the areas are shown
// and saved one after another from area 1: the editor leaves such a flag's option pair as the
// area before left it, so the flag takes the value it was given in the area before; in the first
// area, the editor's first selection, no (0).
class AreaExport {
 public:
  AreaValues Next(const areafile::FileAreaRecord& record);

 private:
  std::array<bool, 5> shown_{};
};

}  // namespace areatool
