// SPDX-License-Identifier: MIT
// File services on the real disk whose writes, reads or look-ups can be made to fail from a
// chosen step of a test on: the disk fills up, a sector cannot be read, the directory is lost.
#pragma once

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "areafile/file_services.h"

namespace windows::testing {

class FaultyDisk : public areafile::FileServices {
 public:
  // The errno each kind of call fails with from now on; 0 lets it run.
  std::atomic<int> write_error{0};
  std::atomic<int> read_error{0};
  std::atomic<int> look_up_error{0};
  // Every call runs again.
  void Heal() { write_error = read_error = look_up_error = 0; }

  int LookUp(const char* name, areafile::FileInfo& info) override {
    if (const int error = look_up_error.load()) return error;
    return system_.LookUp(name, info);
  }
  int ResolvePath(const char* path, std::string& resolved) override {
    if (const int error = look_up_error.load()) return error;
    return system_.ResolvePath(path, resolved);
  }
  int ListDirectory(const char* directory, std::vector<std::string>& names) override {
    if (const int error = look_up_error.load()) return error;
    return system_.ListDirectory(directory, names);
  }
  int Open(const char* name, int flags, mode_t mode, int& fd) override {
    return system_.Open(name, flags, mode, fd);
  }
  int Stat(int fd, areafile::FileInfo& info) override { return system_.Stat(fd, info); }
  int ReadAt(int fd, void* buffer, std::size_t count, off_t offset, std::size_t& done) override {
    done = 0;
    if (const int error = read_error.load()) return error;
    return system_.ReadAt(fd, buffer, count, offset, done);
  }
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override {
    done = 0;
    if (const int error = write_error.load()) return error;
    return system_.WriteAt(fd, buffer, count, offset, done);
  }
  int Truncate(int fd, off_t length) override {
    if (const int error = write_error.load()) return error;
    return system_.Truncate(fd, length);
  }
  int Sync(int fd) override { return system_.Sync(fd); }
  int SyncData(int fd) override { return system_.SyncData(fd); }
  int ChangeMode(int fd, mode_t mode) override { return system_.ChangeMode(fd, mode); }
  int ChangeOwner(int fd, uid_t owner, gid_t group) override {
    return system_.ChangeOwner(fd, owner, group);
  }
  int Close(int fd) override { return system_.Close(fd); }
  int Remove(const char* name) override { return system_.Remove(name); }
  int Rename(const char* from, const char* to) override { return system_.Rename(from, to); }
  int SyncDirectory(const char* directory) override { return system_.SyncDirectory(directory); }
  // A disk that fails reads is not mapped either, so that the passes that read through a
  // mapping (the sort, the list's lines) read from the file and meet the failure.
  int Map(int fd, std::size_t length, const void*& address) override {
    if (const int error = read_error.load()) return error;
    return system_.Map(fd, length, address);
  }
  void Unmap(const void* address, std::size_t length) override { system_.Unmap(address, length); }
  int LockRange(int fd, int command, struct flock& range) override {
    return system_.LockRange(fd, command, range);
  }
  int ReadText(const char* path, std::string& text) override {
    return system_.ReadText(path, text);
  }

 private:
  areafile::FileServices& system_ = areafile::SystemFileServices();
};

}  // namespace windows::testing
