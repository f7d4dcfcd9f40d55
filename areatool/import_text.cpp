// SPDX-License-Identifier: MIT
#include "areatool/import_text.h"

#include <fcntl.h>
#include <sys/mman.h>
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

// The file at `path`, mapped when it is a regular file that is not empty, else read whole.
ImportText ReadWhole(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) CannotRead(path, errno);
  const OpenFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) CannotRead(path, errno);
  if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    if (std::optional<ImportText> mapped =
            ImportText::MapFile(fd, static_cast<std::size_t>(info.st_size))) {
      return std::move(*mapped);
    }
  }
  // A regular file's size is known, and it is read in one call with room to spare, in which
  // the read that finds its end is the next one; anything else grows as it is read.
  std::string text;
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size) + 1);
  return ImportText(ReadAll(path, fd, std::move(text)));
}

}  // namespace

ImportText::ImportText(std::string read) : read_(std::move(read)), text_(read_) {}

ImportText::ImportText(ImportText&& other) noexcept {
  *this = std::move(other);
}

ImportText& ImportText::operator=(ImportText&& other) noexcept {
  if (this == &other) return *this;
  Release();
  // A moved string may keep its characters where they are or not: the view is made anew.
  const bool was_read = other.mapping_ == nullptr;
  read_ = std::move(other.read_);
  mapping_ = std::exchange(other.mapping_, nullptr);
  mapping_length_ = std::exchange(other.mapping_length_, 0);
  text_ = was_read ? std::string_view(read_) : other.text_;
  other.text_ = {};
  return *this;
}

ImportText::~ImportText() {
  Release();
}

void ImportText::Release() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapping_length_);
  mapping_ = nullptr;
  mapping_length_ = 0;
}

std::optional<ImportText> ImportText::MapFile(int fd, std::size_t size) {
  void* area = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (area == MAP_FAILED) return std::nullopt;
  // The file's pages are brought in now, where a disk that fails to read them is told as an
  // error and the text is read instead, which reports it; a fault while the reader looks at the
  // text would end the process with SIGBUS.
  if (::madvise(area, size, MADV_POPULATE_READ) != 0) {
    ::munmap(area, size);
    return std::nullopt;
  }
  ImportText text;
  text.mapping_ = area;
  text.mapping_length_ = size;
  text.text_ = std::string_view(static_cast<const char*>(area), size);
  return text;
}

ImportText ReadImportText(const std::string& path) {
  try {
    return ReadWhole(path);
  } catch (const std::bad_alloc&) {
    // A text larger than the memory the process may take, such as an endless stream.
    CannotRead(path, ENOMEM);
  }
}

ImportText ReadImportText(std::istream& in) {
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
  return ImportText(std::move(text));
}

}  // namespace areatool
