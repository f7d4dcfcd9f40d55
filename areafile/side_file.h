// SPDX-License-Identifier: MIT
// The side files beside a board (the redo record, TEMPTXT.DAT, an import's scratch file) as
// this program trusts them: in a directory that other users may write, anyone can put a file of
// such a name there, and a program that carried it out or waited on it would change the board
// for them or hang. A side file is trusted only when it is what a program of the board's
// operators made: a regular file with one link, never reached through a link, whose owner could
// have written the board itself.
#pragma once

#include <sys/types.h>

#include <string>

#include "areafile/failure.h"
#include "areafile/file_services.h"

namespace areafile {

// Whether the user `owner` may write the board described by `board`: its owner, root, or,
// where the board's mode lets its group or everyone write, a member of that group or anyone.
bool MayWriteBoard(uid_t owner, const FileInfo& board);

// A side file that is not trusted is a Failure of its own text (one line naming the file, what
// is wrong with it and what to do); the board is unchanged and the side file left where it is.

// Throws that Failure when the side file at `path`, described by `side`, is not a regular
// file with one link whose owner may write the board described by `board` (`board_name` names
// it in the text).
void CheckSideFile(const std::string& path, const FileInfo& side, const std::string& board_name,
                   const FileInfo& board);

// The same for the owner alone, for a stale side file that is removed, never opened: what it
// is and its links do not matter then, but another user's file is not this program's to remove.
void CheckSideFileOwner(const std::string& path, const FileInfo& side,
                        const std::string& board_name, const FileInfo& board);

// The Failure for the side file at `path`, owned by `owner`, that this program used and could
// not remove (`error`: another user's file in a directory whose sticky bit keeps it theirs):
// one line that names the file and `what_was_done` with it, gives the system's reason and
// says that its owner or root is to remove it.
Failure SideFileNotRemoved(const std::string& path, uid_t owner, const std::string& what_was_done,
                           int error);

// Opens the side file at `path` for `flags` without following a link and without blocking (a
// named pipe or a device of that name answers at once), and checks what it opened as
// CheckSideFile does. Returns ENOENT when there is none; another error of the opening as it
// is; throws Failure.
int OpenSideFile(FileServices& services, const std::string& path, int flags,
                 const std::string& board_name, const FileInfo& board, int& fd);

}  // namespace areafile
