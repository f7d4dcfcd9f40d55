// SPDX-License-Identifier: MIT
#include "areafile/record_mapping.h"

#include <algorithm>

#include "areafile/file_calls.h"

namespace areafile {

RecordMapping::RecordMapping(FileServices& services, int fd, std::int16_t count)
    : services_(services) {
  FileInfo info;
  if (RetryingInterrupted([&] { return services.Stat(fd, info); }) != 0 || info.size <= 0) return;
  const auto whole = static_cast<std::size_t>(info.size) / kRecordSize;
  // A partial record at the end is left out and a negative count is taken as 0: a file of 1000
  // bytes with a count of 5 maps 3 records, 768 bytes.
  length_ =
      std::min(whole, static_cast<std::size_t>(std::max<std::int16_t>(count, 0))) * kRecordSize;
  if (length_ == 0 || services.Map(fd, length_, address_) != 0) {
    // Length 0 makes Read return false for every n, and the null address keeps the destructor from
    // unmapping.
    address_ = nullptr;
    length_ = 0;
  }
}

RecordMapping::~RecordMapping() {
  if (address_ != nullptr) services_.Unmap(address_, length_);
}

const std::uint8_t* RecordMapping::AllRecords(std::int16_t count) const {
  if (static_cast<std::size_t>(count) * kRecordSize > length_) return nullptr;
  return static_cast<const std::uint8_t*>(address_);
}

}  // namespace areafile
