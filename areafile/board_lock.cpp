// SPDX-License-Identifier: MIT
#include "areafile/board_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <limits>
#include <thread>
#include <utility>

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

struct flock Range(short type, off_t start) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = 1;
  return range;
}

int Control(int fd, int command, struct flock& range) {
  for (;;) {
    if (::fcntl(fd, command, &range) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Another process holds the range.
bool Busy(int rc) {
  return rc == EAGAIN || rc == EACCES;
}

std::string ProgramName(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The writer of the file, through its process lock. A writer takes that lock just after its
// session, and lets both go together, so a moment without one is retried a few times.
BoardHolder FindHolder(int fd) {
  BoardHolder holder;
  for (int attempt = 0; attempt < 20; ++attempt) {
    struct flock probe = Range(F_WRLCK, kHolderByte);
    if (Control(fd, F_GETLK, probe) != 0) break;
    if (probe.l_type != F_UNLCK) {
      holder.pid = probe.l_pid;
      holder.program = ProgramName(probe.l_pid);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return holder;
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

bool TakeWriterSession(int fd, BoardHolder& holder) {
  struct flock session = Range(F_WRLCK, kSessionByte);
  const int rc = Control(fd, F_OFD_SETLK, session);
  if (Busy(rc)) {
    holder = FindHolder(fd);
    return false;
  }
  // Any other error: a file system without locks, or a file open for reading only, which is
  // never written; the session goes on without a lock.
  if (rc != 0) return true;
  struct flock own = Range(F_WRLCK, kHolderByte);
  Control(fd, F_SETLK, own);
  return true;
}

void PublishAreaCount(int fd, std::int16_t count) {
  const off_t end = kCountBase + 1 + count;
  struct flock held = Range(F_WRLCK, kCountBase);
  held.l_len = end - kCountBase;
  if (Control(fd, F_OFD_SETLK, held) != 0) return;  // no lock, no count: readers count records
  struct flock rest = Range(F_UNLCK, end);
  rest.l_len = kCountEnd - end;
  Control(fd, F_OFD_SETLK, rest);
}

std::optional<std::int16_t> PublishedAreaCount(int fd) {
  struct flock probe = Range(F_RDLCK, kCountBase);
  if (Control(fd, F_OFD_GETLK, probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
  if (probe.l_start != kCountBase || probe.l_len < 1 || probe.l_len > 1 + kMaxAreaCount)
    return std::nullopt;
  return static_cast<std::int16_t>(probe.l_len - 1);
}

void BeginMove(int fd) {
  struct flock moving = Range(F_WRLCK, kMovingByte);
  Control(fd, F_OFD_SETLKW, moving);
}

void BeginRead(int fd, const WaitNotice& notice) {
  struct flock moving = Range(F_RDLCK, kMovingByte);
  const auto quiet_until = std::chrono::steady_clock::now() + kQuietWait;
  int rc = Control(fd, F_OFD_SETLK, moving);
  while (Busy(rc) && std::chrono::steady_clock::now() < quiet_until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    moving = Range(F_RDLCK, kMovingByte);
    rc = Control(fd, F_OFD_SETLK, moving);
  }
  if (!Busy(rc)) return;
  if (notice) notice(FindHolder(fd));
  moving = Range(F_RDLCK, kMovingByte);
  Control(fd, F_OFD_SETLKW, moving);
}

void EndMove(int fd) {
  struct flock moving = Range(F_UNLCK, kMovingByte);
  Control(fd, F_OFD_SETLK, moving);
}

}  // namespace board_lock
}  // namespace areafile
