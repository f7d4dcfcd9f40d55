// SPDX-License-Identifier: MIT
// Side files that another user put beside the board: a redo record of a valid check sum, a
// named pipe, a link or a device under its name, a TEMPTXT.DAT of theirs. None of them changes
// the board or makes a program wait; each is named with what is wrong with it. One left by a
// user who may write the board (a fellow operator in its group) is still carried out.
#include "areafile/side_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/exchange_redo.h"
#include "areafile/failure.h"
#include "support.h"

namespace areafile::testing {
namespace {

namespace fs = std::filesystem;

using SideFileTest = InTempDir;

const std::string kRedo = RedoPathFor(kAreaFileName);

// Services that report other owners, groups and modes for some files, as if other users had
// made them: `claim` edits what a look-up or a stat of a file of that name says.
class ClaimingServices : public ForwardingServices {
 public:
  explicit ClaimingServices(std::function<void(const std::string& name, FileInfo& info)> claim)
      : claim_(std::move(claim)) {}
  int LookUp(const char* path, FileInfo& info) override {
    const int rc = ForwardingServices::LookUp(path, info);
    if (rc == 0) claim_(path, info);
    return rc;
  }
  int Open(const char* path, int flags, mode_t mode, int& fd) override {
    const int rc = ForwardingServices::Open(path, flags, mode, fd);
    if (rc == 0) names_[fd] = path;
    return rc;
  }
  int Stat(int fd, FileInfo& info) override {
    const int rc = ForwardingServices::Stat(fd, info);
    if (rc == 0 && names_.count(fd) != 0) claim_(names_[fd], info);
    return rc;
  }
  int Close(int fd) override {
    names_.erase(fd);
    return ForwardingServices::Close(fd);
  }

 private:
  std::function<void(const std::string&, FileInfo&)> claim_;
  std::map<int, std::string> names_;
};

// The redo record of exchanging areas 2 and 5, as a killed process leaves it.
void LeaveRedo(const std::vector<FileAreaRecord>& areas) {
  ExchangeRedo redo(SystemFileServices(), kAreaFileName, 0644);
  redo.Record(2, 5, areas[1], areas[4]);
}

// A user of this system other than the one running the tests, with the group they are in.
struct OtherUser {
  uid_t uid = 0;
  gid_t group = 0;
  std::string name;
};
OtherUser FindOtherUser() {
  for (const char* name : {"daemon", "bin", "nobody"}) {
    if (const passwd* found = ::getpwnam(name); found != nullptr && found->pw_uid != ::getuid())
      return {found->pw_uid, found->pw_gid, found->pw_name};
  }
  return {};
}

std::string OpeningFailure(FileServices& services, BoardAccess access) {
  try {
    AreaFile::OpenAreaFileAt(kAreaFileName, services, access);
  } catch (const Failure& failure) {
    return failure.Text();
  }
  return "";
}

// As ClaimingServices, in a directory whose sticky bit keeps the redo record its owner's: this
// process may not remove it.
class StickyDirectoryServices : public ClaimingServices {
 public:
  using ClaimingServices::ClaimingServices;
  int Remove(const char* path) override {
    if (path == kRedo) return EPERM;
    return ClaimingServices::Remove(path);
  }
};

// A fellow operator's redo record that this user may not remove: the exchange it records is
// carried out, and the opening fails with one line that names the record, says what became of
// it and who is to remove it. Every later opening says the same and writes nothing to the
// board, so carrying the record out again changes nothing.
TEST_F(SideFileTest, ARedoRecordThatCannotBeRemovedIsNamedWithWhoIsToRemoveIt) {
  const OtherUser other = FindOtherUser();
  ASSERT_NE(other.uid, 0u) << "no second user on this system";
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  std::vector<FileAreaRecord> exchanged = areas;
  std::swap(exchanged[1], exchanged[4]);
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::vector<FileAreaRecord> board;  // after the opening
    const char* what;
  } cases[] = {
      {"an exchange to complete", [] {}, exchanged,
       "records an exchange of VIVUDUZ.DAT that was completed"},
      {"a torn record", [] { fs::resize_file(kRedo, 300); }, areas,
       "holds no exchange left to complete in VIVUDUZ.DAT"},
  };
  const auto claim = [&](const std::string& name, FileInfo& info) {
    if (name == kRedo) info.owner = other.uid;
    if (name == kAreaFileName) info.mode = 0666;
  };
  for (const auto& c : cases) {
    for (const BoardAccess access : {BoardAccess::kWriter, BoardAccess::kReader}) {
      SCOPED_TRACE(std::string(c.name) +
                   (access == BoardAccess::kWriter ? ", writer" : ", reader"));
      WriteBoard(areas);
      LeaveRedo(areas);
      c.spoil();
      const std::string expected = kRedo + " " + c.what +
                                   ", but it could not be removed (Permission denied): have its "
                                   "owner, " +
                                   other.name + ", or root remove it, then run the program again";
      StickyDirectoryServices first(claim);
      EXPECT_EQ(OpeningFailure(first, access), expected);
      EXPECT_EQ(FileRecords(), c.board);
      EXPECT_TRUE(Exists(kRedo.c_str()));
      StickyDirectoryServices again(claim);
      EXPECT_EQ(OpeningFailure(again, access), expected);
      EXPECT_EQ(FileRecords(), c.board);
      EXPECT_TRUE(again.Writes().empty());
    }
  }
}

// A redo record with a valid check sum, made by someone else: carried out only when its owner
// could have written the board anyway; otherwise neither a writer nor a reader touches the
// board, and both say whose file it is.
TEST_F(SideFileTest, ARedoRecordIsCarriedOutOnlyForAUserWhoMayWriteTheBoard) {
  const OtherUser other = FindOtherUser();
  ASSERT_NE(other.uid, 0u) << "no second user on this system";
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  std::vector<FileAreaRecord> exchanged = areas;
  std::swap(exchanged[1], exchanged[4]);
  const struct {
    const char* name;
    mode_t board_mode;
    gid_t board_group;
    bool carried_out;
  } cases[] = {
      {"the board writable by its owner alone", 0644, other.group + 1, false},
      {"the board writable by another group", 0664, other.group + 1, false},
      {"the board writable by the other user's group", 0664, other.group, true},
      {"the board writable by everyone", 0666, other.group + 1, true},
  };
  for (const auto& c : cases) {
    for (const BoardAccess access : {BoardAccess::kWriter, BoardAccess::kReader}) {
      SCOPED_TRACE(std::string(c.name) +
                   (access == BoardAccess::kWriter ? ", writer" : ", reader"));
      WriteBoard(areas);
      LeaveRedo(areas);
      ClaimingServices services([&](const std::string& name, FileInfo& info) {
        if (name == kRedo) info.owner = other.uid;
        if (name == kAreaFileName) {
          info.mode = c.board_mode;
          info.group = c.board_group;
        }
      });
      const std::string failure = OpeningFailure(services, access);
      if (c.carried_out) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(FileRecords(), exchanged);
        EXPECT_FALSE(Exists(kRedo.c_str()));
      } else {
        EXPECT_EQ(failure, kRedo + " belongs to " + other.name +
                               ", who may not write VIVUDUZ.DAT: it was left alone and "
                               "VIVUDUZ.DAT is unchanged; have it removed, then run the "
                               "program again");
        EXPECT_EQ(FileRecords(), areas);
        EXPECT_TRUE(Exists(kRedo.c_str()));
      }
    }
  }
}

// Anything but a regular file of one link under the redo record's name is named for what it
// is, at once: a named pipe never makes the opening wait.
TEST_F(SideFileTest, ARedoNameThatIsNoFileOfOursIsReportedWithoutWaiting) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* what;
  } cases[] = {
      {"a named pipe", [] { ASSERT_EQ(::mkfifo(kRedo.c_str(), 0666), 0); }, "is a named pipe"},
      {"a link to a redo record",
       [&] {
         LeaveRedo(areas);
         fs::rename(kRedo, "ELSEWHERE");
         fs::create_symlink("ELSEWHERE", kRedo);
       },
       "is a symbolic link"},
      {"a second link of a redo record",
       [&] {
         LeaveRedo(areas);
         fs::create_hard_link(kRedo, "ELSEWHERE");
       },
       "has 2 links"},
      {"a directory", [] { fs::create_directory(kRedo); }, "is a directory"},
  };
  for (const auto& c : cases) {
    for (const BoardAccess access : {BoardAccess::kWriter, BoardAccess::kReader}) {
      SCOPED_TRACE(c.name);
      WriteBoard(areas);
      fs::remove_all(kRedo);
      fs::remove("ELSEWHERE");
      c.plant();
      ForwardingServices services;
      const std::string failure = OpeningFailure(services, access);
      EXPECT_EQ(failure.rfind(kRedo + " " + c.what + ", ", 0), 0u) << failure;
      EXPECT_NE(failure.find("it was left alone and VIVUDUZ.DAT is unchanged; remove it"),
                std::string::npos)
          << failure;
      EXPECT_EQ(FileRecords(), areas);
      EXPECT_TRUE(fs::exists(fs::symlink_status(kRedo)));
    }
  }
}

// A TEMPTXT.DAT of another user is not removed for the rewrite: the rewrite is refused and
// names it, and the board stays as it was. One of the board's own operators is replaced.
TEST_F(SideFileTest, TheRewriteRemovesOnlyAStaleScratchFileOfAUserWhoMayWriteTheBoard) {
  const OtherUser other = FindOtherUser();
  ASSERT_NE(other.uid, 0u) << "no second user on this system";
  for (const bool fellow : {false, true}) {
    SCOPED_TRACE(fellow ? "a fellow operator's" : "a stranger's");
    WriteBoard(NumberedAreas(4), "tail");
    WriteBoard(NumberedAreas(6), {}, kScratchFileName);
    ClaimingServices services([&](const std::string& name, FileInfo& info) {
      if (name == kScratchFileName) info.owner = other.uid;
      if (name == kAreaFileName) {
        info.mode = 0664;
        info.group = fellow ? other.group : other.group + 1;
      }
    });
    auto file = AreaFile::OpenAreaFile(services);
    ASSERT_NE(file, nullptr);
    std::string failure;
    try {
      file->RewriteAreaFile();
    } catch (const Failure& refused) {
      failure = refused.Text();
    }
    if (fellow) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(FileRecords(), NumberedAreas(4));
    } else {
      EXPECT_EQ(failure, std::string(kScratchFileName) + " belongs to " + other.name +
                             ", who may not write VIVUDUZ.DAT: it was left alone and "
                             "VIVUDUZ.DAT is unchanged; have it removed, then run the "
                             "program again");
      EXPECT_EQ(FileBytes(kScratchFileName), Bytes(NumberedAreas(6)));
      std::vector<std::uint8_t> board = Bytes(NumberedAreas(4));
      board.insert(board.end(), {'t', 'a', 'i', 'l'});
      EXPECT_EQ(FileBytes(), board);
    }
  }
}

}  // namespace
}  // namespace areafile::testing
