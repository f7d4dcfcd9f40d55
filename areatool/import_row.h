// SPDX-License-Identifier: MIT
// What the readers of the text formats hand over: one area's values as written, with the lines
// they stand on, and the problems found on the way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "areatool/fields.h"

namespace areatool {

// One value of an imported area, as the format gave it.
struct Cell {
  enum class Type {
    kText,    // a CSV field or a JSON string
    kNumber,  // a JSON number, its text as written
    kBool,    // JSON true or false
    kNull,    // JSON null
    kNested,  // a JSON array or object
  };
  bool present = false;
  Type type = Type::kText;
  std::string text;  // the text, or the number as written
  bool boolean = false;
  int line = 0;
};

struct ImportRow {
  int line = 0;  // where the area starts
  std::array<Cell, kFieldCount> cells{};
  // The reader has already reported the columns that are missing from this row.
  bool missing_reported = false;

  void Clear();
};

struct Problem {
  int line = 0;
  std::string column;  // empty when the problem is not one column's
  std::string text;
  // Where on the line a fault of the text itself stands, in characters from 1; 0 for the
  // problem of a value, which is told by its line and column name.
  int place = 0;
};

// "FILE:LINE: column NAME: problem", "FILE:LINE: problem" without a column, or
// "FILE:LINE:PLACE: problem" for a fault of the text at that place. The column's name is shown
// escaped.
std::string FormatProblem(const std::string& file, const Problem& problem);

using RowSink = std::function<void(const ImportRow&)>;

}  // namespace areatool
