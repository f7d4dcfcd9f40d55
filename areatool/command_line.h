// SPDX-License-Identifier: MIT
// The command line of areatool.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/file_location.h"

namespace areatool {

enum class Command { kHelp, kVersion, kList, kCheck, kExport, kImport };
enum class Format { kCsv, kJson };

struct Options {
  Command command = Command::kHelp;
  std::string area_file = areafile::kAreaFileName;  // -f FILE
  bool area_file_named = false;                     // -f given: that file, no search
  bool count = false;                               // list --count
  std::optional<Format> format;                     // --format
  std::string import_file;                          // import FILE; "-" is standard input
};

// The options, or a one-line reason why the arguments are wrong.
struct ParsedCommandLine {
  Options options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The format of an import without --format: JSON for a name ending in ".json", else CSV.
Format ImportFormat(const Options& options);

// The text of --help.
extern const char kUsage[];

}  // namespace areatool
