// SPDX-License-Identifier: MIT
#include "areatool/import_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "areatool/descriptor_input.h"

namespace areatool {
namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 20;

// How the messages name the text of the name -.
constexpr const char* kStandardInput = "standard input";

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
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// The file at `path`, read whole.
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
  const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  std::string text(expected + kTextPadding, '\0');
  std::size_t size = 0;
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
  // Shortening keeps the capacity, so that the padding is there without a copy.
  text.resize(size);
  text.reserve(size + kTextPadding);
  return text;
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
    text.reserve(text.size() + kTextPadding);
  } catch (const std::bad_alloc&) {
    CannotRead(kStandardInput, ENOMEM);
  }
  const auto* descriptor = dynamic_cast<const DescriptorInput*>(in.rdbuf());
  if (descriptor != nullptr && descriptor->Error() != 0)
    CannotRead(kStandardInput, descriptor->Error());
  return text;
}

}  // namespace areatool
