// SPDX-License-Identifier: MIT
// Abrupt ends in the middle of an operation. A child process runs the operation and is killed
// outright just before its Nth write (or Nth call), for every N until it completes; the file
// it leaves, once opened again, must never have lost or torn a record, and holds at most one
// of them twice (none after an exchange, which the opening completes). And a termination
// request that arrives while records move waits until the operation is done.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "areafile/area_file.h"
#include "areafile/exchange_redo.h"
#include "operations.h"
#include "support.h"

namespace areafile::testing {
namespace {

using CrashTest = InTempDir;

// Runs `run` on the opened file in a child process whose services call `action` just before
// their nth write (or nth call of any kind). Returns the child's wait status.
int RunInChild(const std::function<void(AreaFile&)>& run, std::size_t n, bool writes_only,
               void (*action)()) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    TriggerServices services(n, action, writes_only);
    try {
      auto file = AreaFile::OpenAreaFile(services);
      if (file == nullptr) _exit(2);
      run(*file);
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

void Kill() {
  raise(SIGKILL);
}
void Terminate() {
  raise(SIGTERM);
}

bool Completed(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
bool KilledBy(int status, int signal) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::size_t Occurrences(const std::vector<FileAreaRecord>& records, const FileAreaRecord& r) {
  return static_cast<std::size_t>(std::count(records.begin(), records.end(), r));
}

// An operation killed at each of its writes in turn, on a board that may end in a partial
// record.
struct CrashCase {
  std::string name;
  std::vector<FileAreaRecord> board;
  std::string trailing;  // a partial record after the board
  std::function<void(AreaFile&)> run;
  std::vector<int> removed;     // original numbers that the operation drops on purpose
  bool exchanges_only = false;  // nothing but exchanges: no area twice after the restart
};

// Opens the area file again, as the next start does: an exchange left half done is completed.
void Restart() {
  ASSERT_NE(AreaFile::OpenAreaFile(), nullptr);
  EXPECT_FALSE(Exists(RedoPathFor(kAreaFileName).c_str()));
}

TEST_F(CrashTest, NoRecordIsLostOrTornWhereverTheProcessDies) {
  const std::vector<FileAreaRecord> six = NumberedAreas(6);
  const std::vector<FileAreaRecord> unsorted =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Games", "Apple", "Zoo"});
  const std::vector<CrashCase> cases = {
      {"InsertAreaSlot", six, {}, [](AreaFile& f) { f.InsertAreaSlot(2); }, {}},
      {"RemoveArea", six, {}, [](AreaFile& f) { f.RemoveArea(2); }, {2}},
      {"SwapAreas", six, {}, [](AreaFile& f) { f.SwapAreas(2, 5); }, {}, true},
      {"SwapAreasAfterARemove",
       six,
       {},
       [](AreaFile& f) {
         f.RemoveArea(3);
         f.SwapAreas(1, 5);
       },
       {3}},
      // Another program appends the removed area again; reading the file again moves it down
      // over the record the Remove left.
      {"ReadingAgainAfterAnAppend",
       six,
       {},
       [six](AreaFile& f) {
         f.RemoveArea(2);
         std::FILE* board = std::fopen(kAreaFileName, "ab");
         std::fwrite(six[1].bytes.data(), 1, kRecordSize, board);
         std::fclose(board);
         f.Reopen();
       },
       {2}},
      {"SortAreas", unsorted, {}, [](AreaFile& f) { f.SortAreas(); }, {}, true},
      {"SortAreasBeforeAPartialRecord",
       unsorted,
       "\x1A partial",
       [](AreaFile& f) { f.SortAreas(); },
       {},
       true},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(c.board, c.trailing);
    c.run(*AreaFile::OpenAreaFile());
    const std::vector<std::uint8_t> finished = FileBytes();
    bool completed = false;
    for (std::size_t n = 1; !completed; ++n) {
      ASSERT_LT(n, 100u) << "the operation never completed";
      WriteBoard(c.board, c.trailing);
      const int status = RunInChild(c.run, n, true, Kill);
      completed = Completed(status);
      ASSERT_TRUE(completed || KilledBy(status, SIGKILL)) << status;
      SCOPED_TRACE("killed before write " + std::to_string(n));
      Restart();
      const std::vector<FileAreaRecord> found = FileRecords();
      // Every area is still there, at most one of them twice; a partial record stays one.
      ASSERT_GE(found.size(), c.board.size());
      EXPECT_LE(found.size(), c.board.size() + 1);
      const std::size_t partial = FileBytes().size() % kRecordSize;
      EXPECT_TRUE(partial == 0 || partial == c.trailing.size()) << partial;
      std::size_t twice = 0;
      for (std::size_t k = 0; k < c.board.size(); ++k) {
        const bool dropped = std::find(c.removed.begin(), c.removed.end(),
                                       static_cast<int>(k) + 1) != c.removed.end();
        const std::size_t seen = Occurrences(found, c.board[k]);
        if (!dropped) {
          EXPECT_GT(seen, 0u) << "area " << k + 1 << " lost";
        }
        if (seen > 1) twice += seen - 1;
      }
      EXPECT_LE(twice, c.exchanges_only ? 0u : 1u);
      for (const FileAreaRecord& record : found) {
        EXPECT_GT(Occurrences(c.board, record), 0u) << "a torn or foreign record";
      }
      // Done, the file is as after a run that nothing stopped: its old length, its partial
      // record back.
      if (completed) {
        EXPECT_EQ(FileBytes(), finished);
      }
    }
  }
}

// Whether the file holds each of `board`'s numbered areas (ids 1, 2, ...) exactly once.
bool EachAreaOnce(const std::vector<FileAreaRecord>& board) {
  const std::vector<FileAreaRecord> found = FileRecords();
  std::vector<bool> seen(board.size() + 1, false);
  for (const FileAreaRecord& record : found) {
    const int id = record.AccessLevel();
    if (id < 1 || static_cast<std::size_t>(id) > board.size()) return false;
    if (seen[static_cast<std::size_t>(id)] || record != board[static_cast<std::size_t>(id - 1)]) {
      return false;
    }
    seen[static_cast<std::size_t>(id)] = true;
  }
  return found.size() == board.size();
}

// With every record number in use there is no room in the file for a copy: a kill anywhere in
// a Swap or in the first writes of a sort, then a restart, and the file holds every area
// exactly once, at its old length.
TEST_F(CrashTest, AtTheLimitAKilledExchangeLosesNoArea) {
  const std::vector<FileAreaRecord> board = NumberedAreas(kMaxAreas);
  const std::vector<std::uint8_t> board_bytes = Bytes(board);
  const struct {
    const char* name;
    std::function<void(AreaFile&)> run;
    std::size_t writes;  // the kills: before each of the first writes
    bool ends_within;    // the operation makes fewer writes than that
  } cases[] = {
      {"SwapAreas", [](AreaFile& f) { f.SwapAreas(1, kMaxAreas); }, 10, true},
      // "Area 1", "Area 10", "Area 100" ...: an exchange in nearly every early pass.
      {"SortAreas", [](AreaFile& f) { f.SortAreas(); }, 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    for (std::size_t n = 1; n <= c.writes && !completed; ++n) {
      WriteBytes(board_bytes);
      const int status = RunInChild(c.run, n, true, Kill);
      completed = Completed(status);
      ASSERT_TRUE(completed || KilledBy(status, SIGKILL)) << status;
      SCOPED_TRACE("killed before write " + std::to_string(n));
      Restart();
      ASSERT_EQ(std::filesystem::file_size(kAreaFileName), board_bytes.size());
      EXPECT_TRUE(EachAreaOnce(board)) << "an area lost or twice";
    }
    EXPECT_EQ(completed, c.ends_within);
  }
}

// The file never needs to grow for an exchange: at a file-size limit of exactly its length
// (a disk with no room for one more record), Swap and Alpha still run.
TEST_F(CrashTest, SwapAndSortRunAtAFileSizeLimitOfTheFilesLength) {
  const std::vector<FileAreaRecord> board =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Apple"});
  WriteBoard(board);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const auto length = static_cast<rlim_t>(std::filesystem::file_size(kAreaFileName));
    const rlimit limit{length, length};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    try {
      auto file = AreaFile::OpenAreaFile();
      file->SwapAreas(1, 6);
      file->SortAreas();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(Completed(status)) << status;
  EXPECT_EQ(FileRecords(), (std::vector<FileAreaRecord>{board[5], board[4], board[2], board[1],
                                                        board[3], board[0]}));
  EXPECT_FALSE(Exists(RedoPathFor(kAreaFileName).c_str()));
}

TEST_F(CrashTest, WriteAreaLeavesTheOldOrTheNewRecord) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  const FileAreaRecord written = Area("Written", 9);
  for (std::size_t n = 1; n <= 2; ++n) {
    WriteBoard(areas);
    const int status = RunInChild([&](AreaFile& f) { f.WriteArea(2, written); }, n, true, Kill);
    EXPECT_EQ(FileBytes(), Bytes({areas[0], n == 1 ? areas[1] : written, areas[2]}));
    EXPECT_EQ(Completed(status), n == 2);
  }
}

TEST_F(CrashTest, TheRewriteAlwaysLeavesTheOldOrTheNewFile) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(4);
  auto setup = [&] {
    WriteBoard(areas, "partial");
    WriteBoard(NumberedAreas(9), {}, kScratchFileName);
  };
  setup();
  const std::vector<std::uint8_t> old_contents = FileBytes();
  const std::vector<std::uint8_t> new_contents = Bytes(areas);
  bool completed = false;
  bool saw_old = false;
  bool saw_new = false;
  for (std::size_t n = 1; !completed; ++n) {
    ASSERT_LT(n, 100u);
    setup();
    const int status = RunInChild([](AreaFile& f) { f.RewriteAreaFile(); }, n, false, Kill);
    completed = Completed(status);
    ASSERT_TRUE(completed || KilledBy(status, SIGKILL)) << status;
    const std::vector<std::uint8_t> left = FileBytes();
    ASSERT_TRUE(Exists(kAreaFileName)) << "killed at call " << n;
    EXPECT_TRUE(left == old_contents || left == new_contents) << "killed at call " << n;
    (left == old_contents ? saw_old : saw_new) = true;
  }
  EXPECT_TRUE(saw_old && saw_new);
  EXPECT_FALSE(Exists(kScratchFileName));
}

TEST_F(CrashTest, ATerminationRequestWaitsUntilTheOperationIsDone) {
  for (const Operation& op : ChangingOperations()) {
    SCOPED_TRACE(op.name);
    op.setup();
    {
      auto file = AreaFile::OpenAreaFile();
      op.run(*file);
    }
    const std::vector<std::uint8_t> finished = FileBytes();
    for (std::size_t n = 1;; ++n) {
      ASSERT_LT(n, 100u);
      op.setup();
      const int status = RunInChild(op.run, n, true, Terminate);
      if (Completed(status)) break;  // no nth write: every write has had its request
      EXPECT_TRUE(KilledBy(status, SIGTERM)) << status;
      EXPECT_EQ(FileBytes(), finished) << "request at write " << n;
      EXPECT_FALSE(Exists(kScratchFileName));
    }
  }
}

}  // namespace
}  // namespace areafile::testing
