// SPDX-License-Identifier: MIT
// failure-position: turns the code position of a failure report back into a source line.
//
//   $ build/failure-position F16F:0028
//   areafile/file_calls.cpp:40
//
// The first group of the position is a hash of a source file's base name, the second the line;
// this looks through the project's sources for the files whose name gives that hash.
#include <filesystem>
#include <iostream>
#include <string>

#include "app/failure_report.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).size() != 9 || argv[1][4] != ':') {
    std::cerr << "usage: failure-position XXXX:YYYY\n";
    return 2;
  }
  const std::string position = argv[1];
  const unsigned long line = std::stoul(position.substr(5), nullptr, 16);
  const std::filesystem::path root = AREAEDIT_SOURCE_DIR;
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    // Build trees and hidden folders hold no sources of ours.
    if (!entry.is_regular_file() || relative.starts_with('.') || relative.starts_with("build")) {
      continue;
    }
    if (app::FailurePosition(name, 0).substr(0, 4) != position.substr(0, 4)) continue;
    std::cout << relative << ':' << line << '\n';
    ++found;
  }
  if (found == 0) {
    std::cerr << "failure-position: no source file of this build gives " << position << '\n';
    return 1;
  }
  return 0;
}
