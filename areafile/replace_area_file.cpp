// SPDX-License-Identifier: MIT
#include "areafile/replace_area_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "areafile/area_file.h"
#include "areafile/failure.h"
#include "areafile/file_calls.h"
#include "areafile/file_location.h"
#include "areafile/side_file.h"
#include "signals/signals.h"

namespace areafile {
namespace {

// Removes a scratch file left by an earlier run of the board's operators, or anything else of
// that name but a directory: a link itself (never the file it names), a pipe. A directory
// stays, and the exclusive create after this reports it; another user's file, that user
// could not have made for the board (`board`), is left alone and reported.
void RemoveStaleScratch(FileServices& services, const std::string& scratch,
                        const std::string& target, const FileInfo* board) {
  FileInfo info;
  int rc = RetryingInterrupted([&] { return services.LookUp(scratch.c_str(), info); });
  if (rc == ENOENT) return;
  Check(rc);
  if (info.directory) return;
  if (board != nullptr) {
    CheckSideFileOwner(scratch, info, FileNameOf(target), *board);
  }
  rc = RetryingInterrupted([&] { return services.Remove(scratch.c_str()); });
  if (rc != ENOENT) Check(rc);
}

// Errors of a call that the process may not make or the file system does not support, as
// opposed to a fault of the disk.
bool Unsupported(int rc) {
  return rc == EPERM || rc == EINVAL || rc == ENOTSUP;  // EOPNOTSUPP is the same number
}

// Gives the new file the owner and group of the old one. Only a privileged process may give a
// file away; any other keeps at least the group when it belongs to it, and otherwise the new
// file keeps the owner and group it was made with.
void KeepOwner(FileServices& services, int fd, const FileInfo& old) {
  int rc = RetryingInterrupted([&] { return services.ChangeOwner(fd, old.owner, old.group); });
  if (rc == 0) return;
  if (!Unsupported(rc)) Check(rc);
  rc = RetryingInterrupted(
      [&] { return services.ChangeOwner(fd, static_cast<uid_t>(-1), old.group); });
  if (rc != 0 && !Unsupported(rc)) Check(rc);
}

// Writes the new records into the open scratch file.
using RecordWriter = std::function<void(int fd)>;

void WriteScratch(FileServices& services, int fd, const FileInfo* old,
                  const RecordWriter& write_records) {
  write_records(fd);
  if (old != nullptr) {
    // The owner first: giving a file away may clear its set-id bits, which the mode then restores.
    KeepOwner(services, fd, *old);
    Check(RetryingInterrupted([&] { return services.ChangeMode(fd, old->mode); }));
  }
  Check(RetryingInterrupted([&] { return services.Sync(fd); }));
}

// Creates the scratch file beside `target`: TEMPTXT.DAT, after removing a stale one, or a name
// of this process's own that no other file has (the process id and a count; a name that is
// taken, by a file left when an earlier process of the same id died, is passed over).
int CreateScratch(FileServices& services, const std::string& target, const FileInfo* old,
                  ScratchName name, mode_t mode, std::string& scratch_path) {
  // Made here, exclusively: no file another user planted under the name is ever opened.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK;
  int fd = -1;
  if (name == ScratchName::kFixed) {
    scratch_path = BesidePath(target, kScratchFileName);
    RemoveStaleScratch(services, scratch_path, target, old);
    const int rc = OpenRetryingInterrupted(services, scratch_path.c_str(), kFlags, mode, fd);
    // The report names the scratch file: the trouble is not the area file's.
    if (rc != 0) throw Failure::FromErrno(rc).ConcerningFile(scratch_path);
    return fd;
  }
  // Built by appending: GCC 12 warns falsely (-Wrestrict) of a literal put before a string.
  std::string own(1, '.');
  own += FileNameOf(target);
  own += '.';
  own += std::to_string(::getpid());
  own += '.';
  for (int attempt = 0;; ++attempt) {
    scratch_path = BesidePath(target, (own + std::to_string(attempt)).c_str());
    const int rc = OpenRetryingInterrupted(services, scratch_path.c_str(), kFlags, mode, fd);
    if (rc != EEXIST || attempt == 99) {
      if (rc != 0) throw Failure::FromErrno(rc).ConcerningFile(scratch_path);
      return fd;
    }
  }
}

// The replacement itself, the records written by `write_records`.
void ReplaceThroughScratch(FileServices& services, const std::string& target, const FileInfo* old,
                           ScratchName name, const RecordWriter& write_records) {
  const signals::Hold hold;
  std::string scratch_path;
  int scratch =
      CreateScratch(services, target, old, name, old != nullptr ? 0600 : 0666, scratch_path);
  try {
    WriteScratch(services, scratch, old, write_records);
    const int fd = scratch;
    scratch = -1;
    Check(CloseFile(services, fd));
    // The one step that replaces the file: it holds the old areas or the new ones.
    Check(
        RetryingInterrupted([&] { return services.Rename(scratch_path.c_str(), target.c_str()); }));
  } catch (...) {
    if (scratch >= 0) services.Close(scratch);
    services.Remove(scratch_path.c_str());
    throw;
  }
  // The new file is in place; a file system that cannot flush a directory has nothing more to
  // do for it, but a disk that fails to is reported.
  const std::string directory = DirectoryOf(target);
  const int rc = RetryingInterrupted([&] { return services.SyncDirectory(directory.c_str()); });
  if (rc != EINVAL && rc != ENOTSUP) Check(rc);
}

// The regular file that a replacement of `path` replaces, a link followed, described in
// `info`; none when there is no file at `path` yet.
std::optional<std::string> ReplacedFile(FileServices& services, const std::string& path,
                                        FileInfo& info) {
  const int rc = RetryingInterrupted([&] { return services.LookUp(path.c_str(), info); });
  if (rc == ENOENT) return std::nullopt;
  Check(rc);
  std::string target = ResolveAreaFile(services, path, info);
  // A directory, a device or a link to nothing is not replaced by a file.
  if (target.empty()) throw Failure(FailureCode::kPathFileAccessError);
  return target;
}

}  // namespace

void ReplaceFileAt(FileServices& services, const std::string& target, const FileInfo* old,
                   std::int16_t count, const RecordSource& source, FileAreaRecord& buffer,
                   ScratchName name) {
  ReplaceThroughScratch(services, target, old, name, [&](int fd) {
    for (int n = 1; n <= count; ++n) {
      source(static_cast<std::int16_t>(n), buffer);
      WriteFully(services, fd, buffer.bytes.data(), kRecordSize,
                 static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize));
    }
  });
}

void ReplaceAreaFile(FileServices& services, const std::string& path,
                     std::span<const FileAreaRecord> records) {
  static_assert(sizeof(FileAreaRecord) == kRecordSize, "records lie end to end in memory");
  const RecordWriter write_all = [&](int fd) {
    if (!records.empty())
      WriteFully(services, fd, reinterpret_cast<const std::uint8_t*>(records.data()),
                 records.size_bytes(), 0);
  };
  FileInfo info;
  const std::optional<std::string> target = ReplacedFile(services, path, info);
  ReplaceThroughScratch(services, target ? *target : path, target ? &info : nullptr,
                        ScratchName::kUnique, write_all);
}

void ProbeReplacement(FileServices& services, const std::string& path) {
  FileInfo info;
  const std::optional<std::string> target = ReplacedFile(services, path, info);
  // An end signal between the two calls would leave the scratch file behind.
  const signals::Hold hold;
  std::string scratch_path;
  const int fd = CreateScratch(services, target ? *target : path, target ? &info : nullptr,
                               ScratchName::kUnique, 0600, scratch_path);
  services.Close(fd);
  services.Remove(scratch_path.c_str());
}

}  // namespace areafile
