// SPDX-License-Identifier: MIT
#include "areatool/import_row.h"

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
  std::string text = file + ":" + std::to_string(problem.line) + ": ";
  if (!problem.column.empty()) text += "column " + problem.column + ": ";
  return text + problem.text;
}

}  // namespace areatool
