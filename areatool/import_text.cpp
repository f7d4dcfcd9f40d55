// SPDX-License-Identifier: MIT
#include "areatool/import_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "areatool/descriptor_input.h"

namespace areatool {
namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 20;

[[noreturn]] void CannotRead(const std::string& path, int error) {
  throw ImportTextError(path + ": cannot be read: " + std::strerror(error));
}

// Closes the descriptor when the read ends, however it ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

 private:
  int fd_;
};

// `fd` read until its end into `text`, whose capacity is the room for the first read.
std::string ReadAll(const std::string& path, int fd, std::string text) {
  std::size_t size = 0;
  text.resize(text.capacity());
  while (true) {
    if (size == text.size()) text.resize(2 * text.size() + kReadPiece);
    const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      CannotRead(path, errno);
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);
  return text;
}

// The file at `path` read whole.
std::string ReadWhole(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) CannotRead(path, errno);
  const OpenFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) CannotRead(path, errno);
  if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
  // A regular file's size is known, and it is read in one call with room to spare, in which
  // the read that finds its end is the next one; anything else grows as it is read.
  std::string text;
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size) + 1);
  return ReadAll(path, fd, std::move(text));
}

}  // namespace

std::string ReadImportText(const std::string& path) {
  try {
    return ReadWhole(path);
  } catch (const std::bad_alloc&) {
    // A text larger than the memory the process may take, such as an endless stream.
    CannotRead(path, ENOMEM);
  }
}

std::string ReadImportText(std::istream& in) {
  std::string text;
  try {
    char piece[1 << 16];
    while (in.read(piece, sizeof piece) || in.gcount() > 0)
      text.append(piece, static_cast<std::size_t>(in.gcount()));
  } catch (const std::bad_alloc&) {
    CannotRead(std::string(kStandardInput), ENOMEM);
  }
  const auto* descriptor = dynamic_cast<const DescriptorInput*>(in.rdbuf());
  if (descriptor != nullptr && descriptor->Error() != 0)
    CannotRead(std::string(kStandardInput), descriptor->Error());
  return text;
}

}  // namespace areatool
