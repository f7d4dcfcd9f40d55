// SPDX-License-Identifier: MIT
#include "areafile/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace areafile {
namespace {

// Implements FileServices on the system's own calls, turning each outcome into 0 or an errno value
// and passing results out through reference parameters. Look-ups by path and by descriptor share
// one translation from struct stat, and most plain calls share one conversion of a negative return
// into errno. Interrupted and short transfers are passed up as they are, for the caller to
// continue. Writable mappings are granted only after a check of the file system's type.
void Describe(const struct stat& st, FileInfo& info) {
  info.regular = S_ISREG(st.st_mode);
  info.link = S_ISLNK(st.st_mode);
  info.directory = S_ISDIR(st.st_mode);
  info.type = st.st_mode & S_IFMT;
  info.links = st.st_nlink;
  info.size = st.st_size;
  // The mask keeps the set-user-ID, set-group-ID and sticky bits beside the nine permission bits
  // and drops the file type: 0100644 becomes 0644.
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.group = st.st_gid;
  info.device = st.st_dev;
  info.inode = st.st_ino;
}

// Has to be applied directly to the system call's return value, since any call in between could
// change errno.
int Result(long rc) {
  return rc < 0 ? errno : 0;
}

// 0 when the file system of `fd` overwrites a file's blocks in place, so that a store into a
// page of the file that already has its block never needs a new one; ENOTSUP where it may (a
// copy-on-write or log-structured file system), as a store that finds the disk full there ends
// the process with SIGBUS instead of failing like a write.
int OverwritesInPlace(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return errno;
  switch (info.f_type) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return 0;
    default:
      return ENOTSUP;
  }
}

class SystemServices final : public FileServices {
 public:
  int LookUp(const char* path, FileInfo& info) override {
    struct stat st {};
    if (::lstat(path, &st) != 0) return errno;
    Describe(st, info);
    return 0;
  }
  int ResolvePath(const char* path, std::string& resolved) override {
    // With a null second argument realpath allocates the result itself, so it has to be released
    // with free once copied.
    char* found = ::realpath(path, nullptr);
    if (found == nullptr) return errno;
    resolved = found;
    std::free(found);
    return 0;
  }
  int ListDirectory(const char* directory, std::vector<std::string>& names) override {
    names.clear();
    DIR* dir = ::opendir(directory);
    if (dir == nullptr) return errno;
    int rc = 0;
    for (;;) {
      // readdir returns null both at the end of the directory and on an error; only an errno
      // cleared beforehand tells them apart. After an error `names` still holds the entries read
      // so far.
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        rc = errno;
        break;
      }
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        names.emplace_back(entry->d_name);
      }
    }
    ::closedir(dir);
    return rc;
  }
  int Open(const char* name, int flags, mode_t mode, int& fd) override {
    // O_CLOEXEC is added to whatever flags the caller gives, so that a program started by exec
    // does not inherit the descriptor. On failure `fd` is -1.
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
    // Both an error and the end of the file leave `done` at 0; the return value separates them,
    // and ReadFully relies on a 0 with no error to stop.
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return Result(n);
  }
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override {
    const ssize_t n = ::pwrite(fd, buffer, count, offset);
    done = n > 0 ? static_cast<std::size_t>(n) : 0;
    return Result(n);
  }
  int Truncate(int fd, off_t length) override { return Result(::ftruncate(fd, length)); }
  int Sync(int fd) override { return Result(::fsync(fd)); }
  int SyncData(int fd) override { return Result(::fdatasync(fd)); }
  int ChangeMode(int fd, mode_t mode) override { return Result(::fchmod(fd, mode)); }
  int ChangeOwner(int fd, uid_t owner, gid_t group) override {
    return Result(::fchown(fd, owner, group));
  }
  int Close(int fd) override { return Result(::close(fd)); }
  int Remove(const char* name) override { return Result(::unlink(name)); }
  int Rename(const char* from, const char* to) override { return Result(::rename(from, to)); }
  int SyncDirectory(const char* directory) override {
    const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The result is taken before the close, which could overwrite errno.
    const int rc = Result(::fsync(fd));
    ::close(fd);
    return rc;
  }
  int Map(int fd, std::size_t length, const void*& address) override {
    // The mapping is shared, so it shows the file's current pages rather than a private copy. A
    // `length` of 0 fails with EINVAL, and touching a page wholly past the end of the file raises
    // SIGBUS, so the length must come from the file's real size.
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
      address = nullptr;
      return errno;
    }
    address = mapped;
    return 0;
  }
  int MapForWriting(int fd, std::size_t length, void*& address) override {
    address = nullptr;
    // Checked before anything is mapped, so a refusal leaves `address` null and nothing to unmap.
    if (const int rc = OverwritesInPlace(fd)) return rc;
    // A shared writable mapping needs a descriptor open for both reading and writing; a write-only
    // or read-only one gives EACCES.
    void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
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
  int LockRange(int fd, int command, struct flock& range) override {
    return Result(::fcntl(fd, command, &range));
  }
  int ReadText(const char* path, std::string& text) override {
    // A stream reports only that it failed to open, so the reason is looked for in errno, cleared
    // first so that an older error is not mistaken for it; EIO stands in when none was set.
    errno = 0;
    std::ifstream file(path);
    if (!file) return errno != 0 ? errno : EIO;
    std::ostringstream whole;
    whole << file.rdbuf();
    if (file.bad()) return EIO;
    // Assigned only here, so on an error the caller's `text` keeps what it held.
    text = whole.str();
    return 0;
  }
};

}  // namespace

// The object is built at the first call and shared by all callers, who must not delete it; it has
// no data members, so they share no state through it.
FileServices& SystemFileServices() {
  static SystemServices services;
  return services;
}

}  // namespace areafile
