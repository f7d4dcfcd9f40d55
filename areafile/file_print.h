// SPDX-License-Identifier: MIT
// The fingerprint of an area file's bytes, by which the editor tells a change made by a program
// that takes no lock: its length and this print are what its own writes left, and a file that
// holds other bytes or another length was changed by someone else, whenever that happened.
//
// The print is a sum of one print per record slot (its number, its length and its bytes), so
// that a write of record n changes it by the print of n's new bytes less that of its old ones:
// it is kept current from the program's own writes without reading the file again, which would
// take in whatever another program wrote meanwhile.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "areafile/file_services.h"

namespace areafile {

// The print of one record slot: record n's `length` bytes (256, or fewer for a partial record
// at the end of the file). A slot of no bytes prints as 0.
std::uint64_t RecordPrint(long n, const std::uint8_t* bytes, std::size_t length);

class FilePrint {
 public:
  // What a write does to the print: the old bytes of slot n out, the new ones in.
  void Remove(long n, const std::uint8_t* bytes, std::size_t length) {
    sum_ -= RecordPrint(n, bytes, length);
  }
  void Add(long n, const std::uint8_t* bytes, std::size_t length) {
    sum_ += RecordPrint(n, bytes, length);
  }
  friend bool operator==(const FilePrint&, const FilePrint&) = default;

 private:
  std::uint64_t sum_ = 0;
};

// The print of the first `size` bytes of the open file `fd`: through one mapping of it, or read
// a block at a time where the services map nothing. Throws Failure.
FilePrint PrintOfFile(FileServices& services, int fd, off_t size);
// The print of the whole records `first` ... `last` of the open file `fd` alone, as they count
// in the print of the file; none when `last` < `first`. Throws Failure.
FilePrint PrintOfRecords(FileServices& services, int fd, long first, long last);

}  // namespace areafile
