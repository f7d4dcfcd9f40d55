// SPDX-License-Identifier: MIT
// A failure at any step of the import's rewrite leaves the old file whole, or, once the new one
// has taken its name, the new one whole; the scratch file never stays behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <set>

#include "tests/areatool/support.h"

namespace areatool::testing {
namespace {

using areafile::testing::Call;
using areafile::testing::FailingServices;
using areafile::testing::FileBytes;
using areafile::testing::InTempDir;

using ImportRewrite = InTempDir;

TEST_F(ImportRewrite, AFailureAtAnyCallLeavesTheOldFileOrTheWholeNewOne) {
  const auto old_areas = areafile::testing::Areas({"Old one", "Old two", "Old three"});
  const auto new_areas = areafile::testing::Areas({"New"});
  areafile::testing::WriteBoard(new_areas);
  const std::vector<std::uint8_t> new_bytes = FileBytes();
  WriteText("areas.csv", RunAreatool({"export"}).out);
  areafile::testing::WriteBoard(old_areas);
  const std::vector<std::uint8_t> old_bytes = FileBytes();
  ASSERT_NE(old_bytes, new_bytes);

  bool ran_clean = false;
  std::set<Call> reported;
  for (std::size_t fail_at = 1; !ran_clean && fail_at < 40; ++fail_at) {
    SCOPED_TRACE(fail_at);
    areafile::testing::WriteBoard(old_areas);
    FailingServices services(fail_at, ENOSPC);
    const ToolRun run = RunAreatool({"import", "areas.csv"}, "", services);
    if (!services.Failed()) {
      ran_clean = true;
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(FileBytes(), new_bytes);
      continue;
    }
    const char* call = areafile::testing::CallName(services.FailedCall());
    if (run.status == 0) {
      // A failure that costs nothing: the close of the file opened only to see that it is
      // there, or the look at its size and the mapping that the read of its areas goes
      // without, reading them from the file instead.
      const Call failed = services.FailedCall();
      EXPECT_TRUE(failed == Call::kClose || failed == Call::kStat || failed == Call::kMap) << call;
      EXPECT_EQ(FileBytes(), new_bytes) << call;
    } else {
      EXPECT_EQ(run.status, 3) << call;
      reported.insert(services.FailedCall());
      EXPECT_NE(run.err.find("Disk full"), std::string::npos) << call << ": " << run.err;
      // Only the flush of the directory comes after the rename.
      const bool renamed = services.FailedCall() == Call::kSyncDirectory;
      EXPECT_EQ(FileBytes(), renamed ? new_bytes : old_bytes) << call;
    }
    EXPECT_FALSE(ScratchLeft());
  }
  EXPECT_TRUE(ran_clean);
  for (const Call call : {Call::kOpen, Call::kWriteAt, Call::kSync, Call::kRename})
    EXPECT_TRUE(reported.count(call) > 0) << areafile::testing::CallName(call);
}

// Refuses to open any file for writing, as the system does for a file the user may only read.
class ReadOnlyFiles : public areafile::testing::ForwardingServices {
 public:
  int Open(const char* path, int flags, mode_t mode, int& fd) override {
    if ((flags & O_ACCMODE) != O_RDONLY) return EACCES;
    return ForwardingServices::Open(path, flags, mode, fd);
  }
};

// Refuses to make a file, as the system does in a directory the user may only read: the area
// file may be written, but no scratch file can be made beside it.
class ReadOnlyDirectory : public areafile::testing::ForwardingServices {
 public:
  int Open(const char* path, int flags, mode_t mode, int& fd) override {
    if ((flags & O_CREAT) != 0) return EACCES;
    return ForwardingServices::Open(path, flags, mode, fd);
  }
};

// Neither a file that may not be written nor one in a directory that may not be written is
// replaced, and a dry run says so as the import would, rather than what it would replace.
TEST_F(ImportRewrite, AFileThatMayNotBeWrittenIsNotReplaced) {
  areafile::testing::WriteBoard(areafile::testing::Areas({"Old"}));
  const std::vector<std::uint8_t> old_bytes = FileBytes();
  const std::string exported = RunAreatool({"export"}).out;
  ReadOnlyFiles read_only_file;
  ReadOnlyDirectory read_only_directory;
  for (areafile::FileServices* services :
       std::initializer_list<areafile::FileServices*>{&read_only_file, &read_only_directory}) {
    SCOPED_TRACE(services == &read_only_file ? "file" : "directory");
    WriteText("areas.csv", exported + exported.substr(exported.find('\n') + 1));
    for (const char* option : {"--dry-run", "--force"}) {
      const ToolRun run = RunAreatool({"import", option, "areas.csv"}, "", *services);
      EXPECT_EQ(run.status, 3) << option;
      if (services == &read_only_file) {
        EXPECT_EQ(run.err, "areatool: VIVUDUZ.DAT: Permission denied\n") << option;
      } else {
        // The scratch file by its name, of this process's id and a count.
        EXPECT_EQ(run.err, "areatool: VIVUDUZ.DAT: the scratch file .VIVUDUZ.DAT." +
                               std::to_string(::getpid()) +
                               ".0 beside it cannot be made: Permission denied\n")
            << option;
      }
      EXPECT_EQ(FileBytes(), old_bytes);
      EXPECT_FALSE(ScratchLeft());
    }
    // The same areas need no write.
    WriteText("areas.csv", exported);
    const ToolRun same = RunAreatool({"import", "areas.csv"}, "", *services);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.err, "VIVUDUZ.DAT: unchanged\n");
    // Reading it is allowed.
    EXPECT_EQ(RunAreatool({"list", "--count"}, "", *services).out, "1\n");
  }
}

}  // namespace
}  // namespace areatool::testing
