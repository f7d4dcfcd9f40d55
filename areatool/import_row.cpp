// SPDX-License-Identifier: MIT
#include "areatool/import_row.h"

#include <algorithm>

#include "areatool/message_text.h"
#include "areatool/text_position.h"

namespace areatool {

void ImportRow::Clear() {
  at = 0;
  missing_reported = false;
  // What else a cell holds is looked at only while it is present: a byte a cell, for every row.
  for (Cell& cell : cells)
    cell.present = false;
}

void PlaceProblems(std::string_view text, std::vector<Problem>& problems) {
  // In the order of the text, so that one count goes over it once.
  std::vector<Problem*> unplaced;
  for (Problem& problem : problems) {
    if (problem.line == 0) unplaced.push_back(&problem);
  }
  if (unplaced.empty()) return;
  std::stable_sort(unplaced.begin(), unplaced.end(),
                   [](const Problem* a, const Problem* b) { return a->at < b->at; });
  TextPosition position(text);
  for (Problem* problem : unplaced) {
    if (problem->shows_place) {
      const TextPlace place = position.PlaceAt(problem->at);
      problem->line = place.line;
      problem->place = place.column;
    } else {
      problem->line = position.LineAt(problem->at);
    }
  }
}

std::string FormatProblem(const std::string& file, const Problem& problem) {
  std::string text = file + ":" + std::to_string(problem.line);
  if (problem.place > 0) {
    text += ':';
    text += std::to_string(problem.place);
  }
  text += ": ";
  if (problem.names_area) {
    text += "area ";
    text += std::to_string(problem.area);
    text += ": ";
  }
  if (!problem.column.empty()) {
    text += "column ";
    text += Escaped(problem.column);
    text += ": ";
  }
  return text + problem.text;
}

}  // namespace areatool
