// SPDX-License-Identifier: MIT
// A shared read-only mapping of the whole records 1 ... count that the area file holds, through
// which a pass over many records reads them without a system call each. Writes to the file show
// in the mapping at once. Without a mapping (the services refused one) every record is read
// from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "areafile/file_services.h"
#include "areafile/record.h"

namespace areafile {

class RecordMapping {
 public:
  RecordMapping(FileServices& services, int fd, std::int16_t count);
  ~RecordMapping();
  RecordMapping(const RecordMapping&) = delete;
  RecordMapping& operator=(const RecordMapping&) = delete;

  // Records 1 ... count when the mapping holds all of them, else null.
  const std::uint8_t* AllRecords(std::int16_t count) const;
  // Copies record n (n >= 1) into `record` when the mapping holds it. Inline: a pass over the
  // whole file calls it once a record.
  bool Read(std::int16_t n, FileAreaRecord& record) const {
    if (n < 1) return false;
    const auto end = static_cast<std::size_t>(n) * kRecordSize;
    if (end > length_) return false;
    std::memcpy(record.bytes.data(), static_cast<const std::uint8_t*>(address_) + end - kRecordSize,
                kRecordSize);
    return true;
  }

 private:
  FileServices& services_;
  const void* address_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace areafile
