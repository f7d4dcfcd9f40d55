// SPDX-License-Identifier: MIT
// Helpers of the areatool tests: the tool run in-process on text streams, in the test's own
// current directory.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "areafile/file_services.h"
#include "tests/areafile/support.h"

namespace areatool::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs areatool with these arguments (without the program's name), standard input `in` and
// list text in UTF-8.
ToolRun RunAreatool(const std::vector<std::string>& args, const std::string& in = "",
                    areafile::FileServices& services = areafile::SystemFileServices());

void WriteText(const std::string& name, const std::string& text);
std::string ReadText(const std::string& name);

// Whether a scratch file of a replacement is left in `directory`: TEMPTXT.DAT, or a hidden
// file (an import's own scratch file).
bool ScratchLeft(const std::string& directory = ".");

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

// The text with a few bytes changed: one deleted, inserted or replaced at a time, taken from
// the characters that matter to the formats and the checks.
std::string Mutated(std::string text, std::mt19937& random);

}  // namespace areatool::testing
