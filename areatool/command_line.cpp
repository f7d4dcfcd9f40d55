// SPDX-License-Identifier: MIT
#include "areatool/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codepage/ascii.h"

namespace areatool {
namespace {

// Turns the program's arguments into one ParsedCommandLine, holding either the options or a
// one-line error. Recognise matches an argument against the option table, and Parser walks the
// arguments once: Take stores an option's effect, while Operand takes the first plain argument as
// the command and keeps the later ones. Because an option may stand before its command, whether
// the two fit together is settled only in Finish, after the walk. An error ends the walk, so the
// first one found is the one reported. When the error is set the options may be half filled, so a
// caller has to look at the error first.
std::optional<Command> CommandNamed(std::string_view name) {
  if (name == "list") return Command::kList;
  if (name == "check") return Command::kCheck;
  if (name == "export") return Command::kExport;
  if (name == "import") return Command::kImport;
  return std::nullopt;
}

// Format names are taken in any case, as file name endings are.
std::optional<Format> FormatNamed(const std::string& name) {
  const std::string lower = codepage::AsciiLowered(name);
  if (lower == "text") return Format::kText;
  if (lower == "csv") return Format::kCsv;
  if (lower == "json") return Format::kJson;
  return std::nullopt;
}

// Ties a row of kOptions to its case in Take and, through given_, to the ownership table in
// Finish. An option added here needs its place in each of these and in the usage text, which is
// written by hand.
enum class Option {
  kHelp,
  kVersion,
  kFile,
  kFormat,
  kCount,
  kStrict,
  kKeepTails,
  kZeroTails,
  kForce,
  kDryRun
};

struct OptionSpec {
  std::string_view name;        // the long name, with its dashes
  std::string_view short_name;  // "-h", "-f" or empty
  Option option;
  bool takes_value;
};

constexpr std::array<OptionSpec, 10> kOptions{{
    {"--help", "-h", Option::kHelp, false},
    {"--version", "", Option::kVersion, false},
    {"--file", "-f", Option::kFile, true},
    {"--format", "", Option::kFormat, true},
    {"--count", "", Option::kCount, false},
    {"--strict", "", Option::kStrict, false},
    {"--keep-tails", "", Option::kKeepTails, false},
    {"--zero-tails", "", Option::kZeroTails, false},
    {"--force", "", Option::kForce, false},
    {"--dry-run", "", Option::kDryRun, false},
}};

// An option as written: which one, under which name, and its value when it came attached.
struct WrittenOption {
  // Points into kOptions, which lives as long as the program; null when no option matched.
  const OptionSpec* spec = nullptr;
  // The name without any attached value, for use in messages: "--file=x" gives "--file" and "-fx"
  // gives "-f".
  std::string name;
  std::optional<std::string> attached;
};

// Compares the argument with each table row in three ways: the whole name, a long name with "=",
// and a short name with its value directly behind it. The result holds a null spec when none fits,
// which Parse reports as an unknown option.
WrittenOption Recognise(const std::string& arg) {
  for (const OptionSpec& spec : kOptions) {
    if (arg == spec.name || (!spec.short_name.empty() && arg == spec.short_name)) {
      return {&spec, arg, std::nullopt};
    }
    // The "=" must come right after the name, so "--files" is not taken for "--file". "--file="
    // does match, with an empty value attached, which differs from no value at all: Take then does
    // not reach for the next argument.
    if (arg.starts_with(spec.name) && arg.size() > spec.name.size() &&
        arg[spec.name.size()] == '=') {
      return {&spec, std::string(spec.name), arg.substr(spec.name.size() + 1)};
    }
    // Whatever follows the short name is the value, so "-fA.DAT" names A.DAT. Only options that
    // take a value are read this way; "-hx" stays unknown.
    if (spec.takes_value && !spec.short_name.empty() && arg.starts_with(spec.short_name)) {
      return {&spec, std::string(spec.short_name), arg.substr(spec.short_name.size())};
    }
  }
  return {};
}

// Reads the options and operands; stops at the first error, or at --help or --version.
class Parser {
 public:
  // Keeps a reference to the arguments, which must outlive the parser. One parser serves one
  // Parse, as its state is not reset.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedCommandLine Parse() {
    bool options_ended = false;
    // The index is a member because Take moves it on when an option's value is the next argument.
    for (k_ = 0; k_ < args_.size() && parsed_.error.empty(); ++k_) {
      const std::string& arg = args_[k_];
      if (!options_ended && arg == "--") {
        options_ended = true;
      } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
        const WrittenOption written = Recognise(arg);
        if (!written.spec) {
          parsed_.error = "unknown option '" + arg + "'";
        } else if (written.spec->option == Option::kHelp ||
                   written.spec->option == Option::kVersion) {
          // A fresh result drops the options read so far and skips Finish, so help needs no
          // command. An error earlier in the line still wins, since it has already ended the loop.
          ParsedCommandLine only;
          only.options.command =
              written.spec->option == Option::kHelp ? Command::kHelp : Command::kVersion;
          return only;
        } else {
          Take(written);
        }
      } else {
        Operand(arg);
      }
    }
    if (parsed_.error.empty()) Finish();
    return parsed_;
  }

 private:
  void Take(const WrittenOption& written) {
    std::optional<std::string> value = written.attached;
    if (!written.spec->takes_value && value) {
      parsed_.error = written.name + " takes no value";
      return;
    }
    if (written.spec->takes_value && !value) {
      if (k_ + 1 >= args_.size()) {
        parsed_.error = written.name + " needs a value";
        return;
      }
      // The next argument is the value whatever it looks like: in "-f --count" the file is named
      // "--count", and that argument is not read again as an option.
      value = args_[++k_];
    }
    Options& options = parsed_.options;
    // Recorded because the command may not be known yet: "--count check" can be refused only in
    // Finish.
    given_.push_back(written.spec->option);
    switch (written.spec->option) {
      case Option::kFile:
        if (value->empty()) {
          parsed_.error = written.name + " needs a file name";
          return;
        }
        // The value is set here, since the table marks this option as taking one. Given twice, the
        // last file name counts.
        options.area_file = *value;
        options.area_file_named = true;
        break;
      case Option::kFormat:
        options.format = FormatNamed(*value);
        if (!options.format)
          parsed_.error = "unknown format '" + *value + "' (csv or json; for check text or json)";
        break;
      case Option::kCount:
        options.count = true;
        break;
      case Option::kStrict:
        options.strict = true;
        break;
      case Option::kKeepTails:
      case Option::kZeroTails: {
        const MissingTails tails =
            written.spec->option == Option::kKeepTails ? MissingTails::kKeep : MissingTails::kZero;
        // kRefuse means that neither option has been seen yet, so repeating the same one passes
        // and only the other one is an error.
        if (options.missing_tails != MissingTails::kRefuse && options.missing_tails != tails) {
          parsed_.error = "--keep-tails and --zero-tails exclude each other";
        }
        options.missing_tails = tails;
        break;
      }
      case Option::kForce:
        options.force = true;
        break;
      case Option::kDryRun:
        options.dry_run = true;
        break;
      case Option::kHelp:
      case Option::kVersion:
        break;
    }
  }

  // The first operand must be a command, even after "--"; later ones are judged in Finish, as how
  // many are allowed depends on the command.
  void Operand(const std::string& arg) {
    if (command_) {
      operands_.push_back(arg);
      return;
    }
    command_ = CommandNamed(arg);
    if (!command_) parsed_.error = "unknown command '" + arg + "'";
  }

  bool Given(Option option) const {
    return std::find(given_.begin(), given_.end(), option) != given_.end();
  }

  // The options that belong to another command, the format the command writes or reads, and
  // the operands.
  void Finish() {
    // Reached when the arguments are empty or hold only options.
    if (!command_) {
      parsed_.error = "no command given";
      return;
    }
    Options& options = parsed_.options;
    const Command command = options.command = *command_;
    // The options bound to a single command. --file is absent because it goes with all of them,
    // and --format because its allowed values differ by command.
    const struct {
      Option option;
      std::string_view name;
      Command command;
      std::string_view belongs_to;
    } owners[] = {
        {Option::kCount, "--count", Command::kList, "list"},
        {Option::kStrict, "--strict", Command::kCheck, "check"},
        {Option::kKeepTails, "--keep-tails", Command::kImport, "import"},
        {Option::kZeroTails, "--zero-tails", Command::kImport, "import"},
        {Option::kForce, "--force", Command::kImport, "import"},
        {Option::kDryRun, "--dry-run", Command::kImport, "import"},
    };
    for (const auto& owner : owners) {
      if (Given(owner.option) && command != owner.command) {
        parsed_.error = std::string(owner.name) + " belongs to " + std::string(owner.belongs_to);
        return;
      }
    }
    // A format not given stays unset here, so that ImportFormat can still go by the file name.
    if (options.format) {
      if (command == Command::kList) {
        parsed_.error = "--format belongs to check, export and import";
        return;
      }
      const bool text = *options.format == Format::kText;
      if (command == Command::kCheck && *options.format == Format::kCsv) {
        parsed_.error = "check writes text or json";
        return;
      }
      if (command != Command::kCheck && text) {
        parsed_.error =
            command == Command::kExport ? "export writes csv or json" : "import reads csv or json";
        return;
      }
    }
    // Import needs exactly one operand and the other commands take none: "list x" is refused,
    // naming 'x'.
    if (command == Command::kImport && operands_.size() != 1) {
      parsed_.error = "import takes one file";
    } else if (command != Command::kImport && !operands_.empty()) {
      parsed_.error = "unexpected argument '" + operands_.front() + "'";
    } else if (command == Command::kImport) {
      options.import_file = operands_.front();
    }
  }

  const std::vector<std::string>& args_;
  std::size_t k_ = 0;
  ParsedCommandLine parsed_;
  std::optional<Command> command_;
  std::vector<std::string> operands_;
  std::vector<Option> given_;
};

}  // namespace

// A const at namespace scope would be local to this file; the extern declaration in the header is
// what lets other files link to it.
const char kUsage[] =
    "usage: areatool [-f FILE] list [--count]\n"
    "       areatool [-f FILE] check [--strict] [--format text|json]\n"
    "       areatool [-f FILE] export [--format csv|json]\n"
    "       areatool [-f FILE] import [--format csv|json] [--keep-tails | --zero-tails]\n"
    "                                 [--force] [--dry-run] AREAS\n"
    "       areatool -h | --help | --version\n"
    "\n"
    "Works on VIVUDUZ.DAT in the current directory, or on the area file named by -f.\n"
    "  list      one line per area, as the editor's list shows it\n"
    "  check     reports every area that an unchanged Save in the editor would change, or that\n"
    "            breaks the file's rules; notes what is worth knowing but harms nothing\n"
    "  export    every area to standard output as CSV (the default) or JSON, UTF-8\n"
    "  import    replaces the area file with the areas in AREAS (- for standard input), after\n"
    "            checking every value; the format follows a .json name unless --format says\n"
    "\n"
    "Options:\n"
    "  -f FILE, --file FILE  the area file to work on (also --file=FILE, -fFILE)\n"
    "  --format FORMAT       check: text (the default) or json; export and import: csv or json\n"
    "  --count               list: only the number of areas\n"
    "  --strict              check: the notes count as problems too\n"
    "  --keep-tails          import: an area without its RecordTail keeps the tail of the area\n"
    "                        of the same number in the area file (zero bytes past its last)\n"
    "  --zero-tails          import: an area without its RecordTail gets 76 zero bytes\n"
    "  --force               import: AREAS without areas empties an area file that has some\n"
    "  --dry-run             import: checks everything and tells what would change; writes\n"
    "                        nothing\n"
    "  -h, --help            this text\n"
    "  --version             the version\n"
    "  --                    ends the options: what follows is the command or AREAS\n"
    "\n"
    "Exit status: 0 done, 1 problems found (check) or the import refused, 2 bad usage,\n"
    "3 a file could not be read or written, 4 import: an editor has the area file open.\n";

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  return Parser(args).Parse();
}

Format ImportFormat(const Options& options) {
  if (options.format) return *options.format;
  // Lowercasing first makes "AREAS.JSON" count as JSON. Standard input, "-", has no ending and is
  // read as CSV unless --format says otherwise.
  return codepage::AsciiLowered(options.import_file).ends_with(".json") ? Format::kJson
                                                                        : Format::kCsv;
}

}  // namespace areatool
