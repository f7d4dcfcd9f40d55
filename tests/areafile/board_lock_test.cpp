// SPDX-License-Identifier: MIT
// The lock on the area file between processes: the writer named to a second writer, readers
// that wait while records move and say so, a lock that follows a rename, and a dead holder
// that leaves no lock behind.
#include "areafile/board_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/failure.h"
#include "support.h"

namespace areafile::testing {
namespace {

using BoardLockTest = InTempDir;

// A child process that runs `hold` and then waits until the parent lets it go (or kills it).
class Holder {
 public:
  explicit Holder(const std::function<void()>& hold) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      try {
        hold();
      } catch (...) {
        _exit(3);
      }
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) _exit(4);
      ::read(release_[0], &byte, 1);
      _exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the holder did not get its lock";
    ::close(ready[0]);
  }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  pid_t Pid() const { return pid_; }
  // Lets the child end; its file closes with it.
  void Release() {
    if (release_[1] < 0) return;
    ::close(release_[1]);
    release_[1] = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Release();
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

// Runs `action` when a lock call is first refused because another process holds the range.
class OnRefusal : public ForwardingServices {
 public:
  explicit OnRefusal(std::function<void()> action) : action_(std::move(action)) {}
  int LockRange(int fd, int command, struct flock& range) override {
    const int rc = ForwardingServices::LockRange(fd, command, range);
    if ((rc == EAGAIN || rc == EACCES) && refusals++ == 0) action_();
    return rc;
  }
  int refusals = 0;

 private:
  std::function<void()> action_;
};

std::string OwnProgramName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST_F(BoardLockTest, ASecondWriterIsRefusedWithTheNameOfTheFirstAndReadersAreNot) {
  WriteBoard(NumberedAreas(4));
  std::unique_ptr<AreaFile> held;
  Holder holder([&] { held = AreaFile::OpenAreaFile(); });
  try {
    AreaFile::OpenAreaFile();
    FAIL() << "a second writer opened the file";
  } catch (const BoardInUse& in_use) {
    EXPECT_EQ(in_use.Holder().pid, holder.Pid());
    EXPECT_EQ(std::string(in_use.what()), "VIVUDUZ.DAT is open in " + OwnProgramName() +
                                              ", process " + std::to_string(holder.Pid()));
  }
  // A reader does not wait for a writer that only has the file open.
  const auto start = std::chrono::steady_clock::now();
  auto reader = AreaFile::OpenAreaFileAt(kAreaFileName, SystemFileServices(), BoardAccess::kReader);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->AreaCount(), 4);
  EXPECT_LT(std::chrono::steady_clock::now() - start, board_lock::kQuietWait);
  reader.reset();

  // Once the writer is gone, killed or not, the next one opens the file.
  holder.Kill();
  EXPECT_NE(AreaFile::OpenAreaFile(), nullptr);
}

TEST_F(BoardLockTest, AReaderWaitsWhileRecordsMoveAndSaysSoAfterASecond) {
  WriteBoard(NumberedAreas(4));
  Holder holder([] {
    const int fd = ::open(kAreaFileName, O_RDWR);
    BoardHolder other;
    if (!board_lock::LockWriterSession(SystemFileServices(), fd, other))
      throw BoardInUse(kAreaFileName, other);
    board_lock::BeginMove(SystemFileServices(), fd);
  });
  std::vector<BoardHolder> notices;
  const auto start = std::chrono::steady_clock::now();
  // The writer lets go of the records only once the reader has said that it waits.
  auto reader = AreaFile::OpenAreaFileAt(kAreaFileName, SystemFileServices(), BoardAccess::kReader,
                                         [&](const BoardHolder& writer) {
                                           notices.push_back(writer);
                                           holder.Release();
                                         });
  ASSERT_NE(reader, nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, board_lock::kQuietWait);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].pid, holder.Pid());
}

// A writer's file may hold records past its areas (the old last record after a Remove, until
// its rewrite); a reader beside it reads the writer's areas, each once, and not those records.
TEST_F(BoardLockTest, AReaderBesideAWriterReadsItsAreasNotTheRecordsARemoveLeft) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(4);
  WriteBoard(areas);
  const auto read_areas = [] {
    auto reader =
        AreaFile::OpenAreaFileAt(kAreaFileName, SystemFileServices(), BoardAccess::kReader);
    std::vector<FileAreaRecord> read(static_cast<std::size_t>(reader->AreaCount()));
    for (std::size_t n = 1; n <= read.size(); ++n)
      reader->ReadArea(static_cast<std::int16_t>(n), read[n - 1]);
    return read;
  };
  {
    std::unique_ptr<AreaFile> held;
    Holder other_process([&] {
      held = AreaFile::OpenAreaFile();
      held->RemoveArea(2);
    });
    EXPECT_EQ(read_areas(), Pick(areas, {1, 3, 4}));
  }
  WriteBoard(areas);
  auto writer = AreaFile::OpenAreaFile();
  EXPECT_EQ(read_areas(), areas);
  writer->RemoveArea(1);  // 2 3 4 | 4
  writer->RemoveArea(3);  // 2 3 | 4 4
  EXPECT_EQ(read_areas(), Pick(areas, {2, 3}));
  ASSERT_TRUE(writer->InsertAreaSlot(1));  // 2 2 3 | 4
  EXPECT_EQ(read_areas(), Pick(areas, {2, 2, 3}));
  // Without a writer every whole record is an area.
  writer.reset();
  EXPECT_EQ(read_areas(), Pick(areas, {2, 2, 3, 4}));
}

// A writer that replaces the file lets go of the old one only after the new one has the name:
// a reader that waited on the old file reads the new one.
TEST_F(BoardLockTest, AReaderThatWaitedOnAReplacedFileReadsTheNewOne) {
  WriteBoard(NumberedAreas(4));
  WriteBoard(NumberedAreas(7), {}, "NEW.DAT");
  Holder holder([] { board_lock::BeginMove(SystemFileServices(), ::open(kAreaFileName, O_RDWR)); });
  // The writer renames the new file into place and lets go once the reader has met its lock.
  OnRefusal services([&] {
    std::rename("NEW.DAT", kAreaFileName);
    holder.Release();
  });
  auto reader = AreaFile::OpenAreaFileAt(kAreaFileName, services, BoardAccess::kReader);
  ASSERT_EQ(services.refusals, 1) << "the reader never waited";
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->AreaCount(), 7);
}

// A process that holds only a process lock on the holder's byte (a program of another kind)
// is not named as the writer: only the process that holds the session is.
TEST_F(BoardLockTest, AProcessWithOnlyTheHolderByteIsNotNamedAsTheWriter) {
  WriteBoard(NumberedAreas(4));
  constexpr off_t kSession = off_t{1} << 40;
  const auto lock = [](int command, off_t start) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = 1;
    if (::fcntl(::open(kAreaFileName, O_RDWR), command, &range) != 0) throw 1;
  };
  Holder session([&] { lock(F_OFD_SETLK, kSession); });
  Holder holder_byte([&] { lock(F_SETLK, kSession + 2); });
  try {
    AreaFile::OpenAreaFile();
    FAIL() << "a second writer opened the file";
  } catch (const BoardInUse& in_use) {
    EXPECT_EQ(in_use.Holder().pid, 0);
    EXPECT_EQ(std::string(in_use.what()), "VIVUDUZ.DAT is open in another program");
  }
}

// Services whose look-up of the area file always names another file than the one opened, as
// when something replaces the file in a loop.
class AlwaysReplaced : public ForwardingServices {
 public:
  int LookUp(const char* path, FileInfo& info) override {
    const int rc = ForwardingServices::LookUp(path, info);
    if (rc == 0 && std::string(path) == kAreaFileName) ++info.inode;
    return rc;
  }
};

// The opening gives up on a name that never names the file it locked, with a failure that says
// why, instead of carrying on with a file the name no longer names.
TEST_F(BoardLockTest, AnOpeningOfANameReplacedAgainAndAgainFailsClearly) {
  WriteBoard(NumberedAreas(4));
  for (const BoardAccess access : {BoardAccess::kWriter, BoardAccess::kReader}) {
    AlwaysReplaced services;
    try {
      AreaFile::OpenAreaFileAt(kAreaFileName, services, access);
      ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Text(),
                "VIVUDUZ.DAT was replaced by another file 100 times while it was being opened; "
                "end the program that replaces it");
    }
  }
}

// An editor killed in the middle of an exchange leaves its redo record; a reader that comes
// first makes the exchange whole (holding the records from other readers) and reads every
// area exactly once.
TEST_F(BoardLockTest, AReaderCompletesTheExchangeOfAKilledWriterAndReadsEveryAreaOnce) {
  const std::vector<FileAreaRecord> areas = Areas({"f", "e", "d", "c", "b", "a"});
  WriteBoard(areas);
  ASSERT_TRUE(WIFSIGNALED(SortKilledInsideTheFirstExchange()));
  ASSERT_TRUE(Exists((std::string(kAreaFileName) + ".REDO").c_str()));

  auto reader = AreaFile::OpenAreaFileAt(kAreaFileName, SystemFileServices(), BoardAccess::kReader);
  ASSERT_NE(reader, nullptr);
  std::vector<FileAreaRecord> read(static_cast<std::size_t>(reader->AreaCount()));
  for (std::size_t n = 1; n <= read.size(); ++n)
    reader->ReadArea(static_cast<std::int16_t>(n), read[n - 1]);
  EXPECT_FALSE(Exists((std::string(kAreaFileName) + ".REDO").c_str()));
  std::vector<FileAreaRecord> expected = areas;
  const auto by_bytes = [](const FileAreaRecord& x, const FileAreaRecord& y) {
    return x.bytes < y.bytes;
  };
  std::sort(expected.begin(), expected.end(), by_bytes);
  std::sort(read.begin(), read.end(), by_bytes);
  EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace areafile::testing
