// SPDX-License-Identifier: MIT
#include "areatool/import_row.h"

#include "areatool/message_text.h"

namespace areatool {

void ImportRow::Clear() {
  line = 0;
  missing_reported = false;
  for (Cell& cell : cells) {
    cell.present = false;
    cell.text.clear();
  }
}

std::string FormatProblem(const std::string& file, const Problem& problem) {
  std::string text = file + ":" + std::to_string(problem.line);
  if (problem.place > 0) {
    text += ':';
    text += std::to_string(problem.place);
  }
  text += ": ";
  if (!problem.column.empty()) {
    text += "column ";
    text += Escaped(problem.column);
    text += ": ";
  }
  return text + problem.text;
}

}  // namespace areatool
