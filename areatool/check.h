// SPDX-License-Identifier: MIT
// What check finds in an area file: problems, which an unchanged Save in the editor would change
// or which break the file's rules, and notes, which are worth knowing but harm nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "areatool/board.h"

namespace areatool {

struct Finding {
  std::size_t area = 0;  // the area's number; a trailing partial record counts as the next one
  std::string field;     // the field's record name; empty when the finding is not one field's
  std::string message;   // what was found, as the line after "area N: " says it
  bool note = false;
};

// Every finding, by area and within an area in the order of the fields.
std::vector<Finding> CheckBoard(const Board& board);

// Whether check ends with status 1: a problem, or with `strict` any finding.
bool FailsCheck(const std::vector<Finding>& findings, bool strict);

// One line per finding: "area N: message", a note as "area N: note: message".
std::string CheckText(const std::vector<Finding>& findings);

// The findings as one JSON object: the file, its number of areas, the problems and the notes,
// each an object of area, field (null when none) and message.
std::string CheckJson(const std::string& file, std::size_t areas,
                      const std::vector<Finding>& findings);

}  // namespace areatool
