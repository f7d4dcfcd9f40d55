// SPDX-License-Identifier: MIT
// The one-line report of a failure that the program does not handle, shown once the screen has
// been handed back:
//
//   Disk full in line 0 of module LISTAREA at address F16F:0028
//
// The code position after "at address" says where in this build the failure was raised: the
// first group is a 16-bit hash (FNV-1a, folded) of the base name of the source file, the second
// the line in that file, both in upper-case hexadecimal; build/failure-position turns it back
// into the file and line (areafile/file_calls.cpp:40 here).
// The module is that of the innermost tagged procedure or file call the failure left
// (windows/module.h). For a failure raised outside our own code (out of memory, say) the
// position is that tag's place.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "windows/module.h"

namespace app {

struct FailureReport {
  std::string text;  // "Disk full"
  windows::Module module = windows::Module::kNone;
  std::string position;  // "F16F:0028"
  // The file the failure concerns when it is not the area file ("TEMPTXT.DAT"); empty otherwise.
  std::string file;

  // The whole line, without a line break; a file the failure concerns is named first:
  // "TEMPTXT.DAT: File already exists in line 0 of module LISTAREA at address 8C4E:0050".
  std::string Line() const;
};

// The two hexadecimal groups of a source position.
std::string FailurePosition(std::string_view file_name, std::uint_least32_t line);

// The report of the exception being handled (call inside a catch block).
FailureReport ReportCurrentException();

// Where standard output goes, as far as the report is concerned.
enum class ReportTo {
  kFile,      // a file or a pipe: the line alone
  kTerminal,  // a terminal: the line, on a line of its own
  kConsole,   // standard input and output both the controlling terminal: the operator is there
              // to read the line and answer the prompt
};

// Where standard output goes now.
ReportTo StandardOutputDestination();

// Writes the report as the operator sees it: the line (after a line break on a terminal), then
// on the console an empty line, "Press any key to return to system" and a wait for one fresh
// key.
void ShowFailureReport(const FailureReport& report, std::ostream& out, ReportTo to);

inline constexpr int kFailureStatus = 255;

}  // namespace app
