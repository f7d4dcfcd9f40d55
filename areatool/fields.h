// SPDX-License-Identifier: MIT
// The columns of the text formats: every field of the record by its record name, in record
// order, so that an exported area carries all 256 bytes but its string padding.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "areafile/record.h"

namespace areatool {

enum class FieldKind {
  kNumber,  // a signed 16-bit integer
  kText,    // a string field of the code page
  kPath,    // a string field that gets its closing backslash as the editor's Save gives it
  kFlag,    // 0 or 1
  kTail,    // the 76 bytes no accessor names, as 152 hex digits
};

struct FieldSpec {
  std::string_view name;
  FieldKind kind;
  std::size_t index = 0;  // which flag or privileged level
};

enum FieldNumber : std::size_t {
  kAccessLevel,
  kDescription,
  kFilePath,
  kUploadPath,
  kFirstFlag,
  kFirstPrivilegedSecurity = kFirstFlag + 5,
  kRecordTail = kFirstPrivilegedSecurity + areafile::layout::kPrivilegedSecurityCount,
  kFieldCount,
};

inline constexpr std::array<FieldSpec, kFieldCount> kFields{{
    {"AccessLevel", FieldKind::kNumber},
    {"Description", FieldKind::kText},
    {"FilePath", FieldKind::kPath},
    {"UploadPath", FieldKind::kPath},
    {"PreviewFlag", FieldKind::kFlag, 0},
    {"SecurityEqualFlag", FieldKind::kFlag, 1},
    {"CdRomFlag", FieldKind::kFlag, 2},
    {"SearchableFlag", FieldKind::kFlag, 3},
    {"FreeDownloadFlag", FieldKind::kFlag, 4},
    {"PrivilegedSecurity1", FieldKind::kNumber, 0},
    {"PrivilegedSecurity2", FieldKind::kNumber, 1},
    {"PrivilegedSecurity3", FieldKind::kNumber, 2},
    {"PrivilegedSecurity4", FieldKind::kNumber, 3},
    {"PrivilegedSecurity5", FieldKind::kNumber, 4},
    {"RecordTail", FieldKind::kTail},
}};

// The five flags in record order, as the flag columns name them.
inline constexpr std::array<areafile::Flag, 5> kFlagOrder{
    areafile::Flag::kPreview, areafile::Flag::kSecurityEqual, areafile::Flag::kCdRom,
    areafile::Flag::kSearchable, areafile::Flag::kFreeDownload};

// The field of that column name; none for a name that is not a field.
std::optional<FieldNumber> FieldNamed(std::string_view name);

}  // namespace areatool
