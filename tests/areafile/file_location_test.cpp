// SPDX-License-Identifier: MIT
// Where the area file is found (through links, in another case, at a named path) and what its
// replacement keeps: a link stays a link, the name stays, and so do the mode, the owner and the
// group; a directory that cannot be flushed does not make a done replacement a failure.
#include "areafile/file_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/failure.h"
#include "areafile/replace_area_file.h"
#include "support.h"

namespace areafile::testing {
namespace {

namespace fs = std::filesystem;

using FileLocationTest = InTempDir;

template <typename Action>
std::string FailureOf(Action&& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Text();
  }
  return "";
}

std::vector<std::string> DirectoryNames(const char* directory = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FileLocationTest, ALinkIsFollowedAndTheRewriteReplacesItsTargetAndKeepsTheLink) {
  fs::create_directory("shared");
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas, "tail", "shared/BOARD.DAT");
  fs::permissions("shared/BOARD.DAT", fs::perms(0640));
  // A chain of two links, the first relative to the current directory.
  fs::create_symlink("LINK.DAT", kAreaFileName);
  fs::create_symlink("shared/BOARD.DAT", "LINK.DAT");

  auto file = AreaFile::OpenAreaFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->AreaCount(), 3);
  EXPECT_EQ(file->TrailingBytes(), 4u);
  EXPECT_EQ(fs::path(file->Path()), fs::canonical("shared/BOARD.DAT"));
  const FileAreaRecord changed = Area("Changed", 9);
  file->WriteArea(2, changed);
  file->RewriteAreaFile();

  EXPECT_EQ(fs::read_symlink(kAreaFileName), "LINK.DAT");
  EXPECT_EQ(fs::read_symlink("LINK.DAT"), "shared/BOARD.DAT");
  EXPECT_EQ(FileBytes("shared/BOARD.DAT"), Bytes({areas[0], changed, areas[2]}));
  EXPECT_EQ(fs::status("shared/BOARD.DAT").permissions(), fs::perms(0640));
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LINK.DAT", kAreaFileName, "shared"}));
  EXPECT_EQ(DirectoryNames("shared"), std::vector<std::string>{"BOARD.DAT"});
}

TEST_F(FileLocationTest, AnotherCaseIsUsedWhenItIsTheOnlyEntryOfTheName) {
  const struct {
    std::vector<const char*> names;  // the entries, each a board of its own size
    const char* used;                // the one opened, or null for the missing-file case
  } cases[] = {
      {{"vivuduz.dat"}, "vivuduz.dat"},
      {{"ViVuDuZ.dAt", "OTHER.DAT"}, "ViVuDuZ.dAt"},
      {{"vivuduz.dat", kAreaFileName}, kAreaFileName},  // the exact name wins
      {{"vivuduz.dat", "Vivuduz.Dat"}, nullptr},        // which one is meant cannot be told
      {{"vivuduz.da", "vivuduz.dat.bak"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front());
    for (const std::string& name : DirectoryNames())
      fs::remove(name);
    int areas = 1;
    for (const char* name : c.names)
      WriteBoard(NumberedAreas(areas++), "p", name);
    const std::vector<std::string> before = DirectoryNames();

    auto file = AreaFile::OpenAreaFile();
    if (c.used == nullptr) {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(DirectoryNames(), before);
      continue;
    }
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Path(), c.used);
    const auto used = std::find_if(c.names.begin(), c.names.end(),
                                   [&](const char* name) { return std::string(name) == c.used; });
    const int count = static_cast<int>(used - c.names.begin()) + 1;
    EXPECT_EQ(file->AreaCount(), count);
    file->RewriteAreaFile();
    EXPECT_EQ(DirectoryNames(), before);  // no second file beside the one used
    EXPECT_EQ(FileBytes(c.used), Bytes(NumberedAreas(count)));
  }
}

TEST_F(FileLocationTest, ANamedPathOpensThroughLinksButWithoutASearch) {
  fs::create_directory("boards");
  WriteBoard(NumberedAreas(2), std::string(100, 'x'), "boards/MAIN.DAT");
  fs::create_symlink("MAIN.DAT", "boards/LINKED.DAT");
  WriteBoard(NumberedAreas(1), {}, "boards/lower.dat");
  for (const char* path : {"boards/MAIN.DAT", "boards/LINKED.DAT"}) {
    auto file = AreaFile::OpenAreaFileAt(path);
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(file->AreaCount(), 2);
    EXPECT_EQ(file->TrailingBytes(), 100u);
  }
  for (const char* path : {"boards/LOWER.DAT", "boards", "boards/MAIN.DAT/x", "none/MAIN.DAT"}) {
    EXPECT_EQ(AreaFile::OpenAreaFileAt(path), nullptr) << path;
  }
}

TEST_F(FileLocationTest, ReplaceWritesTheSourceThroughAScratchFileBesideTheTarget) {
  fs::create_directory("boards");
  WriteBoard(NumberedAreas(5), "x", "boards/MAIN.DAT");
  fs::permissions("boards/MAIN.DAT", fs::perms(0604));
  fs::create_symlink("boards/MAIN.DAT", "LINK.DAT");
  const std::vector<FileAreaRecord> areas = Areas({"Three", "Two", "One"});
  const std::span<const FileAreaRecord> all(areas);

  ForwardingServices services;
  ReplaceAreaFile(services, "LINK.DAT", all);
  EXPECT_EQ(FileBytes("boards/MAIN.DAT"), Bytes(areas));
  EXPECT_EQ(fs::status("boards/MAIN.DAT").permissions(), fs::perms(0604));
  EXPECT_TRUE(fs::is_symlink("LINK.DAT"));
  ASSERT_FALSE(services.Writes().empty());
  // The scratch file is the process's own, never the editor's TEMPTXT.DAT.
  const std::string own = ".MAIN.DAT." + std::to_string(::getpid()) + ".";
  EXPECT_EQ(services.Writes().front().file, fs::canonical("boards").string() + "/" + own + "0");
  EXPECT_EQ(DirectoryNames("boards"), std::vector<std::string>{"MAIN.DAT"});

  // Another process's TEMPTXT.DAT and a file that took the first own name (left when an
  // earlier process of this id died) stay as they are; the next name is taken.
  WriteBoard(NumberedAreas(2), {}, "boards/TEMPTXT.DAT");
  WriteBoard(NumberedAreas(1), {}, ("boards/" + own + "0").c_str());
  ReplaceAreaFile(services, "LINK.DAT", all.first(1));
  EXPECT_EQ(FileBytes("boards/MAIN.DAT"), Bytes({areas[0]}));
  EXPECT_EQ(FileBytes("boards/TEMPTXT.DAT"), Bytes(NumberedAreas(2)));
  EXPECT_EQ(FileBytes(("boards/" + own + "0").c_str()), Bytes(NumberedAreas(1)));
  EXPECT_EQ(DirectoryNames("boards"),
            (std::vector<std::string>{own + "0", "MAIN.DAT", "TEMPTXT.DAT"}));
  fs::remove("boards/TEMPTXT.DAT");
  fs::remove("boards/" + own + "0");

  // A file that is not there yet gets what the umask leaves of 0666.
  const mode_t umask_before = ::umask(027);
  ReplaceAreaFile(SystemFileServices(), "boards/NEW.DAT", all.first(2));
  ::umask(umask_before);
  EXPECT_EQ(FileBytes("boards/NEW.DAT"), Bytes({areas[0], areas[1]}));
  EXPECT_EQ(fs::status("boards/NEW.DAT").permissions(), fs::perms(0640));

  // No file is put in the place of a directory or of a link to nothing.
  fs::create_symlink("boards/GONE.DAT", "DANGLING.DAT");
  for (const char* path : {"boards", "DANGLING.DAT"}) {
    EXPECT_EQ(FailureOf([&] { ReplaceAreaFile(SystemFileServices(), path, all); }),
              "Path/File access error")
        << path;
  }
  EXPECT_EQ(DirectoryNames("boards"), (std::vector<std::string>{"MAIN.DAT", "NEW.DAT"}));
}

// Every call of the search and of the rewrite is interrupted once and made again.
TEST_F(FileLocationTest, AnInterruptedSearchIsContinued) {
  fs::create_directory("shared");
  WriteBoard(NumberedAreas(3), "p", "shared/BOARD.DAT");
  fs::create_symlink("shared/BOARD.DAT", "vivuduz.dat");
  ChoppingServices chopping;
  auto file = AreaFile::OpenAreaFile(chopping);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->AreaCount(), 3);
  file->RewriteAreaFile();
  EXPECT_EQ(FileBytes("shared/BOARD.DAT"), Bytes(NumberedAreas(3)));
  const auto& calls = chopping.Calls();
  for (Call call : {Call::kLookUp, Call::kListDirectory, Call::kResolvePath, Call::kRename}) {
    EXPECT_GE(std::count(calls.begin(), calls.end(), call), 2) << CallName(call);
  }
}

TEST_F(FileLocationTest, TheRewriteGivesTheNewFileTheOldOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
  WriteBoard(NumberedAreas(2));
  ASSERT_EQ(::chown(kAreaFileName, 1234, 5678), 0);
  ASSERT_EQ(::chmod(kAreaFileName, 02640), 0);  // a set-id bit that the change of owner clears
  AreaFile::OpenAreaFile()->RewriteAreaFile();
  struct stat st {};
  ASSERT_EQ(::stat(kAreaFileName, &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
}

TEST_F(FileLocationTest, AnOwnerThatMayNotBeGivenLeavesTheNewFileAsItComes) {
  // Refused once: the group alone is kept; refused twice: neither, and still no failure.
  for (std::size_t refusals : {1u, 2u}) {
    WriteBoard(NumberedAreas(2), "p");
    RefusingServices services(Call::kChangeOwner, EPERM, refusals);
    AreaFile::OpenAreaFile(services)->RewriteAreaFile();
    EXPECT_EQ(FileBytes(), Bytes(NumberedAreas(2)));
    const auto& calls = services.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::kChangeOwner), 2);
  }
}

TEST_F(FileLocationTest, ADirectoryFlushTheFileSystemDoesNotSupportIsNoFailure) {
  const struct {
    int error;
    const char* text;
  } cases[] = {{EINVAL, ""}, {ENOTSUP, ""}, {EIO, "Device I/O error"}};
  for (const auto& c : cases) {
    WriteBoard(NumberedAreas(3), "partial");
    RefusingServices services(Call::kSyncDirectory, c.error);
    auto file = AreaFile::OpenAreaFile(services);
    EXPECT_EQ(FailureOf([&] { file->RewriteAreaFile(); }), c.text) << c.error;
    // Either way the new file is in place.
    EXPECT_EQ(FileBytes(), Bytes(NumberedAreas(3))) << c.error;
    EXPECT_FALSE(Exists(kScratchFileName));
  }
}

}  // namespace
}  // namespace areafile::testing
