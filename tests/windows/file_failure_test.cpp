// SPDX-License-Identifier: MIT
// A failure of the area file ends the program with a report naming the module that owns the
// file operation, whichever window's procedure asked for it: the opening, the reads and writes
// of areas and the rewrite are LISTAREA's, the sort and the swap ALL's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/windows/faulty_disk.h"
#include "tests/windows/session.h"

namespace windows::testing {
namespace {

class FileFailure : public ProgramTest {
 protected:
  // A member, so that it outlives a program that a failed check leaves running.
  FaultyDisk disk_;
};

TEST_F(FileFailure, IsReportedInTheModuleThatOwnsTheFileOperation) {
  forms::testing::Driver* p = nullptr;
  const struct {
    const char* name;
    // From the About window to the step before the failing one; the fault; the failing step.
    std::function<void()> before;
    std::atomic<int> FaultyDisk::*fault;
    int error;
    std::function<void()> step;
    const char* line;
  } cases[] = {
      {"opening the file", [] {}, &FaultyDisk::look_up_error, EIO, [&] { p->Key("Enter"); },
       "Device I/O error in line 0 of module LISTAREA"},
      {"Edit reading the area", [&] { p->Key("Enter"); }, &FaultyDisk::read_error, EIO,
       [&] { p->Key("A-e"); }, "Device I/O error in line 0 of module LISTAREA"},
      {"Next in the editor reading the area", [&] { p->Key("Enter").Key("A-e"); },
       &FaultyDisk::read_error, EIO, [&] { p->Key("A-n"); },
       "Device I/O error in line 0 of module LISTAREA"},
      {"the editor's Exit reading the list again", [&] { p->Key("Enter").Key("A-e"); },
       &FaultyDisk::read_error, EIO, [&] { p->Key("A-x"); },
       "Device I/O error in line 0 of module LISTAREA"},
      {"Alpha", [&] { p->Key("Enter"); }, &FaultyDisk::write_error, ENOSPC, [&] { p->Key("A-a"); },
       "Disk full in line 0 of module ALL     "},
      {"Swap",
       [&] {
         p->Key("Enter");
         SelectLine(1);
         p->Key("A-s");
         SelectLine(2);
         p->Key("A-s");
       },
       &FaultyDisk::write_error, ENOSPC, [&] { p->Key("Enter"); },
       "Disk full in line 0 of module ALL     "},
      {"Add Area", [&] { p->Key("Enter").Key("A-d"); }, &FaultyDisk::write_error, ENOSPC,
       [&] { p->Key("Enter"); }, "Disk full in line 0 of module LISTAREA"},
      {"Remove", [&] { p->Key("Enter").Key("A-r"); }, &FaultyDisk::write_error, ENOSPC,
       [&] { p->Key("Enter"); }, "Disk full in line 0 of module LISTAREA"},
      {"Exit rewriting the file", [&] { p->Key("Enter"); }, &FaultyDisk::write_error, ENOSPC,
       [&] { p->Key("A-x"); }, "Disk full in line 0 of module LISTAREA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Out of order, so that Alpha has an exchange to write.
    WriteBoard({{.description = "Zeta"}, {.description = "Alpha"}});
    const Bytes before = Board();
    disk_.Heal();
    p = &StartWith(disk_);
    c.before();
    ASSERT_FALSE(p->Finished());
    disk_.*c.fault = c.error;
    c.step();
    ASSERT_TRUE(p->Finished());
    EXPECT_EQ(p->ExitStatus(), 255);
    EXPECT_THAT(FailureLine(), ::testing::StartsWith(std::string(c.line) + " at address "));
    EXPECT_EQ(Board(), before);
  }
}

// A directory where the rewrite makes its scratch file stays, and the report names it as the
// cause of the failure rather than leaving the operator to look at the area file.
TEST_F(FileFailure, ADirectoryInTheScratchFilesPlaceIsNamedInTheReport) {
  WriteBoard({{.description = "Zeta"}, {.description = "Alpha"}});
  const Bytes before = Board();
  std::filesystem::create_directory("TEMPTXT.DAT");
  auto& p = StartWith(disk_);
  p.Key("Enter").Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 255);
  EXPECT_THAT(FailureLine(),
              ::testing::StartsWith(
                  "TEMPTXT.DAT: File already exists in line 0 of module LISTAREA at address "));
  EXPECT_TRUE(std::filesystem::is_directory("TEMPTXT.DAT"));
  EXPECT_EQ(Board(), before);
}

}  // namespace
}  // namespace windows::testing
