// SPDX-License-Identifier: MIT
#include "areatool/board.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "areafile/area_file.h"
#include "areafile/failure.h"
#include "areafile/replace_area_file.h"

namespace areatool {
namespace {

using areafile::AreaFile;
using areafile::FileAreaRecord;
using areafile::FileServices;

// Why the path names no area file to open: the system's reason when nothing is there (a link to
// nothing included), else that what is there is not a regular file.
std::string WhyNotAnAreaFile(const std::string& path, FileServices& services) {
  std::string resolved;
  const int rc = services.ResolvePath(path.c_str(), resolved);
  if (rc != 0) return std::string("not found: ") + std::strerror(rc);
  return "not a regular file";
}

// The file was refused for holding more records than the area count can number.
[[noreturn]] void TooMany(const std::string& path, FileServices& services) {
  std::string resolved;
  areafile::FileInfo info;
  std::string count = "more";
  if (services.ResolvePath(path.c_str(), resolved) == 0 &&
      services.LookUp(resolved.c_str(), info) == 0) {
    count = std::to_string(static_cast<std::size_t>(info.size) / areafile::kRecordSize);
  }
  throw TooManyRecords(path + ": " + count + " records, more than the " +
                       std::to_string(areafile::kMaxAreas) + " areas a board holds");
}

// The area file at `path`, opened as the editor opens its own; a failure names the file.
std::unique_ptr<AreaFile> OpenBoard(const std::string& path, FileServices& services,
                                    areafile::BoardAccess access,
                                    const areafile::WaitNotice& notice = {}) {
  std::unique_ptr<AreaFile> file;
  try {
    file = AreaFile::OpenAreaFileAt(path, services, access, notice);
  } catch (const areafile::Failure& failure) {
    if (failure.Code() == areafile::FailureCode::kOverflow) TooMany(path, services);
    throw BoardError(path + ": " + failure.Text());
  }
  if (!file) throw BoardError(path + ": " + WhyNotAnAreaFile(path, services));
  return file;
}

// Every area of the open file; a failure names the file.
Board ReadAreas(AreaFile& file, const std::string& path) {
  Board board;
  board.areas.resize(static_cast<std::size_t>(file.AreaCount()));
  board.trailing_bytes = file.TrailingBytes();
  try {
    // A read per area into the copy rather than through a mapping of the file, whose pages
    // would add the file's size again to the memory the process holds while it copies.
    // An int counter: the last area number, 32767, is the largest int16.
    for (int n = 1; n <= file.AreaCount(); ++n)
      file.ReadArea(static_cast<std::int16_t>(n), board.areas[static_cast<std::size_t>(n - 1)]);
  } catch (const areafile::Failure& failure) {
    throw BoardError(path + ": " + failure.Text());
  }
  return board;
}

// Whether the file system that holds `path` is mounted read-only: the reason a write there is
// refused, whatever the permissions say.
bool OnReadOnlyFileSystem(const std::string& path) {
  struct statvfs system {};
  return ::statvfs(path.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0;
}

// Why the area file may not be written.
std::string WriteRefused(const std::string& path) {
  if (OnReadOnlyFileSystem(path)) return std::strerror(EROFS);
  return std::string(areafile::FailureText(areafile::FailureCode::kPermissionDenied));
}

// A failure of the replacement, named after what failed. Once the area file itself may be
// written, a refusal is its directory's, where the scratch file is made and renamed.
BoardError ReplacementFailure(const std::string& path, const areafile::Failure& failure) {
  if (failure.Code() != areafile::FailureCode::kPermissionDenied) {
    return BoardError(path + ": " + failure.Text());
  }
  const std::string reason = OnReadOnlyFileSystem(path) ? std::strerror(EROFS) : failure.Text();
  if (failure.File().empty()) {
    return BoardError(path + ": the scratch file beside it cannot be made: " + reason);
  }
  const std::string& scratch = failure.File();
  return BoardError(path + ": the scratch file " + scratch.substr(scratch.find_last_of('/') + 1) +
                    " beside it cannot be made: " + reason);
}

}  // namespace

Board ReadBoard(const std::string& path, FileServices& services,
                const areafile::WaitNotice& notice) {
  const std::unique_ptr<AreaFile> file =
      OpenBoard(path, services, areafile::BoardAccess::kReader, notice);
  return ReadAreas(*file, path);
}

BoardImport::BoardImport(const std::string& path, FileServices& services)
    : path_(path),
      services_(services),
      file_(OpenBoard(path, services, areafile::BoardAccess::kWriter)),
      reader_(std::make_unique<AreaFile::Reader>(*file_)) {
  current_.areas = reader_->MappedAreas();
  current_.trailing_bytes = file_->TrailingBytes();
  if (current_.areas.empty() && file_->AreaCount() > 0) {
    copy_ = ReadAreas(*file_, path);
    current_.areas = copy_.areas;
  }
}

BoardImport::~BoardImport() = default;

void BoardImport::EnsureReplaceable() const {
  if (file_->ReadOnly()) throw BoardError(path_ + ": " + WriteRefused(path_));
}

void BoardImport::EnsureReplacementPossible(std::size_t bytes) const {
  EnsureReplaceable();
  try {
    areafile::ProbeReplacement(services_, path_);
  } catch (const areafile::Failure& failure) {
    throw ReplacementFailure(path_, failure);
  }
  // The new file is written whole before it takes the old one's place.
  struct statvfs system {};
  if (::statvfs(path_.c_str(), &system) != 0) return;
  const auto free = static_cast<std::uint64_t>(system.f_bavail) * system.f_frsize;
  if (free < bytes) {
    throw BoardError(path_ + ": the new file needs " + std::to_string(bytes) +
                     " bytes, and its file system has " + std::to_string(free) + " free");
  }
}

void BoardImport::Replace(std::span<const FileAreaRecord> areas) {
  EnsureReplaceable();
  try {
    areafile::ReplaceAreaFile(services_, path_, areas);
  } catch (const areafile::Failure& failure) {
    throw ReplacementFailure(path_, failure);
  }
}

}  // namespace areatool
