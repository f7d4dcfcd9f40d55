// SPDX-License-Identifier: MIT
#include "forms/testing/golden.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "forms/testing/scripted_backend.h"

namespace forms::testing {
namespace {

// Turns a drawn screen into a text dump and compares it with a stored file, or rewrites that file
// when the environment asks for it. Both paths start from the same dump, so a file written in
// update mode matches the next comparison as long as the drawing stays the same. The outcome is a
// message: empty means success, anything else is text for the caller to report.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool UpdateRequested() {
  const char* value = std::getenv("AREAEDIT_UPDATE_GOLDENS");
  // Unset, empty and exactly "0" mean compare; other text, even "false", asks for an update.
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace

std::string ScreenDump(const Screen& screen) {
  std::string dump;
  for (int row = 0; row < Screen::kRows; ++row)
    dump += RowText(screen, row) + '\n';
  dump += "colours\n";
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.At(row, col);
      // The colour is used directly as an index without a range check, so it must lie in 0 to 15;
      // foreground 7 on background 1 adds "71".
      dump += kHexDigits[static_cast<std::size_t>(cell.fore)];
      dump += kHexDigits[static_cast<std::size_t>(cell.back)];
    }
    dump += '\n';
  }
  const Caret& caret = screen.caret;
  dump += "cursor " + std::to_string(caret.row) + ' ' + std::to_string(caret.col) +
          (caret.visible ? " shown" : " hidden") + '\n';
  return dump;
}

std::string CompareWithGolden(const Screen& screen, const std::filesystem::path& golden) {
  const std::string dump = ScreenDump(screen);
  if (UpdateRequested()) {
    std::filesystem::create_directories(golden.parent_path());
    // Binary mode here and in the read below keeps line ends untranslated, so the bytes on disk
    // equal the dump on every platform.
    std::ofstream out(golden, std::ios::binary);
    out << dump;
    // Closing flushes the buffer, so a write error that shows up only then is seen by the test
    // below.
    out.close();
    // A golden that could not be written fails the run rather than passing without a file.
    if (!out) return "could not write the golden file " + golden.string() + "\n";
    return {};
  }
  std::ifstream in(golden, std::ios::binary);
  if (!in) {
    return "no golden file " + golden.string() +
           " (run with AREAEDIT_UPDATE_GOLDENS=1 to write it)\n" + dump;
  }
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (expected == dump) return {};
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(dump);
  std::string differences = "the screen differs from " + golden.string() + ":\n";
  // Runs to the end of the longer text; lines the shorter one lacks are taken as empty.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string& a = i < want.size() ? want[i] : std::string();
    const std::string& b = i < got.size() ? got[i] : std::string();
    if (a == b) continue;
    differences += "line " + std::to_string(i + 1) + "\n  golden: " + a + "\n  drawn:  " + b + '\n';
  }
  return differences;
}

}  // namespace forms::testing
