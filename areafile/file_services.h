// SPDX-License-Identifier: MIT
// The small set of operating-system file services the area file works through.
//
// Every call is one system call (the few that are more say so) and returns 0 or the errno
// value, so that tests can put a failing or short-changing implementation in place (fail the
// Nth call with "no space") without touching the real disk code. Loops over short and
// interrupted transfers sit above this seam.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace areafile {

struct FileInfo {
  bool regular = false;  // a regular file (not a directory, link or device)
  bool link = false;     // a symbolic link (only a look-up, which does not follow it, sees one)
  bool directory = false;
  mode_t type = 0;  // the kind of file, as the S_IFMT bits of its mode say it
  nlink_t links = 0;
  off_t size = 0;
  mode_t mode = 0;  // permission bits
  uid_t owner = 0;
  gid_t group = 0;
  // Which file it is: another file under the name has other ones.
  dev_t device = 0;
  ino_t inode = 0;
};

class FileServices {
 public:
  virtual ~FileServices() = default;

  // lstat of a path: a link is not followed.
  virtual int LookUp(const char* path, FileInfo& info) = 0;
  // realpath: the absolute path of the file that a path names, every link on the way followed.
  virtual int ResolvePath(const char* path, std::string& resolved) = 0;
  // The names of a directory's entries, "." and ".." left out (it opens, reads and closes the
  // directory: more than one system call).
  virtual int ListDirectory(const char* directory, std::vector<std::string>& names) = 0;
  virtual int Open(const char* path, int flags, mode_t mode, int& fd) = 0;
  virtual int Stat(int fd, FileInfo& info) = 0;
  // One pread/pwrite: `done` receives the bytes moved, which may be fewer than asked.
  virtual int ReadAt(int fd, void* buffer, std::size_t count, off_t offset, std::size_t& done) = 0;
  virtual int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
                      std::size_t& done) = 0;
  // ftruncate: the file becomes `length` bytes long.
  virtual int Truncate(int fd, off_t length) = 0;
  // fsync: the data and every attribute of the file.
  virtual int Sync(int fd) = 0;
  // fdatasync: the data and what is needed to read it back (the length), not the times.
  virtual int SyncData(int fd) { return Sync(fd); }
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  // fchown; -1 leaves that one as it is.
  virtual int ChangeOwner(int fd, uid_t owner, gid_t group) = 0;
  virtual int Close(int fd) = 0;
  virtual int Remove(const char* path) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  // Flushes a directory itself, so that a rename in it is on disk (it opens the directory,
  // flushes and closes it).
  virtual int SyncDirectory(const char* directory) = 0;
  // A shared read-only mapping of the first `length` bytes of the file.
  virtual int Map(int fd, std::size_t length, const void*& address) = 0;
  // A shared writable mapping of the first `length` bytes of a file open for reading and
  // writing: a store into it changes the file's pages, as a write there does. Only where a store
  // into bytes the file already holds needs no new block (the system's services refuse it on a
  // copy-on-write file system); services without one refuse it, and the caller writes instead.
  virtual int MapForWriting(int /*fd*/, std::size_t /*length*/, void*& address) {
    address = nullptr;
    return ENOTSUP;
  }
  virtual void Unmap(const void* address, std::size_t length) = 0;
  // fcntl with a command on byte-range locks (F_SETLK, F_GETLK, F_OFD_SETLK, F_OFD_SETLKW,
  // F_OFD_GETLK): `range` is the lock asked for, and after a test the one in the way.
  virtual int LockRange(int fd, int command, struct flock& range) = 0;
  // The whole of a small text file, such as one of /proc (it opens, reads and closes it).
  virtual int ReadText(const char* path, std::string& text) = 0;
};

// The real services of the operating system.
FileServices& SystemFileServices();

}  // namespace areafile
