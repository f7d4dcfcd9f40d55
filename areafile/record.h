// SPDX-License-Identifier: MIT
// The 256-byte record of the area file, kept as the raw bytes it was read as.
//
// Fields are read and written in place at their fixed offsets, so every byte that no accessor
// names (the record tail, string padding, flag values other than 0 and 1) survives untouched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace areafile {

inline constexpr std::size_t kRecordSize = 256;

// Byte offsets and capacities of the record layout. All integers are little-endian int16.
namespace layout {
inline constexpr std::size_t kAccessLevel = 0;
inline constexpr std::size_t kDescription = 2;
inline constexpr std::size_t kDescriptionCapacity = 40;
inline constexpr std::size_t kFilePath = 43;
inline constexpr std::size_t kUploadPath = 104;
inline constexpr std::size_t kPathCapacity = 60;
inline constexpr std::size_t kPreviewFlag = 165;
inline constexpr std::size_t kSecurityEqualFlag = 166;
inline constexpr std::size_t kCdRomFlag = 167;
inline constexpr std::size_t kSearchableFlag = 168;
inline constexpr std::size_t kFreeDownloadFlag = 169;
inline constexpr std::size_t kPrivilegedSecurity = 170;
inline constexpr std::size_t kPrivilegedSecurityCount = 5;
inline constexpr std::size_t kRecordTail = 180;
inline constexpr std::size_t kRecordTailSize = 76;
}  // namespace layout

// A length-prefixed string field of fixed capacity inside a record: one length byte, then
// `capacity` character bytes of the DOS code page.
class PascalString {
 public:
  PascalString(std::span<std::uint8_t> field) : field_(field) {}
  std::size_t Capacity() const { return field_.size() - 1; }
  // The stored length byte as it is, which can exceed the capacity in files written elsewhere.
  std::uint8_t LengthByte() const { return field_[0]; }
  std::span<std::uint8_t> Bytes() const { return field_; }

 private:
  std::span<std::uint8_t> field_;
};

enum class Flag : std::size_t {
  kPreview = layout::kPreviewFlag,
  kSecurityEqual = layout::kSecurityEqualFlag,
  kCdRom = layout::kCdRomFlag,
  kSearchable = layout::kSearchableFlag,
  kFreeDownload = layout::kFreeDownloadFlag,
};

struct FileAreaRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};

  std::int16_t AccessLevel() const { return GetInt16(layout::kAccessLevel); }
  void SetAccessLevel(std::int16_t v) { SetInt16(layout::kAccessLevel, v); }

  PascalString Description() { return Field(layout::kDescription, layout::kDescriptionCapacity); }
  PascalString FilePath() { return Field(layout::kFilePath, layout::kPathCapacity); }
  PascalString UploadPath() { return Field(layout::kUploadPath, layout::kPathCapacity); }
  // Read-only views of the same fields.
  std::string DescriptionValue() const;
  std::string FilePathValue() const;
  std::string UploadPathValue() const;

  // The raw flag byte: 1 yes, 0 no; other values can come from files written elsewhere.
  std::uint8_t FlagByte(Flag f) const { return bytes[static_cast<std::size_t>(f)]; }
  void SetFlagByte(Flag f, std::uint8_t v) { bytes[static_cast<std::size_t>(f)] = v; }

  std::int16_t PrivilegedSecurity(std::size_t k) const {
    return GetInt16(layout::kPrivilegedSecurity + 2 * k);
  }
  void SetPrivilegedSecurity(std::size_t k, std::int16_t v) {
    SetInt16(layout::kPrivilegedSecurity + 2 * k, v);
  }

  std::span<const std::uint8_t> RecordTail() const {
    return std::span(bytes).subspan(layout::kRecordTail, layout::kRecordTailSize);
  }

  friend bool operator==(const FileAreaRecord&, const FileAreaRecord&) = default;

 private:
  PascalString Field(std::size_t offset, std::size_t capacity) {
    return PascalString(std::span(bytes).subspan(offset, capacity + 1));
  }
  // Inline: an import sets six of them for each of its areas.
  std::int16_t GetInt16(std::size_t offset) const {
    const auto low = static_cast<unsigned>(bytes[offset]);
    const auto high = static_cast<unsigned>(bytes[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  void SetInt16(std::size_t offset, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes[offset] = static_cast<std::uint8_t>(u & 0xFFu);
    bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
  }
};

static_assert(sizeof(FileAreaRecord) == kRecordSize);

}  // namespace areafile
