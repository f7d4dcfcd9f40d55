// SPDX-License-Identifier: MIT
// Helpers of the area-file tests: a fresh current directory per test, boards built from
// descriptions, the bytes of files, and file services that fail, short-change, record or stop
// at a chosen call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/file_location.h"
#include "areafile/file_services.h"
#include "areafile/record.h"

namespace areafile::testing {

// Runs each test in a new temporary directory of its own, made the current directory.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// A record that carries its identity in every part: the description, the access level `id`,
// paths, flags and a tail made from `id`, so that a moved, torn or duplicated record shows.
FileAreaRecord Area(std::string_view description, int id);
// Areas with the given descriptions and ids 1, 2, ...
std::vector<FileAreaRecord> Areas(std::initializer_list<std::string_view> descriptions);
// Areas "Area 1" ... "Area n" with ids 1 ... n.
std::vector<FileAreaRecord> NumberedAreas(int n);

// The areas of these numbers (1-based), in this order.
std::vector<FileAreaRecord> Pick(const std::vector<FileAreaRecord>& areas,
                                 std::initializer_list<int> numbers);

std::vector<std::uint8_t> Bytes(const std::vector<FileAreaRecord>& records);
// Writes the records, then `trailing` bytes, as the file `name` (removing a redo record beside
// it).
void WriteBoard(const std::vector<FileAreaRecord>& records, std::string_view trailing = {},
                const char* name = kAreaFileName);
void WriteBytes(const std::vector<std::uint8_t>& bytes, const char* name = kAreaFileName);
std::vector<std::uint8_t> FileBytes(const char* name = kAreaFileName);
// The whole records of the file.
std::vector<FileAreaRecord> FileRecords(const char* name = kAreaFileName);
bool Exists(const char* name);

// The calls of the file services, as the decorators below see them.
enum class Call {
  kLookUp,
  kResolvePath,
  kListDirectory,
  kOpen,
  kStat,
  kReadAt,
  kWriteAt,
  kTruncate,
  kSync,
  kSyncData,
  kChangeMode,
  kChangeOwner,
  kClose,
  kRemove,
  kRename,
  kSyncDirectory,
  kMap,
  kMapForWriting,
  kLockRange,
  kReadText,
};
const char* CallName(Call call);

// Passes every call to the real services. Before each call, Before() decides: 0 lets it run,
// an errno fails it without running it (a Close still closes, as the system's does).
class ForwardingServices : public FileServices {
 public:
  int LookUp(const char* path, FileInfo& info) override;
  int ResolvePath(const char* path, std::string& resolved) override;
  int ListDirectory(const char* directory, std::vector<std::string>& names) override;
  int Open(const char* path, int flags, mode_t mode, int& fd) override;
  int Stat(int fd, FileInfo& info) override;
  int ReadAt(int fd, void* buffer, std::size_t count, off_t offset, std::size_t& done) override;
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override;
  int Truncate(int fd, off_t length) override;
  int Sync(int fd) override;
  int SyncData(int fd) override;
  int ChangeMode(int fd, mode_t mode) override;
  int ChangeOwner(int fd, uid_t owner, gid_t group) override;
  int Close(int fd) override;
  int Remove(const char* path) override;
  int Rename(const char* from, const char* to) override;
  int SyncDirectory(const char* directory) override;
  int Map(int fd, std::size_t length, const void*& address) override;
  int MapForWriting(int fd, std::size_t length, void*& address) override;
  void Unmap(const void* address, std::size_t length) override;
  int LockRange(int fd, int command, struct flock& range) override;
  int ReadText(const char* path, std::string& text) override;

  // Every call so far, in order.
  const std::vector<Call>& Calls() const { return calls_; }

  // One write that reached a file, with the name the file was opened under; a truncation
  // counts as a write that sets the length to `offset`.
  struct Write {
    std::string file;
    off_t offset;
    std::vector<std::uint8_t> bytes;
    bool truncation = false;
  };
  const std::vector<Write>& Writes() const { return writes_; }

 protected:
  virtual int Before(Call) { return 0; }
  // The byte count a read or write may move this time (all of it unless a test says less).
  virtual std::size_t Allowance(std::size_t count) { return count; }

 private:
  int Enter(Call call);
  std::string NameOf(int fd) const;
  std::vector<Call> calls_;
  std::vector<Write> writes_;
  std::vector<std::pair<int, std::string>> names_;
};

// Fails the Nth call (counting from 1) with `error`, and only that one.
class FailingServices : public ForwardingServices {
 public:
  FailingServices(std::size_t fail_at, int error) : fail_at_(fail_at), error_(error) {}
  bool Failed() const { return Calls().size() >= fail_at_; }
  Call FailedCall() const { return Calls().at(fail_at_ - 1); }

 protected:
  int Before(Call) override { return Calls().size() == fail_at_ ? error_ : 0; }

 private:
  std::size_t fail_at_;
  int error_;
};

// Fails the first `times` calls of one kind with `error`.
class RefusingServices : public ForwardingServices {
 public:
  RefusingServices(Call call, int error, std::size_t times = 1000)
      : call_(call), error_(error), times_(times) {}

 protected:
  int Before(Call call) override {
    if (call != call_ || times_ == 0) return 0;
    --times_;
    return error_;
  }

 private:
  Call call_;
  int error_;
  std::size_t times_;
};

// Interrupts every other call of each kind (the first of each kind is interrupted; only the
// mappings, which the system never interrupts, are let through), and moves at most 100 bytes per
// transfer. An interrupted close still closes, as the system's does.
class ChoppingServices : public ForwardingServices {
 protected:
  int Before(Call call) override;
  std::size_t Allowance(std::size_t count) override { return count < 100 ? count : 100; }

 private:
  std::vector<Call> interrupted_;  // the kinds whose last call was interrupted
};

// Runs `action` just before the Nth call of the chosen kind (writes only, or any call).
class TriggerServices : public ForwardingServices {
 public:
  TriggerServices(std::size_t at, std::function<void()> action, bool writes_only)
      : at_(at), action_(std::move(action)), writes_only_(writes_only) {}

 protected:
  int Before(Call call) override;

 private:
  std::size_t at_;
  std::function<void()> action_;
  bool writes_only_;
  std::size_t seen_ = 0;
};

// Sorts the board in the current directory in a child process that is killed inside the first
// exchange, after its redo record and the first of its two records are written and before the
// second; returns the child's wait status (signalled by SIGKILL when the kill came).
int SortKilledInsideTheFirstExchange();

// Applies writes to the VIVUDUZ.DAT bytes they were made on.
std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> bytes,
                                const std::vector<ForwardingServices::Write>& writes,
                                std::size_t count);

}  // namespace areafile::testing
