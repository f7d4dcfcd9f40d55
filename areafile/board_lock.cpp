// SPDX-License-Identifier: MIT
#include "areafile/board_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <limits>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "areafile/failure.h"
#include "areafile/file_calls.h"

namespace areafile {
namespace {

// The bytes of the lock, far past the last area (32767 records of 256 bytes end below 8 MiB);
// no data lies there, and a lock past the end of a file does not make it longer.
constexpr off_t kLockBase = off_t{1} << 40;
// Held exclusively by the one writer for its whole session.
constexpr off_t kSessionByte = kLockBase;
// Held exclusively by the writer while an operation moves records, shared by readers while
// they read.
constexpr off_t kMovingByte = kLockBase + 1;
// A process lock of the writer, for its holder's process id.
constexpr off_t kHolderByte = kLockBase + 2;
// Held exclusively by the writer over 1 + its area count bytes from here: the length of the
// lock that a reader meets there tells the count.
constexpr off_t kCountBase = kLockBase + 16;
constexpr off_t kMaxAreaCount = std::numeric_limits<std::int16_t>::max();
constexpr off_t kCountEnd = kCountBase + 1 + kMaxAreaCount;

// How often a reader asks again for the records while a writer moves them, and a look for the
// writer's process lock is made again: a writer holds the records for milliseconds.
constexpr std::chrono::milliseconds kPollInterval{10};
// A writer takes its process lock just after its session and lets both go together; 20 looks
// 10 ms apart outlast the moment between its two calls on a loaded system.
constexpr int kHolderLooks = 20;

struct flock Range(short type, off_t start, off_t length = 1) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return range;
}

// One lock call, made again when a signal interrupts it; `range` as the call left it.
int LockCall(FileServices& services, int fd, int command, struct flock& range) {
  const struct flock asked = range;
  return RetryingInterrupted([&] {
    range = asked;
    return services.LockRange(fd, command, range);
  });
}

int SetLock(FileServices& services, int fd, int command, short type, off_t start,
            off_t length = 1) {
  struct flock range = Range(type, start, length);
  return LockCall(services, fd, command, range);
}

// Another process holds the range.
bool Busy(int rc) {
  return rc == EAGAIN || rc == EACCES;
}

// The file takes no such lock: a file system without locks (ENOLCK, EINVAL, ENOTSUP, which is
// EOPNOTSUPP too), or a write lock on a file open for reading only (EBADF).
bool NoLockHere(int rc) {
  return rc == ENOLCK || rc == EINVAL || rc == ENOTSUP || rc == EBADF;
}

// Throws the Failure of any other error.
void CheckLock(int rc, CodePosition where = CodePosition::Here()) {
  if (rc != 0 && !NoLockHere(rc)) Check(rc, where);
}

// Whether process `pid` holds the session of the file (inode `inode`) through one of its open
// files: the system lists each open file's locks with it (/proc/PID/fdinfo/N, lines "lock:
// 1: OFDLCK ADVISORY WRITE -1 MAJ:MIN:INODE START END"). A process that holds only a process
// lock on the holder byte (a program of another kind) is no writer; a process whose open
// files may not be looked at is not known.
bool HoldsSession(FileServices& services, pid_t pid, ino_t inode) {
  const std::string fdinfo = "/proc/" + std::to_string(pid) + "/fdinfo";
  std::vector<std::string> names;
  if (services.ListDirectory(fdinfo.c_str(), names) != 0) return false;
  // Appended rather than ":" + to_string(...), which GCC 12's -Wrestrict takes for an overlap.
  std::string file = ":";
  file += std::to_string(inode);
  for (const std::string& name : names) {
    std::string text;
    if (services.ReadText((fdinfo + "/" + name).c_str(), text) != 0) continue;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string lock, number, kind, advisory, type, owner, device, start;
      words >> lock >> number >> kind >> advisory >> type >> owner >> device >> start;
      if (lock == "lock:" && kind == "OFDLCK" && type == "WRITE" && device.size() > file.size() &&
          device.compare(device.size() - file.size(), file.size(), file) == 0 &&
          start == std::to_string(kSessionByte)) {
        return true;
      }
    }
  }
  return false;
}

std::string ProgramName(FileServices& services, pid_t pid) {
  std::string name;
  if (services.ReadText(("/proc/" + std::to_string(pid) + "/comm").c_str(), name) != 0) return {};
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// The writer of the file, through its process lock, where it can be named; none otherwise.
BoardHolder FindHolder(FileServices& services, int fd) {
  FileInfo file;
  if (RetryingInterrupted([&] { return services.Stat(fd, file); }) != 0) return {};
  for (int look = 0; look < kHolderLooks; ++look) {
    struct flock probe = Range(F_WRLCK, kHolderByte);
    if (LockCall(services, fd, F_GETLK, probe) != 0) return {};
    if (probe.l_type != F_UNLCK) {
      if (!HoldsSession(services, probe.l_pid, file.inode)) return {};
      return {probe.l_pid, ProgramName(services, probe.l_pid)};
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return {};
}

}  // namespace

std::string OpenElsewhereText(const std::string& file_name, const BoardHolder& holder) {
  if (holder.pid == 0) return file_name + " is open in another program";
  const std::string program = holder.program.empty() ? "a program" : holder.program;
  return file_name + " is open in " + program + ", process " + std::to_string(holder.pid);
}

BoardInUse::BoardInUse(const std::string& file_name, BoardHolder holder)
    : std::runtime_error(OpenElsewhereText(file_name, holder)), holder_(std::move(holder)) {}

namespace board_lock {

bool LockWriterSession(FileServices& services, int fd, BoardHolder& holder) {
  const int rc = SetLock(services, fd, F_OFD_SETLK, F_WRLCK, kSessionByte);
  if (Busy(rc)) {
    holder = FindHolder(services, fd);
    return false;
  }
  CheckLock(rc);
  if (rc != 0) return true;  // no locks here: the session goes on without one
  // Another process's lock on that byte (a program of another kind) only leaves this writer
  // unnamed to a second one.
  const int own = SetLock(services, fd, F_SETLK, F_WRLCK, kHolderByte);
  if (!Busy(own)) CheckLock(own);
  return true;
}

void PublishAreaCount(FileServices& services, int fd, std::int16_t count) {
  const off_t end = kCountBase + 1 + count;
  const int rc = SetLock(services, fd, F_OFD_SETLK, F_WRLCK, kCountBase, end - kCountBase);
  CheckLock(rc);
  if (rc != 0) return;  // no lock, no count: readers count records
  CheckLock(SetLock(services, fd, F_OFD_SETLK, F_UNLCK, end, kCountEnd - end));
}

std::optional<std::int16_t> PublishedAreaCount(FileServices& services, int fd) {
  struct flock probe = Range(F_RDLCK, kCountBase);
  const int rc = LockCall(services, fd, F_OFD_GETLK, probe);
  CheckLock(rc);
  if (rc != 0 || probe.l_type == F_UNLCK) return std::nullopt;
  if (probe.l_start != kCountBase || probe.l_len < 1 || probe.l_len > 1 + kMaxAreaCount)
    return std::nullopt;
  return static_cast<std::int16_t>(probe.l_len - 1);
}

void BeginMove(FileServices& services, int fd) {
  CheckLock(SetLock(services, fd, F_OFD_SETLKW, F_WRLCK, kMovingByte));
}

void BeginRead(FileServices& services, int fd, const WaitNotice& notice) {
  const auto quiet_until = std::chrono::steady_clock::now() + kQuietWait;
  int rc = SetLock(services, fd, F_OFD_SETLK, F_RDLCK, kMovingByte);
  while (Busy(rc) && std::chrono::steady_clock::now() < quiet_until) {
    std::this_thread::sleep_for(kPollInterval);
    rc = SetLock(services, fd, F_OFD_SETLK, F_RDLCK, kMovingByte);
  }
  if (Busy(rc)) {
    if (notice) notice(FindHolder(services, fd));
    rc = SetLock(services, fd, F_OFD_SETLKW, F_RDLCK, kMovingByte);
  }
  CheckLock(rc);
}

void EndMove(FileServices& services, int fd) {
  CheckLock(SetLock(services, fd, F_OFD_SETLK, F_UNLCK, kMovingByte));
}

MovingRecords::~MovingRecords() {
  if (fd_ < 0) return;
  try {
    EndMove(services_, fd_);
  } catch (...) {
  }
}

void MovingRecords::End() {
  const int fd = fd_;
  fd_ = -1;
  EndMove(services_, fd);
}

}  // namespace board_lock
}  // namespace areafile
