// SPDX-License-Identifier: MIT
#include "areafile/side_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "areafile/failure.h"
#include "areafile/file_calls.h"

namespace areafile {
namespace {

// The account of a user, or false when the system knows none of that id.
bool Account(uid_t user, std::string& name, gid_t& group) {
  // The strings of `entry` lie in this buffer, so the name has to be copied out before the
  // function returns.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user id without an entry is no error to getpwuid_r: it returns 0 and leaves `found` null, so
  // both are tested.
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return false;
  name = found->pw_name;
  group = found->pw_gid;
  return true;
}

// Compares the primary group first, then the full group list; a user without an account counts as
// a member of no group.
bool InGroup(uid_t user, gid_t group) {
  std::string name;
  gid_t primary = 0;
  if (!Account(user, name, primary)) return false;
  if (primary == group) return true;
  // Goes in as the room in `groups` and comes back as the number of groups: a user in 70 fails the
  // first call, and the second has room for 70.
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // Asked again with room for every group when the first answer says there are more.
  if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) return false;
  }
  // Cuts off the unused elements, whose zeros would otherwise pass for membership of group 0.
  groups.resize(static_cast<std::size_t>(count));
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::string UserName(uid_t user) {
  std::string name;
  gid_t group = 0;
  if (Account(user, name, group)) return name;
  return "user " + std::to_string(user);
}

std::string KindOf(mode_t type) {
  switch (type) {
    case S_IFLNK:
      return "a symbolic link";
    case S_IFIFO:
      return "a named pipe";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFSOCK:
      return "a socket";
    case S_IFDIR:
      return "a directory";
    default:
      return "no regular file";
  }
}

// `what` continues the sentence begun by the path, as in "X is a named pipe, not a file this
// program made: it was left alone ...".
[[noreturn]] void Refuse(const std::string& path, const std::string& what,
                         const std::string& board_name, const std::string& to_do) {
  throw Failure::WithText(path + " " + what + ": it was left alone and " + board_name +
                          " is unchanged; " + to_do);
}

}  // namespace

bool MayWriteBoard(uid_t owner, const FileInfo& board) {
  // The tests that need no account lookup come first. With mode 0644 a stranger is turned down
  // without one; with 0664 the group list decides.
  if (owner == 0 || owner == board.owner || (board.mode & S_IWOTH) != 0) return true;
  return (board.mode & S_IWGRP) != 0 && InGroup(owner, board.group);
}

void CheckSideFile(const std::string& path, const FileInfo& side, const std::string& board_name,
                   const FileInfo& board) {
  const std::string remove = "remove it, then run the program again";
  if (!side.regular) {
    Refuse(path, "is " + KindOf(side.type) + ", not a file this program made", board_name, remove);
  }
  // A second link means that the same file also stands under another name.
  if (side.links != 1) {
    Refuse(path,
           "has " + std::to_string(side.links) + " links, not the one of a file this program made",
           board_name, remove);
  }
  CheckSideFileOwner(path, side, board_name, board);
}

void CheckSideFileOwner(const std::string& path, const FileInfo& side,
                        const std::string& board_name, const FileInfo& board) {
  if (!MayWriteBoard(side.owner, board)) {
    Refuse(path, "belongs to " + UserName(side.owner) + ", who may not write " + board_name,
           board_name, "have it removed, then run the program again");
  }
}

Failure SideFileNotRemoved(const std::string& path, uid_t owner, const std::string& what_was_done,
                           int error) {
  return Failure::WithText(path + " " + what_was_done + ", but it could not be removed (" +
                           Failure::FromErrno(error).Text() + "): have its owner, " +
                           UserName(owner) + ", or root remove it, then run the program again");
}

int OpenSideFile(FileServices& services, const std::string& path, int flags,
                 const std::string& board_name, const FileInfo& board, int& fd) {
  const int rc =
      OpenRetryingInterrupted(services, path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK, 0, fd);
  // If the link is gone by the time of the lookup, or a file that passes the check has taken its
  // place, the ELOOP is returned below.
  if (rc == ELOOP) {
    // The name is a link, which O_NOFOLLOW does not open: say so from the link itself.
    FileInfo link;
    if (RetryingInterrupted([&] { return services.LookUp(path.c_str(), link); }) == 0)
      CheckSideFile(path, link, board_name, board);
  }
  if (rc != 0) return rc;
  FileInfo side;
  // Asks about the open descriptor, not the path, so the file checked is the one opened even if
  // the name has since been given to another.
  const int stat_rc = RetryingInterrupted([&] { return services.Stat(fd, side); });
  try {
    // Checked inside the try, so that a failed Stat closes the descriptor too.
    Check(stat_rc);
    CheckSideFile(path, side, board_name, board);
  } catch (...) {
    CloseFile(services, fd);
    // The caller's variable must not keep the number of a closed descriptor, which a later open
    // may reuse.
    fd = -1;
    throw;
  }
  return 0;
}

}  // namespace areafile
