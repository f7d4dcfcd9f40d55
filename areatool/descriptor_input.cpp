// SPDX-License-Identifier: MIT
#include "areatool/descriptor_input.h"

#include <unistd.h>

#include <cerrno>

namespace areatool {

// Refills the used-up buffer with a single read, so a short read from a pipe is handed on at once.
DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // After a failed read the descriptor is left alone, and its errno stays.
  if (error_ != 0) return traits_type::eof();
  while (true) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    if (got <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace areatool
