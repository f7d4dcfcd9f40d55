// SPDX-License-Identifier: MIT
// The text of a file to import, whole, from anything that can be read: a regular file, a pipe, a
// FIFO, /dev/stdin or a process substitution, none of which needs to seek.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace areatool {

// A text to import. A regular file is mapped rather than read, so that its bytes are the file
// system's cached pages and not a copy in fresh memory; anything else is read into memory.
class ImportText {
 public:
  ImportText() = default;
  explicit ImportText(std::string read);
  ImportText(ImportText&& other) noexcept;
  ImportText& operator=(ImportText&& other) noexcept;
  ~ImportText();

  std::string_view Text() const { return text_; }
  // Whether the bytes are a mapping of the file, which another program can cut short.
  bool Mapped() const { return mapping_ != nullptr; }

  // The `size` bytes of the regular file `fd` mapped; none when the system refuses the mapping
  // or cannot bring in every page of it.
  static std::optional<ImportText> MapFile(int fd, std::size_t size);

 private:
  void Release();

  std::string read_;  // the text read, when it was not mapped
  void* mapping_ = nullptr;
  std::size_t mapping_length_ = 0;
  std::string_view text_;
};

// Reads the file at `path` whole. Throws ImportTextError naming the path and the system's
// reason ("in.csv: cannot be read: No such file or directory"); a directory is refused so, and
// a text larger than the memory the process may take (an endless stream).
ImportText ReadImportText(const std::string& path);

// Reads the stream whole (standard input for the name -). Throws ImportTextError naming
// "standard input" when a DescriptorInput under it failed to read, or the text is larger than
// the memory the process may take, as the file reader does.
ImportText ReadImportText(std::istream& in);

// How every message names the text of the name -.
inline constexpr std::string_view kStandardInput = "standard input";

class ImportTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace areatool
