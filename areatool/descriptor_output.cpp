// SPDX-License-Identifier: MIT
#include "areatool/descriptor_output.h"

#include <unistd.h>

#include <cerrno>

namespace areatool {

// Gathers small writes in the buffer and sends them when it is full, flushed or destroyed; after a
// failed write, error_ keeps that errno and nothing more is written.
DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutput::~DescriptorOutput() {
  // A caller that needs Error() to cover the last bytes flushes before this.
  Drain();
}

bool DescriptorOutput::WriteAll(const char* bytes, std::size_t count) {
  if (error_ != 0) return false;
  while (count > 0) {
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // write may take only part, so the rest goes in the next round.
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DescriptorOutput::Drain() {
  const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Emptied even after a failure: the unsent bytes are dropped, not tried again.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
  // Large pieces go out at once rather than through the buffer.
  if (count > static_cast<std::streamsize>(epptr() - pptr())) {
    // Bytes already buffered go first, which keeps the output in order.
    if (!Drain() || !WriteAll(text, static_cast<std::size_t>(count))) return 0;
    return count;
  }
  return std::streambuf::xsputn(text, count);
}

int DescriptorOutput::sync() {
  return Drain() ? 0 : -1;
}

}  // namespace areatool
