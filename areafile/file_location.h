// SPDX-License-Identifier: MIT
// Where an area file is: which path to open for a name in a directory, following a link to the
// file it names, and the names beside that file.
#pragma once

#include <string>

#include "areafile/file_services.h"

namespace areafile {

// The area file's name, and the scratch file beside it through which the rewrite goes.
inline constexpr char kAreaFileName[] = "VIVUDUZ.DAT";
inline constexpr char kScratchFileName[] = "TEMPTXT.DAT";

// The path to open for VIVUDUZ.DAT in the current directory: that entry, or, when there is no
// entry of that name, the one entry that matches it without regard to case (a board copied
// from DOS media often holds "vivuduz.dat"). Empty when the file is missing: no such entry,
// several entries in other cases, or an entry that is no regular file and no link to one (a
// dangling link is missing too).
std::string LocateAreaFile(FileServices& services);

// The path to open for a path named by the operator: the path itself for a regular file, the
// file it names for a link; `info` receives what that file is. Empty when the file is missing
// or is no regular file.
std::string ResolveAreaFile(FileServices& services, const std::string& path, FileInfo& info);

// The directory that holds `path` ("." for a bare name).
std::string DirectoryOf(const std::string& path);
// The name of the file at `path`, the file's own name ("VIVUDUZ.DAT" of "board/VIVUDUZ.DAT").
std::string FileNameOf(const std::string& path);
// `name` in the directory that holds `path` (the bare name for a bare path).
std::string BesidePath(const std::string& path, const char* name);

}  // namespace areafile
