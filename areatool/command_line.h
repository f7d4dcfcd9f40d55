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
enum class Format { kText, kCsv, kJson };

// What an import does for an area whose RecordTail is not given (no column, or an empty cell).
enum class MissingTails {
  kRefuse,  // the import is refused: the tails would be lost without a word
  kKeep,    // --keep-tails: the tail of the area of the same number in the area file
  kZero,    // --zero-tails: 76 zero bytes
};

struct Options {
  Command command = Command::kHelp;
  std::string area_file = areafile::kAreaFileName;  // -f FILE
  bool area_file_named = false;                     // -f given: that file, no search
  bool count = false;                               // list --count
  std::optional<Format> format;                     // --format
  bool strict = false;                              // check --strict: notes count as problems
  MissingTails missing_tails = MissingTails::kRefuse;
  bool force = false;       // import --force: an empty import may empty a file with areas
  bool dry_run = false;     // import --dry-run: everything checked, nothing written
  std::string import_file;  // import FILE; "-" is standard input
};

// The options, or a one-line reason why the arguments are wrong.
struct ParsedCommandLine {
  Options options;
  std::string error;
};

// Options and the command may come in any order; "--" ends the options. A value follows its
// option as the next argument, after "=" (--file=F) or, for -f, at once (-fF).
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The format of an import without --format: JSON for a name ending in ".json", else CSV.
Format ImportFormat(const Options& options);

// The text of --help.
extern const char kUsage[];

}  // namespace areatool
