// SPDX-License-Identifier: MIT
#include "areafile/file_calls.h"

#include <algorithm>

namespace areafile {

// Carries out opens, closes and whole-buffer transfers over FileServices, whose calls return an
// errno value and may move fewer bytes than asked. Each transfer loop keeps a running total that
// shifts buffer, count and offset together, so a pass resumes where the last one stopped. Transfer
// errors other than an interruption leave as a Failure, while open and close hand back the errno
// value.
int OpenRetryingInterrupted(FileServices& services, const char* path, int flags, mode_t mode,
                            int& fd) {
  return RetryingInterrupted([&] { return services.Open(path, flags, mode, fd); });
}

int CloseFile(FileServices& services, int fd) {
  const int rc = services.Close(fd);
  return rc == EINTR ? 0 : rc;
}

void ReadFully(FileServices& services, int fd, std::uint8_t* buffer, std::size_t size,
               off_t offset) {
  std::size_t total = 0;
  while (total < size) {
    std::size_t done = 0;
    const int rc =
        services.ReadAt(fd, buffer + total, size - total, offset + static_cast<off_t>(total), done);
    if (rc == EINTR) continue;
    Check(rc);
    // No bytes without an error means the end of the file: if 300 of 512 bytes arrived, bytes 300
    // to 511 are zeroed below.
    if (done == 0) break;
    total += done;
  }
  std::fill(buffer + total, buffer + size, std::uint8_t{0});
}

void WriteFully(FileServices& services, int fd, const std::uint8_t* buffer, std::size_t size,
                off_t offset) {
  std::size_t total = 0;
  while (total < size) {
    std::size_t done = 0;
    const int rc = services.WriteAt(fd, buffer + total, size - total,
                                    offset + static_cast<off_t>(total), done);
    if (rc == EINTR) continue;
    Check(rc);
    // A write that moves nothing and reports nothing would repeat for ever.
    if (done == 0) throw Failure::FromErrno(EIO);
    total += done;
  }
}

}  // namespace areafile
