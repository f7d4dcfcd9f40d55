// SPDX-License-Identifier: MIT
#include "app/failure_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <ostream>

#include "app/console_prompt.h"
#include "areafile/failure.h"

namespace app {
namespace {

// Only the low 16 bits count, so the four digits and their terminator fit the buffer: 300 gives
// 012C, and 65537 wraps to 0001.
std::string Hex4(std::uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value & 0xFFFFU));
  return text;
}

std::string_view BaseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Padded(std::string_view name, std::size_t width) {
  std::string text(name);
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

std::string FailureReport::Line() const {
  return (file.empty() ? "" : file + ": ") + text + " in line 0 of module " +
         Padded(windows::ModuleName(module), 8) + " at address " + position;
}

// The directory is cut off before hashing, so the first group does not depend on where the source
// tree lies; files with the same base name share it.
std::string FailurePosition(std::string_view file_name, std::uint_least32_t line) {
  std::uint32_t hash = 2166136261U;
  for (const char c : BaseName(file_name)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  }
  return Hex4((hash >> 16) ^ (hash & 0xFFFFU)) + ":" + Hex4(line);
}

// Works in two passes: the first takes module and place from a tag and unwraps the failure inside
// it, the second sorts that failure by type to get its text. With no exception being handled, the
// bare throw would terminate the program.
FailureReport ReportCurrentException() {
  FailureReport report;
  std::exception_ptr raised = std::current_exception();
  windows::CodePosition where;
  try {
    throw;
  } catch (const windows::ModuleFailure& tagged) {
    report.module = tagged.module;
    where = tagged.where;
    raised = tagged.failure;
  } catch (...) {
  }
  report.position = FailurePosition(where.file, where.line);
  try {
    std::rethrow_exception(raised);
  } catch (const areafile::Failure& failure) {
    report.text = failure.Text();
    report.file = failure.File();
    // A Failure carries its own place, which replaces the tag's.
    report.position = FailurePosition(failure.Where().file, failure.Where().line);
  } catch (const std::bad_alloc&) {
    // Must come before std::exception, its base class, which would otherwise catch it.
    report.text = areafile::FailureText(areafile::FailureCode::kOutOfMemory);
  } catch (const std::exception& error) {
    report.text = error.what();
  } catch (...) {
  }
  // Reached with no text by exceptions of other types and by an empty what().
  if (report.text.empty()) report.text = areafile::kUnprintableError;
  return report;
}

ReportTo StandardOutputDestination() {
  if (isatty(STDOUT_FILENO) == 0) return ReportTo::kFile;
  // tcgetsid answers only for the controlling terminal of the caller's session.
  const bool console =
      isatty(STDIN_FILENO) != 0 && tcgetsid(STDIN_FILENO) >= 0 && tcgetsid(STDOUT_FILENO) >= 0;
  return console ? ReportTo::kConsole : ReportTo::kTerminal;
}

void ShowFailureReport(const FailureReport& report, std::ostream& out, ReportTo to) {
  if (to != ReportTo::kConsole) {
    if (to == ReportTo::kTerminal) out << '\n';
    out << report.Line() << '\n' << std::flush;
    return;
  }
  // Keys typed before the prompt do not count; the one after it is read whole, unechoed.
  const console::RawInput raw;
  // The terminal's answer has no line end, so line-edited input would hold it back; raw must
  // already be in force. No answer counts as another column, at worst adding a blank line.
  if (!console::CursorInFirstColumn(out)) out << '\n';
  // The wait reads the descriptor directly, so the prompt has to be flushed first.
  out << report.Line() << '\n' << '\n' << "Press any key to return to system" << std::flush;
  console::WaitForWholeKey();
  out << '\n' << std::flush;
}

}  // namespace app
