// SPDX-License-Identifier: MIT
// The file services as the area file uses them: every call made again for as long as a signal
// interrupts it, whole records read and written through short transfers, and an error turned
// into the Failure that reports it.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>

#include "areafile/failure.h"
#include "areafile/file_services.h"

namespace areafile {

// Makes a call again for as long as a signal interrupts it: an interrupted look-up, open or
// flush has not failed, and the next one does what it left undone (a call that fails is not
// repeated).
template <typename Call>
int RetryingInterrupted(Call&& call) {
  int rc = 0;
  do {
    rc = call();
  } while (rc == EINTR);
  return rc;
}

// Throws the Failure of an errno value other than 0.
inline void Check(int rc, CodePosition where = CodePosition::Here()) {
  if (rc != 0) throw Failure::FromErrno(rc, where);
}

int OpenRetryingInterrupted(FileServices& services, const char* path, int flags, mode_t mode,
                            int& fd);

// A close that a signal interrupts has still released the descriptor, and every write through
// it was flushed before, so it has nothing to report; it is never repeated.
int CloseFile(FileServices& services, int fd);

// Reads up to `size` bytes at `offset`, continuing interrupted and short reads; what lies past
// the end of the file reads as zero bytes.
void ReadFully(FileServices& services, int fd, std::uint8_t* buffer, std::size_t size,
               off_t offset);

// Writes `size` bytes at `offset`, continuing interrupted and short writes.
void WriteFully(FileServices& services, int fd, const std::uint8_t* buffer, std::size_t size,
                off_t offset);

}  // namespace areafile
