// SPDX-License-Identifier: MIT
// The lock that every program of the project takes on an area file, so that two of them never
// lose each other's areas: one writer at a time (an editor session, an import), and readers
// that never see records half moved.
//
// The locks are open-file-description locks on bytes far past any area, which the kernel
// releases when the file is closed or the process dies, so a dead program leaves no stale
// lock. Such a lock names no holder, so a writer also holds an ordinary process lock on a byte
// of its own, whose holder the system reports: the refusal can name the program in the way.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "areafile/file_services.h"

namespace areafile {

// The process that holds an area file as its writer.
struct BoardHolder {
  pid_t pid = 0;        // 0: not known (it has just taken or let go the lock)
  std::string program;  // its program name, empty when not known
};

// "VIVUDUZ.DAT is open in areaedit, process 4711", for the file's name; without a holder that
// can be named, "VIVUDUZ.DAT is open in another program".
std::string OpenElsewhereText(const std::string& file_name, const BoardHolder& holder);

// Thrown when another process holds the area file as its writer; nothing was changed.
class BoardInUse : public std::runtime_error {
 public:
  BoardInUse(const std::string& file_name, BoardHolder holder);
  const BoardHolder& Holder() const { return holder_; }

 private:
  BoardHolder holder_;
};

// Told, once, that a reader waits while the writer moves records.
using WaitNotice = std::function<void(const BoardHolder& writer)>;

namespace board_lock {

// How long a reader waits before it says that it waits.
inline constexpr std::chrono::milliseconds kQuietWait{1000};

// Every call goes through `services`. A file system that knows no locks (or a file open for
// reading only, which is never written) gives each of them without a lock; any other error of
// a lock call throws Failure.

// The writer session of the open file `fd`: taken without waiting. False when another process
// holds it; then `holder` names that one where it can.
bool LockWriterSession(FileServices& services, int fd, BoardHolder& holder);

// The writer's number of areas, for its readers: its file may hold records past them (the old
// last record after a Remove, until the rewrite), which are no areas. The writer tells it after
// taking the session and with every change, while it holds off the readers.
void PublishAreaCount(FileServices& services, int fd, std::int16_t count);
// What the writer of the file told; none without a writer that tells one.
std::optional<std::int16_t> PublishedAreaCount(FileServices& services, int fd);

// Exclusive while a writer moves records; waits until the readers have read.
void BeginMove(FileServices& services, int fd);
// Shared for a reader: waits while a writer moves records, calling `notice` (if any) once
// after kQuietWait.
void BeginRead(FileServices& services, int fd, const WaitNotice& notice);
// Lets go what BeginMove or BeginRead took.
void EndMove(FileServices& services, int fd);

// Holds the moving lock of a writer until End, which reports a failure to let go of it. On a
// way out without End (a failure already on its way) it is let go without a report: the
// process ends with that failure, and the lock with its file.
class MovingRecords {
 public:
  MovingRecords(FileServices& services, int fd) : services_(services), fd_(fd) {
    BeginMove(services_, fd_);
  }
  ~MovingRecords();
  MovingRecords(const MovingRecords&) = delete;
  MovingRecords& operator=(const MovingRecords&) = delete;
  void End();

 private:
  FileServices& services_;
  int fd_;
};

}  // namespace board_lock
}  // namespace areafile
