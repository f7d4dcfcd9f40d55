// SPDX-License-Identifier: MIT
#include "tests/areatool/support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "areatool/tool.h"

namespace areatool::testing {

// Runs areatool inside the test process and supplies the files, text checks and damaged input
// around it. RunAreatool puts the input in a string stream, collects both outputs and hands back
// the exit status with them. Relative names resolve against the current directory, which therefore
// ties the file helpers to the tool's own reads and writes.
ToolRun RunAreatool(const std::vector<std::string>& args, const std::string& in,
                    areafile::FileServices& services) {
  std::istringstream input(in);
  std::ostringstream out;
  std::ostringstream err;
  const OutputText text("UTF-8");
  ToolRun run;
  run.status = RunTool(args, {input, out, err, text}, services);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Binary mode keeps line breaks as given, so CRLF and LF input reach the tool unchanged. A failed
// assertion leaves only this function; the calling test runs on.
void WriteText(const std::string& name, const std::string& text) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << text;
  ASSERT_TRUE(file.good()) << name;
}

// A file that can't be opened reads as an empty string, just like an empty file.
std::string ReadText(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The iterator leaves out "." and "..", so a leading dot means a real entry. Subdirectories are
// not searched.
bool ScratchLeft(const std::string& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == "TEMPTXT.DAT" || name.starts_with('.')) return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // getline splits at LF only, so "a\r\nb\n" gives "a" and "b", with no empty line after the
    // last break.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Mutated(std::string text, std::mt19937& random) {
  static const std::string kAlphabet[] = {",",
                                          "\"",
                                          "\n",
                                          "\r",
                                          "{",
                                          "}",
                                          "[",
                                          "]",
                                          ":",
                                          "0",
                                          "9",
                                          "-",
                                          ".",
                                          "e",
                                          "x",
                                          " ",
                                          "\\",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xFF",
                                          "true",
                                          "null"};
  const int changes = 1 + static_cast<int>(random() % 4);
  // An erase can empty the text before all one to four changes are made; the modulo by its size
  // would then divide by zero.
  for (int k = 0; k < changes && !text.empty(); ++k) {
    const std::size_t at = random() % text.size();
    const std::string& piece = kAlphabet[random() % std::size(kAlphabet)];
    switch (random() % 3) {
      case 0:
        // erase stops at the end of the text: at the last byte, a length of 3 removes one.
        text.erase(at, 1 + random() % 3);
        break;
      case 1:
        text.insert(at, piece);
        break;
      default:
        // One byte gives way to a whole piece, so "null" lengthens the text by three.
        text.replace(at, 1, piece);
        break;
    }
  }
  return text;
}

}  // namespace areatool::testing
