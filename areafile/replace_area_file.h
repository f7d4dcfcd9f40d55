// SPDX-License-Identifier: MIT
// The safe replacement of a whole area file: the new records go to a scratch file beside the
// old one, which is flushed, given the old file's mode, owner and group, and then renamed over
// it, so that the file holds the old or the new contents at every moment.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "areafile/file_services.h"
#include "areafile/record.h"

namespace areafile {

// Fills `record` with record n (1 ... count) of the new file.
using RecordSource = std::function<void(std::int16_t n, FileAreaRecord& record)>;

// The scratch file that a replacement writes beside its target.
enum class ScratchName {
  // TEMPTXT.DAT, the editor's: a file of that name left by an earlier run is replaced, a link
  // without following it; a directory of that name is left alone and reported, the failure
  // naming the scratch file (Failure::File).
  kFixed,
  // A name of the process's own, made exclusively, so that two replacements in one directory
  // (of two area files, by two processes) never write into one scratch file.
  kUnique,
};

// Replaces the file at `path` with `records`, written to a scratch file of its own in the same
// directory (ScratchName::kUnique) in one piece rather than record by record, for a caller that
// holds the new areas in memory anyway. A link at `path` is followed: the file it
// names is replaced and the link stays a link. The new file keeps the old one's mode, and its
// owner and group where the process may give them; when there is no file at `path` yet, it is
// made with the mode the process's umask leaves of 0666. Throws Failure; on a failure the old
// file is as it was and no scratch file of ours remains.
void ReplaceAreaFile(FileServices& services, const std::string& path,
                     std::span<const FileAreaRecord> records);

// Makes, and removes again, the scratch file that ReplaceAreaFile would write for `path`, so
// that a check before the replacement finds a directory that no file can be made in. Throws
// Failure; writes no data.
void ProbeReplacement(FileServices& services, const std::string& path);

// The same for a `target` that is already known to be the regular file described by `old`
// (null: there is no file yet), filling records through `buffer`, through the scratch file
// `name` says.
void ReplaceFileAt(FileServices& services, const std::string& target, const FileInfo* old,
                   std::int16_t count, const RecordSource& source, FileAreaRecord& buffer,
                   ScratchName name = ScratchName::kFixed);

}  // namespace areafile
