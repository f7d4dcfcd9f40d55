// SPDX-License-Identifier: MIT
// Standard input as a stream read straight from its descriptor, which keeps the system's reason
// when a read fails, so that a failed read is told as such rather than as the end of the text.
#pragma once

#include <array>
#include <streambuf>

namespace areatool {

class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}

  // The errno of the read that failed; 0 while none has.
  int Error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace areatool
