// SPDX-License-Identifier: MIT
// areatool as a function of its arguments, streams and file services, for main and the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "areafile/file_services.h"
#include "areatool/output_text.h"

namespace areatool {

enum ExitStatus : int {
  kDone = 0,
  kProblemsFound = 1,  // check found problems, or import refused the file
  kBadUsage = 2,
  kFileTrouble = 3,  // a file could not be read or written
  kBoardInUse = 4,   // import: another program (an editor) has the area file open to change it
};

struct ToolStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  const OutputText& text;  // how list shows record text
};

// Runs one command; `args` without the program's name.
int RunTool(const std::vector<std::string>& args, const ToolStreams& streams,
            areafile::FileServices& services = areafile::SystemFileServices());

}  // namespace areatool
