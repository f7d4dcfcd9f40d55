// SPDX-License-Identifier: MIT
#include "areatool/tool.h"

#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>

#include "areaedit/version.h"
#include "areafile/area_list_line.h"
#include "areafile/failure.h"
#include "areafile/file_location.h"
#include "areatool/area_builder.h"
#include "areatool/area_values.h"
#include "areatool/board.h"
#include "areatool/check.h"
#include "areatool/command_line.h"
#include "areatool/csv_format.h"
#include "areatool/descriptor_output.h"
#include "areatool/import_text.h"
#include "areatool/json_format.h"
#include "areatool/json_reader.h"
#include "areatool/message_text.h"
#include "areatool/text_position.h"

namespace areatool {
namespace {

// Output is collected and handed on in pieces of about this size.
constexpr std::size_t kOutputChunk = 1 << 16;

void Report(const ToolStreams& streams, const std::string& text) {
  streams.err << "areatool: " << text << '\n';
}

// What a reader says when it waits while the editor moves records.
areafile::WaitNotice WaitingNotice(const Options& options, const ToolStreams& streams) {
  return [&options, &streams](const areafile::BoardHolder& writer) {
    std::string who = "another program";
    if (writer.pid != 0) {
      who = (writer.program.empty() ? std::string("a program") : writer.program) + ", process " +
            std::to_string(writer.pid) + ",";
    }
    Report(streams, "waiting while " + who + " moves the areas of " + options.area_file);
  };
}

int List(const Options& options, const ToolStreams& streams, areafile::FileServices& services) {
  const Board board = ReadBoard(options.area_file, services, WaitingNotice(options, streams));
  if (options.count) {
    streams.out << board.areas.size() << '\n';
    return kDone;
  }
  std::string out;
  for (std::size_t k = 0; k < board.areas.size(); ++k) {
    out += streams.text.FromCodePage(
        areafile::AreaListLine(static_cast<std::int16_t>(k + 1), board.areas[k]));
    out += '\n';
    if (out.size() >= kOutputChunk) {
      streams.out << out;
      out.clear();
    }
  }
  streams.out << out;
  return kDone;
}

int Check(const Options& options, const ToolStreams& streams, areafile::FileServices& services) {
  Board board;
  try {
    board = ReadBoard(options.area_file, services, WaitingNotice(options, streams));
  } catch (const TooManyRecords& error) {
    // What check finds wrong with the file as a whole; list and export refuse with the same.
    Report(streams, error.what());
    return kProblemsFound;
  }
  const std::vector<Finding> findings = CheckBoard(board);
  if (options.format == Format::kJson) {
    streams.out << CheckJson(options.area_file, board.areas.size(), findings);
  } else {
    streams.out << CheckText(findings);
  }
  return FailsCheck(findings, options.strict) ? kProblemsFound : kDone;
}

// "4", "4 and 9", "4, 9 and 12"; past the first few, how many more.
std::string AreaNumbers(const std::vector<std::size_t>& numbers) {
  constexpr std::size_t kShown = 10;
  const std::size_t shown = numbers.size() > kShown ? kShown : numbers.size();
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) {
    if (k > 0) text += k + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[k]);
  }
  if (numbers.size() > shown) text += " and " + std::to_string(numbers.size() - shown) + " more";
  return text;
}

int Export(const Options& options, const ToolStreams& streams, areafile::FileServices& services) {
  const Board board = ReadBoard(options.area_file, services, WaitingNotice(options, streams));
  if (board.trailing_bytes > 0) {
    // No area, and the editor's rewrite drops it too; still, the operator hears of it.
    Report(streams, options.area_file + ": the partial record of " +
                        std::to_string(board.trailing_bytes) +
                        " bytes at the end is no area and is not exported");
  }
  const Format format = options.format.value_or(Format::kCsv);
  std::vector<std::size_t> other_flag_bytes;
  std::string out;
  if (format == Format::kCsv) {
    AppendCsvHeader(out);
  } else {
    AppendJsonStart(out);
  }
  for (std::size_t k = 0; k < board.areas.size(); ++k) {
    const areafile::FileAreaRecord& record = board.areas[k];
    if (HoldsOtherFlagByte(record)) other_flag_bytes.push_back(k + 1);
    if (format == Format::kCsv) {
      AppendCsvArea(ExportedValues(record), out);
    } else {
      AppendJsonArea(ExportedValues(record), k == 0, out);
    }
    if (out.size() >= kOutputChunk) {
      streams.out << out;
      out.clear();
    }
  }
  if (format == Format::kJson) AppendJsonEnd(board.areas.empty(), out);
  streams.out << out;
  if (!other_flag_bytes.empty()) {
    // Exported as the list shows them; an import then writes 1 where the file held another byte.
    const bool one = other_flag_bytes.size() == 1;
    Report(streams, options.area_file + ": " + (one ? "area " : "areas ") +
                        AreaNumbers(other_flag_bytes) + (one ? " holds" : " hold") +
                        " a flag byte other than 0 and 1, exported as set, as the list shows it");
  }
  return kDone;
}

// The format of the text to import: the one given or the name's (.json); without --format a
// text whose first character other than blanks is [ or { is JSON too, which no CSV header of
// the record's fields starts with.
Format ImportFormatOf(const Options& options, std::string_view text) {
  const Format named = ImportFormat(options);
  if (options.format || named == Format::kJson) return named;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const bool json = first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
  return json ? Format::kJson : Format::kCsv;
}

// The text of the file to import, or none after reporting why it cannot be read.
std::optional<std::string> TextToImport(const Options& options, const ToolStreams& streams) {
  try {
    if (options.import_file == "-") return ReadImportText(streams.in);
    return ReadImportText(options.import_file);
  } catch (const ImportTextError& error) {
    Report(streams, error.what());
    return std::nullopt;
  }
}

bool SameAreas(std::span<const areafile::FileAreaRecord> a,
               std::span<const areafile::FileAreaRecord> b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

int Import(const Options& options, const ToolStreams& streams, areafile::FileServices& services) {
  const std::optional<std::string> import_text = TextToImport(options, streams);
  if (!import_text) return kFileTrouble;
  const std::string_view text = *import_text;
  // Standard input by that name in every message, as its read failures name it.
  const std::string name =
      options.import_file == "-" ? std::string(kStandardInput) : options.import_file;
  // The import's own from here on: no editor changes the file between this read and the
  // replacement.
  BoardImport board(options.area_file, services);
  const BoardView& current = board.Current();
  AreaBuilder builder;
  std::vector<Problem> problems;
  const RowSink sink = [&builder](const ImportRow& row) { builder.Add(row); };
  // An empty text holds no areas, as a CSV header alone and [] do: the check below refuses it
  // for a board with areas unless --force, whatever its format.
  if (!text.empty()) {
    if (ImportFormatOf(options, text) == Format::kCsv) {
      ReadCsv(text, sink, problems);
    } else {
      ReadJson(text, sink, problems);
    }
  }
  for (Problem& problem : problems)
    builder.AddProblem(std::move(problem));
  builder.ResolveTails(options.missing_tails, current.areas, options.area_file);
  const std::vector<Problem> all = builder.Problems(text);
  if (!all.empty()) {
    for (const Problem& problem : all)
      streams.err << FormatProblem(name, problem) << '\n';
    Report(streams, std::to_string(all.size()) + (all.size() == 1 ? " problem; " : " problems; ") +
                        options.area_file + " is unchanged");
    return kProblemsFound;
  }
  const std::span<const areafile::FileAreaRecord> records = builder.Records();
  // An empty file, or one cut off before its first area, would empty the board without a word.
  if (records.empty() && !current.areas.empty() && !options.force) {
    Report(streams, name + " holds no areas, and --force is not given; " + options.area_file +
                        " is unchanged");
    return kProblemsFound;
  }
  const bool unchanged = current.trailing_bytes == 0 && SameAreas(current.areas, records);
  std::string summary = options.area_file + ": ";
  if (unchanged) {
    summary += "unchanged";
  } else {
    summary +=
        Counted(current.areas.size(), "area") + " replaced by " + std::to_string(records.size());
    if (current.trailing_bytes > 0) summary += ", the partial record at its end dropped";
  }
  if (options.dry_run) {
    if (!unchanged) board.EnsureReplacementPossible(records.size_bytes());
    summary += " (dry run: nothing written)";
  } else if (!unchanged) {
    board.Replace(records);
  }
  streams.err << summary << '\n';
  return kDone;
}

// Without -f the area file is found in the current directory as the editor finds it: the
// exact name, else the one entry of that name in another case (a board copied from DOS media).
// A missing file keeps the plain name, so that the message names what was looked for.
void FindAreaFile(Options& options, areafile::FileServices& services) {
  if (options.area_file_named) return;
  try {
    std::string found = areafile::LocateAreaFile(services);
    if (!found.empty()) options.area_file = std::move(found);
  } catch (const areafile::Failure& failure) {
    throw BoardError(options.area_file + ": " + failure.Text());
  }
}

int RunCommand(Options& options, const ToolStreams& streams, areafile::FileServices& services) {
  if (options.command != Command::kHelp && options.command != Command::kVersion)
    FindAreaFile(options, services);
  switch (options.command) {
    case Command::kHelp:
      streams.out << kUsage;
      return kDone;
    case Command::kVersion:
      streams.out << "areatool " << areaedit::kVersion << '\n';
      return kDone;
    case Command::kList:
      return List(options, streams, services);
    case Command::kCheck:
      return Check(options, streams, services);
    case Command::kExport:
      return Export(options, streams, services);
    case Command::kImport:
      break;  // the one command left, after the switch so that every path returns
  }
  return Import(options, streams, services);
}

// ": " and the system's reason why the output failed, when the stream kept it.
std::string OutputFailure(const std::ostream& out) {
  const auto* descriptor = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
  if (descriptor == nullptr || descriptor->Error() == 0) return {};
  return std::string(": ") + std::strerror(descriptor->Error());
}

}  // namespace

int RunTool(const std::vector<std::string>& args, const ToolStreams& streams,
            areafile::FileServices& services) {
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    Report(streams, parsed.error);
    streams.err << "Try 'areatool --help'.\n";
    return kBadUsage;
  }
  Options& options = parsed.options;
  try {
    const int status = RunCommand(options, streams, services);
    // Output that never arrived (a full disk, a closed pipe) is no success, and no "problems
    // found" either.
    streams.out.flush();
    if (!streams.out) {
      Report(streams, "standard output: cannot write" + OutputFailure(streams.out));
      return kFileTrouble;
    }
    return status;
  } catch (const BoardError& error) {
    Report(streams, error.what());
    return kFileTrouble;
  } catch (const areafile::BoardInUse& in_use) {
    Report(streams, areafile::OpenElsewhereText(options.area_file, in_use.Holder()) + "; " +
                        options.area_file + " is unchanged");
    return kBoardInUse;
  }
}

}  // namespace areatool
