// Abrupt ends in the middle of an operation. A child process runs the operation and is killed
// outright just before its Nth write (or Nth call), for every N until it completes; the file
// it leaves must never have lost or torn a record, except for the one moment between the two
// writes of an exchange. And a termination request that arrives while records move waits until
// the operation is done.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

bool Completed(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
bool KilledBy(int status, int signal) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::size_t Occurrences(const std::vector<FileAreaRecord>& records, const FileAreaRecord& r) {
  return static_cast<std::size_t>(std::count(records.begin(), records.end(), r));
}

// What may be found in the file after `writes` completed writes.
struct CrashCase {
  std::string name;
  std::vector<FileAreaRecord> board;
  std::function<void(AreaFile&)> run;
  // The originals that may be missing after that many writes.
  std::function<std::size_t(std::size_t writes)> may_miss;
  std::vector<int> removed;  // original numbers that the operation drops on purpose
};

TEST_F(CrashTest, NoRecordIsLostOrTornWhereverTheProcessDies) {
  const std::vector<FileAreaRecord> six = NumberedAreas(6);
  const std::vector<FileAreaRecord> unsorted =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Games", "Apple", "Zoo"});
  const std::vector<CrashCase> cases = {
      {"InsertAreaSlot",
       six,
       [](AreaFile& f) { f.InsertAreaSlot(2); },
       [](std::size_t) { return std::size_t{0}; },
       {}},
      {"RemoveArea",
       six,
       [](AreaFile& f) { f.RemoveArea(2); },
       [](std::size_t) { return std::size_t{0}; },
       {2}},
      // Between the two writes of an exchange the first record written over exists only in
      // the process.
      {"SwapAreas",
       six,
       [](AreaFile& f) { f.SwapAreas(2, 5); },
       [](std::size_t writes) { return writes % 2; },
       {}},
      {"SortAreas",
       unsorted,
       [](AreaFile& f) { f.SortAreas(); },
       [](std::size_t writes) { return writes % 2; },
       {}},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool completed = false;
    for (std::size_t n = 1; !completed; ++n) {
      ASSERT_LT(n, 100u) << "the operation never completed";
      WriteBoard(c.board);
      const int status = RunInChild(c.run, n, true, Kill);
      completed = Completed(status);
      ASSERT_TRUE(completed || KilledBy(status, SIGKILL)) << status;
      const std::size_t writes = n - 1;  // the child died before its nth write
      const std::vector<FileAreaRecord> found = FileRecords();
      ASSERT_GE(found.size(), c.board.size());
      ASSERT_EQ(FileBytes().size() % kRecordSize, 0u);
      std::size_t missing = 0;
      for (std::size_t k = 0; k < c.board.size(); ++k) {
        const bool dropped = std::find(c.removed.begin(), c.removed.end(),
                                       static_cast<int>(k) + 1) != c.removed.end();
        if (!dropped && Occurrences(found, c.board[k]) == 0) ++missing;
      }
      for (const FileAreaRecord& record : found) {
        EXPECT_GT(Occurrences(c.board, record), 0u) << "a torn or foreign record after " << writes;
      }
      EXPECT_EQ(missing, completed ? 0 : c.may_miss(writes)) << "after " << writes << " writes";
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
