// SPDX-License-Identifier: MIT
// The text of a file to import, read whole into memory from anything that can be read: a
// regular file, a pipe, a FIFO, /dev/stdin or a process substitution, none of which needs to
// seek. An area file is at most 8 MB and its text some 20 MB, so an ordinary string holds it,
// and a copy of its own cannot change under the reader when another program writes the file.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace areatool {

// Reads the file at `path` whole. Throws ImportTextError naming the path and the system's
// reason ("in.csv: cannot be read: No such file or directory"); a directory is refused so, and
// a text larger than the memory the process may take (an endless stream).
std::string ReadImportText(const std::string& path);

// Reads the stream whole (standard input for the name -). Throws ImportTextError naming
// "standard input" when a DescriptorInput under it failed to read, or the text is larger than
// the memory the process may take, as the file reader does.
std::string ReadImportText(std::istream& in);

// How every message names the text of the name -.
inline constexpr std::string_view kStandardInput = "standard input";

class ImportTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace areatool
