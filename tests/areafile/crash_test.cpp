// SPDX-License-Identifier: MIT
// Abrupt ends in the middle of an operation. A child process runs the operation and is killed
// outright just before its Nth write (or Nth call), for every N until it completes; the file
// it leaves must never have lost or torn a record, and holds at most one of them twice. And a
// termination request that arrives while records move waits until the operation is done.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "areafile/area_file.h"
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

// Records of VIVUDUZ.DAT by number, read without the whole file.
std::vector<FileAreaRecord> RecordsAt(std::initializer_list<int> numbers) {
  std::vector<FileAreaRecord> records;
  const int fd = ::open(kAreaFileName, O_RDONLY);
  EXPECT_GE(fd, 0);
  for (int n : numbers) {
    FileAreaRecord record;
    EXPECT_EQ(::pread(fd, record.bytes.data(), kRecordSize, static_cast<off_t>(n - 1) * 256),
              static_cast<ssize_t>(kRecordSize));
    records.push_back(record);
  }
  ::close(fd);
  return records;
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
  std::vector<int> removed;  // original numbers that the operation drops on purpose
};

TEST_F(CrashTest, NoRecordIsLostOrTornWhereverTheProcessDies) {
  const std::vector<FileAreaRecord> six = NumberedAreas(6);
  const std::vector<FileAreaRecord> unsorted =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Games", "Apple", "Zoo"});
  const std::vector<CrashCase> cases = {
      {"InsertAreaSlot", six, {}, [](AreaFile& f) { f.InsertAreaSlot(2); }, {}},
      {"RemoveArea", six, {}, [](AreaFile& f) { f.RemoveArea(2); }, {2}},
      {"SwapAreas", six, {}, [](AreaFile& f) { f.SwapAreas(2, 5); }, {}},
      {"SwapAreasAfterARemove",
       six,
       {},
       [](AreaFile& f) {
         f.RemoveArea(3);
         f.SwapAreas(1, 5);
       },
       {3}},
      {"SortAreas", unsorted, {}, [](AreaFile& f) { f.SortAreas(); }, {}},
      {"SortAreasBeforeAPartialRecord",
       unsorted,
       "\x1A partial",
       [](AreaFile& f) { f.SortAreas(); },
       {}},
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
      EXPECT_LE(twice, 1u);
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

// A file of as many records as the count can hold gets no record more, which would not open:
// the spare is a record past the areas in use when a Remove left one; with every record in use
// the exchange writes without a copy.
TEST_F(CrashTest, AtTheLimitTheFileNeverGrowsPastIt) {
  const std::vector<FileAreaRecord> board = NumberedAreas(kMaxAreas);
  const std::vector<std::uint8_t> board_bytes = Bytes(board);
  const struct {
    const char* name;
    std::function<void(AreaFile&)> run;
    bool spare;  // whether every area survives every kill
  } cases[] = {
      {"after a Remove",
       [](AreaFile& f) {
         f.RemoveArea(kMaxAreas);
         f.SwapAreas(1, 2);
       },
       true},
      {"every record in use", [](AreaFile& f) { f.SwapAreas(1, 2); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    for (std::size_t n = 1; !completed; ++n) {
      ASSERT_LT(n, 10u);
      WriteBytes(board_bytes);
      const int status = RunInChild(c.run, n, true, Kill);
      completed = Completed(status);
      ASSERT_TRUE(completed || KilledBy(status, SIGKILL)) << status;
      SCOPED_TRACE("killed before write " + std::to_string(n));
      ASSERT_EQ(std::filesystem::file_size(kAreaFileName), board_bytes.size());
      // Areas 1 and 2 and the last record tell the story; the others never move.
      const std::vector<FileAreaRecord> ends = RecordsAt({1, 2, 3, kMaxAreas - 1, kMaxAreas});
      EXPECT_EQ(ends[2], board[2]);
      EXPECT_EQ(ends[3], board[kMaxAreas - 2]);
      const std::vector<FileAreaRecord> moved = {ends[0], ends[1], ends[4]};
      const bool has_1 = Occurrences(moved, board[0]) > 0;
      const bool has_2 = Occurrences(moved, board[1]) > 0;
      if (c.spare || completed || n != 2) {
        EXPECT_TRUE(has_1 && has_2);
      } else {
        EXPECT_TRUE(has_1 != has_2);  // between the two writes, one of them is gone
      }
      if (completed) {
        EXPECT_EQ(moved, (std::vector<FileAreaRecord>{board[1], board[0], board.back()}));
      }
    }
  }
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
