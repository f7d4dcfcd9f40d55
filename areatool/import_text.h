// SPDX-License-Identifier: MIT
// The text of a file to import, read whole from anything that can be read: a regular file, a
// pipe, a FIFO, /dev/stdin or a process substitution, none of which needs to seek.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace areatool {

// Bytes beyond the text that the string holds, readable, for a parser that reads in blocks past
// the end (simdjson's padding).
inline constexpr std::size_t kTextPadding = 64;

// Reads the file at `path` whole. Throws ImportTextError naming the path and the system's
// reason ("in.csv: cannot be read: No such file or directory"); a directory is refused so, and
// a text larger than the memory the process may take (an endless stream).
std::string ReadImportText(const std::string& path);

// Reads the stream whole (standard input for the name -). Throws ImportTextError naming
// "standard input" when a DescriptorInput under it failed to read, or the text is larger than
// the memory the process may take, as the file reader does.
std::string ReadImportText(std::istream& in);

class ImportTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace areatool
