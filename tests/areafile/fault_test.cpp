// SPDX-License-Identifier: MIT
// Every operation with the Nth call of the file services failing, for every N: the failure
// surfaces with its text, the file holds exactly the writes made before it, nothing is retried
// and no scratch file of ours remains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "areafile/area_file.h"
#include "areafile/exchange_redo.h"
#include "areafile/failure.h"
#include "operations.h"
#include "support.h"

namespace areafile::testing {
namespace {

struct FaultCase {
  int error;
  const char* text;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.text;
}

class FaultTest : public InTempDir, public ::testing::WithParamInterface<FaultCase> {};

bool SameWrite(const ForwardingServices::Write& a, const ForwardingServices::Write& b) {
  return a.file == b.file && a.offset == b.offset && a.bytes == b.bytes &&
         a.truncation == b.truncation;
}

TEST_P(FaultTest, EveryCallOfEveryOperationFailsCleanly) {
  const FaultCase fault = GetParam();
  for (const Operation& op : ChangingOperations()) {
    SCOPED_TRACE(op.name);
    // The run without failures: how many calls it makes, what it writes and what it leaves.
    op.setup();
    const std::vector<std::uint8_t> stale_scratch = FileBytes(kScratchFileName);
    ForwardingServices clean;
    {
      auto file = AreaFile::OpenAreaFile(clean);
      ASSERT_NE(file, nullptr);
      op.run(*file);
    }
    const std::vector<std::uint8_t> finished = FileBytes();
    const std::size_t total_calls = clean.Calls().size();

    for (std::size_t n = 1; n <= total_calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(total_calls));
      op.setup();
      const std::vector<std::uint8_t> initial = FileBytes();
      FailingServices failing(n, fault.error);
      bool failed = false;
      std::string text;
      try {
        auto file = AreaFile::OpenAreaFile(failing);
        ASSERT_NE(file, nullptr);
        op.run(*file);
      } catch (const Failure& failure) {
        failed = true;
        text = failure.Text();
      } catch (const BoardInUse&) {
        // A refused lock says that another process holds the board: nothing was changed.
        EXPECT_EQ(failing.FailedCall(), Call::kLockRange);
        EXPECT_EQ(fault.error, EACCES);
        EXPECT_EQ(FileBytes(), initial);
        continue;
      }
      ASSERT_TRUE(failing.Failed());
      const Call failed_call = failing.FailedCall();
      SCOPED_TRACE(CallName(failed_call));

      if (!failed) {
        // Only the mappings (the sort then reads the file, the redo records are written), the
        // close of a file whose every change is already on disk, and the writer's process lock
        // refused as another's (which only leaves the writer unnamed) may fail without a report.
        const bool holder_byte_taken = failed_call == Call::kLockRange && fault.error == EACCES;
        EXPECT_TRUE(failed_call == Call::kMap || failed_call == Call::kMapForWriting ||
                    failed_call == Call::kStat || failed_call == Call::kClose || holder_byte_taken);
        EXPECT_EQ(FileBytes(), finished);
        continue;
      }
      EXPECT_EQ(text, fault.text);

      // The writes made are the first writes of the clean run, and the file holds exactly them.
      const auto& writes = failing.Writes();
      ASSERT_LE(writes.size(), clean.Writes().size());
      for (std::size_t k = 0; k < writes.size(); ++k) {
        EXPECT_TRUE(SameWrite(writes[k], clean.Writes()[k])) << "write " << k;
      }
      const auto& calls = failing.Calls();
      const bool renamed =
          std::find(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(n - 1),
                    Call::kRename) != calls.begin() + static_cast<std::ptrdiff_t>(n - 1);
      EXPECT_EQ(FileBytes(), renamed ? finished : Apply(initial, writes, writes.size()));

      // Nothing is tried again after a failure: only files are closed, the scratch removed and
      // the records let go.
      // (A refused opening of the area file is no failure: it opens for reading only, and the
      // first write reports the refusal.)
      const bool read_only =
          failed_call == Call::kOpen && n < calls.size() && calls[n] == Call::kOpen;
      EXPECT_TRUE(!read_only || fault.error == EACCES);
      for (std::size_t k = read_only ? calls.size() : n; k < calls.size(); ++k) {
        EXPECT_TRUE(calls[k] == Call::kClose || calls[k] == Call::kRemove ||
                    calls[k] == Call::kLockRange)
            << CallName(calls[k]);
      }
      // A scratch file of our own never remains; one left by an earlier run may, untouched.
      if (Exists(kScratchFileName)) {
        EXPECT_EQ(FileBytes(kScratchFileName), stale_scratch);
        EXPECT_FALSE(stale_scratch.empty());
      }
    }
  }
}

using InterruptTest = InTempDir;

// A signal may interrupt any call: each one, interrupted in its turn, is made again (a close
// has closed, a mapping is done without) and the operation ends as if nothing had happened.
TEST_F(InterruptTest, EveryCallInterruptedInItsTurnIsMadeAgain) {
  for (const Operation& op : ChangingOperations()) {
    SCOPED_TRACE(op.name);
    op.setup();
    ForwardingServices clean;
    op.run(*AreaFile::OpenAreaFile(clean));
    const std::vector<std::uint8_t> finished = FileBytes();
    for (std::size_t n = 1; n <= clean.Calls().size(); ++n) {
      SCOPED_TRACE(std::string("interrupting ") + CallName(clean.Calls()[n - 1]) + " at call " +
                   std::to_string(n));
      op.setup();
      FailingServices interrupting(n, EINTR);
      {
        auto file = AreaFile::OpenAreaFile(interrupting);
        ASSERT_NE(file, nullptr);
        EXPECT_NO_THROW(op.run(*file));
      }
      EXPECT_EQ(FileBytes(), finished);
      EXPECT_FALSE(Exists(kScratchFileName));
      EXPECT_FALSE(Exists("shared/TEMPTXT.DAT"));
    }
  }
}

using ExchangeFaultTest = InTempDir;

// A write of an exchange that fails (the second above all, after the first has written over
// one of the two records) leaves every area in the file once the file is opened again.
TEST_F(ExchangeFaultTest, AFailedWriteOfAnExchangeLosesNoArea) {
  const std::vector<FileAreaRecord> board =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Apple"});
  const struct {
    const char* name;
    std::function<void(AreaFile&)> run;
  } cases[] = {
      {"SwapAreas", [](AreaFile& f) { f.SwapAreas(2, 5); }},
      {"SortAreas", [](AreaFile& f) { f.SortAreas(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(board, "tail");
    ForwardingServices clean;
    c.run(*AreaFile::OpenAreaFile(clean));
    std::size_t writes = 0;
    for (std::size_t n = 1; n <= clean.Calls().size(); ++n) {
      if (clean.Calls()[n - 1] != Call::kWriteAt) continue;
      ++writes;
      SCOPED_TRACE("failing write " + std::to_string(writes));
      WriteBoard(board, "tail");
      FailingServices failing(n, ENOSPC);
      EXPECT_THROW(c.run(*AreaFile::OpenAreaFile(failing)), Failure);
      ASSERT_NE(AreaFile::OpenAreaFile(), nullptr);
      EXPECT_FALSE(Exists(RedoPathFor(kAreaFileName).c_str()));
      EXPECT_EQ(FileBytes().size(), Bytes(board).size() + 4);
      const std::vector<FileAreaRecord> found = FileRecords();
      for (const FileAreaRecord& area : board) {
        EXPECT_EQ(std::count(found.begin(), found.end(), area), 1) << area.DescriptionValue();
      }
    }
    EXPECT_GE(writes, 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, FaultTest,
                         ::testing::Values(FaultCase{ENOSPC, "Disk full"},
                                           FaultCase{EIO, "Device I/O error"},
                                           FaultCase{EACCES, "Permission denied"}),
                         [](const auto& param_info) {
                           switch (param_info.param.error) {
                             case ENOSPC:
                               return std::string("NoSpace");
                             case EIO:
                               return std::string("IoError");
                             default:
                               return std::string("PermissionRefused");
                           }
                         });

}  // namespace
}  // namespace areafile::testing
