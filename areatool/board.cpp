#include "areatool/board.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "areafile/area_file.h"
#include "areafile/failure.h"

namespace areatool {
namespace {

using areafile::FileAreaRecord;
using areafile::FileInfo;
using areafile::FileServices;
using areafile::kRecordSize;

[[noreturn]] void Fail(const std::string& path, int error) {
  throw BoardError(path + ": " + std::strerror(error));
}

template <typename Call>
int Continuing(Call&& call) {
  int rc = 0;
  do {
    rc = call();
  } while (rc == EINTR);
  return rc;
}

// The directory part of a path, with its slash, or nothing for a name in the current one.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Closes a descriptor when it goes out of scope, unless it was handed over.
class OpenFile {
 public:
  OpenFile(FileServices& services, int fd) : services_(services), fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) services_.Close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  FileServices& services_;
  int fd_;
};

void ReadFully(FileServices& services, int fd, std::uint8_t* buffer, std::size_t count,
               off_t offset, const std::string& path) {
  std::size_t total = 0;
  while (total < count) {
    std::size_t done = 0;
    const int rc = services.ReadAt(fd, buffer + total, count - total,
                                   offset + static_cast<off_t>(total), done);
    if (rc == EINTR) continue;
    if (rc != 0) Fail(path, rc);
    if (done == 0) Fail(path, EIO);  // the file became shorter while it was read
    total += done;
  }
}

void WriteFully(FileServices& services, int fd, const std::uint8_t* buffer, std::size_t count,
                off_t offset, const std::string& path) {
  std::size_t total = 0;
  while (total < count) {
    std::size_t done = 0;
    const int rc = services.WriteAt(fd, buffer + total, count - total,
                                    offset + static_cast<off_t>(total), done);
    if (rc == EINTR) continue;
    if (rc != 0) Fail(path, rc);
    if (done == 0) Fail(path, EIO);
    total += done;
  }
}

}  // namespace

Board ReadBoard(const std::string& path, FileServices& services) {
  int fd = -1;
  int rc = Continuing([&] { return services.Open(path.c_str(), O_RDONLY, 0, fd); });
  if (rc != 0) Fail(path, rc);
  const OpenFile file(services, fd);
  FileInfo info;
  rc = services.Stat(fd, info);
  if (rc != 0) Fail(path, rc);
  if (!info.regular) throw BoardError(path + ": not a regular file");
  const auto size = static_cast<std::size_t>(info.size);
  const std::size_t count = size / kRecordSize;
  if (count > static_cast<std::size_t>(areafile::kMaxAreas)) {
    throw BoardError(path + ": more than 32767 areas");
  }
  Board board;
  board.areas.resize(count);
  board.trailing_bytes = size % kRecordSize;
  if (count > 0) {
    ReadFully(services, fd, board.areas.front().bytes.data(), count * kRecordSize, 0, path);
  }
  return board;
}

void ReplaceBoard(const std::string& path, const std::vector<FileAreaRecord>& areas,
                  FileServices& services) {
  FileInfo info;
  int rc = Continuing([&] { return services.LookUp(path.c_str(), info); });
  if (rc != 0) Fail(path, rc);
  if (!info.regular) throw BoardError(path + ": not a regular file");

  const std::string scratch = DirectoryOf(path) + areafile::kScratchFileName;
  FileInfo scratch_info;
  rc = Continuing([&] { return services.LookUp(scratch.c_str(), scratch_info); });
  if (rc == 0 && scratch_info.regular) {
    rc = services.Remove(scratch.c_str());
    if (rc != 0 && rc != ENOENT) Fail(scratch, rc);
  } else if (rc != 0 && rc != ENOENT) {
    Fail(scratch, rc);
  }
  int fd = -1;
  rc = Continuing([&] {
    return services.Open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd);
  });
  if (rc != 0) Fail(scratch, rc);
  OpenFile file(services, fd);
  try {
    if (!areas.empty()) {
      WriteFully(services, fd, areas.front().bytes.data(), areas.size() * kRecordSize, 0, scratch);
    }
    rc = services.ChangeMode(fd, info.mode);
    if (rc != 0) Fail(scratch, rc);
    rc = Continuing([&] { return services.Sync(fd); });
    if (rc != 0) Fail(scratch, rc);
    rc = services.Close(file.Release());
    if (rc != 0 && rc != EINTR) Fail(scratch, rc);
    rc = Continuing([&] { return services.Rename(scratch.c_str(), path.c_str()); });
    if (rc != 0) Fail(path, rc);
  } catch (...) {
    if (file.Fd() >= 0) services.Close(file.Release());
    services.Remove(scratch.c_str());
    throw;
  }
  rc = Continuing([&] { return services.SyncDirectory(); });
  if (rc != 0) Fail(path, rc);
}

}  // namespace areatool
