// SPDX-License-Identifier: MIT
#include "areatool/cut_short_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace areatool {
namespace {

// A file of two pages mapped, which the test cuts short while it is mapped.
class MappedFile {
 public:
  MappedFile() {
    std::string name = ::testing::TempDir() + "cut-short-XXXXXX";
    fd_ = ::mkstemp(name.data());
    ::unlink(name.c_str());
    const std::string bytes(kLength, 'x');
    if (fd_ < 0 || ::write(fd_, bytes.data(), kLength) != static_cast<ssize_t>(kLength))
      throw std::runtime_error("cannot write the mapped file");
    void* const mapped = ::mmap(nullptr, kLength, PROT_READ, MAP_SHARED, fd_, 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("cannot map the file");
    bytes_ = static_cast<const char*>(mapped);
  }
  ~MappedFile() {
    ::munmap(const_cast<char*>(bytes_), kLength);
    ::close(fd_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* Bytes() const { return bytes_; }
  std::size_t Length() const { return kLength; }
  // Cuts the file to nothing and reads its last byte, as a reader meets another program's cut.
  void CutAndRead() const {
    if (::ftruncate(fd_, 0) != 0) return;
    const volatile char* last = bytes_ + kLength - 1;
    static_cast<void>(*last);
  }

 private:
  static constexpr std::size_t kLength = 8192;
  int fd_ = -1;
  const char* bytes_ = nullptr;
};

// Whether the process ended some other way than the guard ends it (the bus error's own action,
// or a sanitizer's report of it).
bool NotTheGuardsEnd(int status) {
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

TEST(CutShortGuardDeathTest, AReadCutShortInsideItsRangeEndsWithTheMessageAndStatus) {
  const MappedFile file;
  EXPECT_EXIT(
      {
        const CutShortGuard guard(file.Bytes(), file.Length(), "areas.csv was cut short\n", 3);
        file.CutAndRead();
      },
      ::testing::ExitedWithCode(3), "^areas.csv was cut short\n$");
}

TEST(CutShortGuardDeathTest, ABusErrorElsewhereOrAfterItKeepsItsOwnAction) {
  const MappedFile guarded;
  const MappedFile other;
  EXPECT_EXIT(
      {
        const CutShortGuard guard(guarded.Bytes(), guarded.Length(), "guarded\n", 3);
        other.CutAndRead();
      },
      NotTheGuardsEnd, "");
  EXPECT_EXIT(
      {
        { const CutShortGuard guard(guarded.Bytes(), guarded.Length(), "guarded\n", 3); }
        guarded.CutAndRead();
      },
      NotTheGuardsEnd, "");
}

}  // namespace
}  // namespace areatool
