#include "areafile/file_services.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace areafile {
namespace {

void Describe(const struct stat& st, FileInfo& info) {
  info.regular = S_ISREG(st.st_mode);
  info.size = st.st_size;
  info.mode = st.st_mode & 07777;
}

int Result(long rc) {
  return rc < 0 ? errno : 0;
}

class SystemServices final : public FileServices {
 public:
  int LookUp(const char* name, FileInfo& info) override {
    struct stat st {};
    if (::lstat(name, &st) != 0) return errno;
    Describe(st, info);
    return 0;
  }
  int Open(const char* name, int flags, mode_t mode, int& fd) override {
    fd = ::open(name, flags | O_CLOEXEC, mode);
    return Result(fd);
  }
  int Stat(int fd, FileInfo& info) override {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    Describe(st, info);
    return 0;
  }
  int ReadAt(int fd, void* buffer, std::size_t count, off_t offset, std::size_t& done) override {
    const ssize_t n = ::pread(fd, buffer, count, offset);
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return Result(n);
  }
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override {
    const ssize_t n = ::pwrite(fd, buffer, count, offset);
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return Result(n);
  }
  int Sync(int fd) override { return Result(::fsync(fd)); }
  int SyncData(int fd) override { return Result(::fdatasync(fd)); }
  int ChangeMode(int fd, mode_t mode) override { return Result(::fchmod(fd, mode)); }
  int Close(int fd) override { return Result(::close(fd)); }
  int Remove(const char* name) override { return Result(::unlink(name)); }
  int Rename(const char* from, const char* to) override { return Result(::rename(from, to)); }
  int SyncDirectory() override {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = Result(::fsync(fd));
    ::close(fd);
    return rc;
  }
  int Map(int fd, std::size_t length, const void*& address) override {
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
      address = nullptr;
      return errno;
    }
    address = mapped;
    return 0;
  }
  void Unmap(const void* address, std::size_t length) override {
    ::munmap(const_cast<void*>(address), length);
  }
};

}  // namespace

FileServices& SystemFileServices() {
  static SystemServices services;
  return services;
}

}  // namespace areafile
