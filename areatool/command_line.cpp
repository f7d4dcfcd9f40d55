// SPDX-License-Identifier: MIT
#include "areatool/command_line.h"

#include <string_view>

#include "codepage/ascii.h"

namespace areatool {
namespace {

std::optional<Command> CommandNamed(std::string_view name) {
  if (name == "list") return Command::kList;
  if (name == "check") return Command::kCheck;
  if (name == "export") return Command::kExport;
  if (name == "import") return Command::kImport;
  return std::nullopt;
}

std::optional<Format> FormatNamed(std::string_view name) {
  if (name == "csv") return Format::kCsv;
  if (name == "json") return Format::kJson;
  return std::nullopt;
}

}  // namespace

const char kUsage[] =
    "usage: areatool [-f FILE] list [--count]\n"
    "       areatool [-f FILE] check\n"
    "       areatool [-f FILE] export [--format csv|json]\n"
    "       areatool [-f FILE] import [--format csv|json] AREAS\n"
    "       areatool --help | --version\n"
    "\n"
    "Works on VIVUDUZ.DAT in the current directory, or on the area file named by -f.\n"
    "  list      one line per area, as the editor's list shows it; --count: the number of areas\n"
    "  check     reports every area that an unchanged Save in the editor would change, or that a\n"
    "            board would likely read wrongly\n"
    "  export    every area to standard output as CSV (the default) or JSON, UTF-8\n"
    "  import    replaces the area file with the areas in AREAS (- for standard input), after\n"
    "            checking every value; the format follows a .json name unless --format says\n"
    "\n"
    "Exit status: 0 done, 1 problems found (check) or the import refused, 2 bad usage,\n"
    "3 a file could not be read or written.\n";

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  std::optional<Command> command;
  std::vector<std::string> operands;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    auto value = [&](std::string_view name) -> std::optional<std::string> {
      if (k + 1 >= args.size()) {
        parsed.error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return args[++k];
    };
    if (arg == "--help" || arg == "-h") {
      parsed.options = Options{};
      parsed.options.command = Command::kHelp;
      return parsed;
    }
    if (arg == "--version") {
      parsed.options = Options{};
      parsed.options.command = Command::kVersion;
      return parsed;
    }
    if (arg == "-f" || arg == "--file") {
      const auto file = value(arg);
      if (!file) return parsed;
      if (file->empty()) {
        parsed.error = arg + " needs a file name";
        return parsed;
      }
      options.area_file = *file;
      options.area_file_named = true;
    } else if (arg == "--format" || arg.starts_with("--format=")) {
      const auto name = arg == "--format" ? value(arg) : std::optional(arg.substr(9));
      if (!name) return parsed;
      options.format = FormatNamed(*name);
      if (!options.format) {
        parsed.error = "unknown format '" + *name + "' (csv or json)";
        return parsed;
      }
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    } else if (!command) {
      command = CommandNamed(arg);
      if (!command) {
        parsed.error = "unknown command '" + arg + "'";
        return parsed;
      }
    } else {
      operands.push_back(arg);
    }
  }
  if (!command) {
    parsed.error = "no command given";
    return parsed;
  }
  options.command = *command;
  if (options.count && *command != Command::kList) {
    parsed.error = "--count belongs to list";
  } else if (options.format && *command != Command::kExport && *command != Command::kImport) {
    parsed.error = "--format belongs to export and import";
  } else if (*command == Command::kImport && operands.size() != 1) {
    parsed.error = "import takes one file";
  } else if (*command != Command::kImport && !operands.empty()) {
    parsed.error = "unexpected argument '" + operands.front() + "'";
  } else if (*command == Command::kImport) {
    options.import_file = operands.front();
  }
  return parsed;
}

Format ImportFormat(const Options& options) {
  if (options.format) return *options.format;
  return codepage::AsciiLowered(options.import_file).ends_with(".json") ? Format::kJson
                                                                        : Format::kCsv;
}

}  // namespace areatool
