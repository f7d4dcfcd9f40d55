// SPDX-License-Identifier: MIT
// Boards for the tests: a VIVUDUZ.DAT built byte by byte from a few fields per area, in a
// scratch directory that is the current directory while a test runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace windows::testing {

using Bytes = std::vector<std::uint8_t>;

// One area as the tests describe it. Strings are stored as given, blank-padded.
struct Area {
  std::string description{};
  std::int16_t access_level = 10;
  std::string file_path = "C:\\BBS\\FILES\\";
  std::string upload_path = "C:\\BBS\\UPLOAD\\";
  // PreviewFlag, SecurityEqualFlag, CdRomFlag, SearchableFlag, FreeDownloadFlag.
  std::array<std::uint8_t, 5> flags{};
  std::array<std::int16_t, 5> privileged{};
  // Bytes 180 ... 255 hold tail, tail + 1, ... (wrapping); 0 leaves them zero.
  std::uint8_t tail = 0;
  // A length byte other than the description's length, as files written elsewhere may have.
  std::optional<std::uint8_t> description_length{};
};

// Field offsets of the record, as the board program lays it out.
inline constexpr std::size_t kRecord = 256;
inline constexpr std::size_t kDescriptionAt = 2;
inline constexpr std::size_t kFilePathAt = 43;
inline constexpr std::size_t kUploadPathAt = 104;
inline constexpr std::size_t kFlagsAt = 165;
inline constexpr std::size_t kPrivilegedAt = 170;
inline constexpr std::size_t kTailAt = 180;

Bytes RecordBytes(const Area& area);
Bytes BoardBytes(const std::vector<Area>& areas);
// The record of n areas named "Area 1", "Area 2", ... with tails 1, 2, ...
std::vector<Area> NumberedAreas(int count);

// Record n (from 1) of a board's bytes.
Bytes RecordOf(const Bytes& board, int n);
// A string field's value and length byte, and a 16-bit field, read from a record.
std::string StringField(const Bytes& record, std::size_t offset);
std::int16_t Int16Field(const Bytes& record, std::size_t offset);

// A fresh directory that is the current directory for the scratch's lifetime.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The names of the files in it, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void WriteFile(const std::string& name, const Bytes& bytes);
Bytes ReadFile(const std::string& name);

}  // namespace windows::testing
