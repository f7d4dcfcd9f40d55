// SPDX-License-Identifier: MIT
#include "tests/windows/board.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace windows::testing {
namespace {

// The field is one length byte followed by `capacity` bytes of text padded with blanks.
// `length_byte` replaces only the count, so a record can state a length that its text does not
// have.
void PutString(Bytes& record, std::size_t offset, std::size_t capacity, const std::string& text,
               std::optional<std::uint8_t> length_byte = std::nullopt) {
  // Cutting longer text at `capacity` keeps it out of the next field.
  const std::size_t kept = std::min(text.size(), capacity);
  record[offset] = length_byte.value_or(static_cast<std::uint8_t>(kept));
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset + 1), capacity, ' ');
  std::copy_n(text.begin(), kept, record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

// Low byte first. Going through the unsigned type keeps the bit pattern of a negative value: -2 is
// stored as FE FF.
void PutInt16(Bytes& record, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace

Bytes RecordBytes(const Area& area) {
  Bytes record(kRecord, 0);
  PutInt16(record, 0, area.access_level);
  PutString(record, kDescriptionAt, 40, area.description, area.description_length);
  PutString(record, kFilePathAt, 60, area.file_path);
  PutString(record, kUploadPathAt, 60, area.upload_path);
  std::copy(area.flags.begin(), area.flags.end(),
            record.begin() + static_cast<std::ptrdiff_t>(kFlagsAt));
  // Two bytes each, so the fifth value fills 178 and 179 and ends just before the tail.
  for (std::size_t k = 0; k < area.privileged.size(); ++k) {
    PutInt16(record, kPrivilegedAt + 2 * k, area.privileged[k]);
  }
  // The cast wraps past 255: a tail of 250 gives 250 ... 255, then 0, 1 and so on.
  if (area.tail != 0) {
    for (std::size_t i = kTailAt; i < kRecord; ++i) {
      record[i] = static_cast<std::uint8_t>(area.tail + (i - kTailAt));
    }
  }
  return record;
}

Bytes BoardBytes(const std::vector<Area>& areas) {
  Bytes board;
  for (const Area& area : areas) {
    const Bytes record = RecordBytes(area);
    board.insert(board.end(), record.begin(), record.end());
  }
  return board;
}

// The differing tails let a test tell whole records apart, not just descriptions. The tail wraps
// with n, so area 256 gets 0 and keeps a zeroed tail.
std::vector<Area> NumberedAreas(int count) {
  std::vector<Area> areas;
  for (int n = 1; n <= count; ++n) {
    Area area;
    area.description = "Area " + std::to_string(n);
    area.tail = static_cast<std::uint8_t>(n);
    areas.push_back(area);
  }
  return areas;
}

// A partial record at the end does not count: with 612 bytes, record 3 would need 768 and this
// throws.
Bytes RecordOf(const Bytes& board, int n) {
  const auto from = static_cast<std::size_t>(n - 1) * kRecord;
  if (from + kRecord > board.size()) throw std::out_of_range("no such record");
  return Bytes(board.begin() + static_cast<std::ptrdiff_t>(from),
               board.begin() + static_cast<std::ptrdiff_t>(from + kRecord));
}

// The stored length byte decides how much is returned, so the blank padding after it is left out.
std::string StringField(const Bytes& record, std::size_t offset) {
  const std::size_t length = record[offset];
  return std::string(record.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length));
}

std::int16_t Int16Field(const Bytes& record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

// The old directory is noted before the change, for the destructor to return to. mkdtemp fills in
// the pattern in place, so `path_` is taken only afterwards.
ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "areaedit-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

// Leaves the directory before removing it. The error_code overloads report failures without
// throwing, which a destructor must not do.
ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// Directory iteration has no fixed order; sorting lets tests compare whole lists.
std::vector<std::string> ScratchDirectory::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, just like one of zero bytes.
Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace windows::testing
