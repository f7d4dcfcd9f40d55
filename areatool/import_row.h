// SPDX-License-Identifier: MIT
// What the readers of the text formats hand over: one area's values as written, with the lines
// they stand on, and the problems found on the way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
  // The text, or the number as written: where it stands in the text, or in the reader's own
  // memory when the reader had to make it (a doubled quote, an escape), until the row's sink
  // returns.
  std::string_view text;
  bool boolean = false;
  std::size_t at = 0;  // where its place in the text starts, in bytes from the text's start
};

struct ImportRow {
  std::size_t at = 0;      // where the area starts in the text
  std::size_t number = 0;  // its place among the text's areas, from 1
  std::array<Cell, kFieldCount> cells{};
  // The reader has already reported the columns that are missing from this row.
  bool missing_reported = false;

  // Makes the row empty for the next area: every cell not present.
  void Clear();
};

// A problem is found where it stands in the text, in bytes, while the text is read; its line
// (and column) is counted only once the reading is done, for the few problems there are
// (PlaceProblems), rather than for every value of a large import that has none.
struct Problem {
  std::size_t at = 0;    // in bytes from the start of the text
  std::string column{};  // empty when the problem is not one column's
  std::string text{};
  // A fault of the text itself, shown with its place on the line; the problem of a value is
  // told by its line and column name.
  bool shows_place = false;
  // The area whose value it is (its place among the text's areas), 0 for none; named, with the
  // place on the line, where the area shares its line with another (JSON on one line).
  std::size_t area = 0;
  bool names_area = false;
  // Counted from `at`, or given by the reader when it counted them itself; 0 until then.
  std::size_t line = 0;
  std::size_t place = 0;  // in characters from 1, for a problem that shows its place
};

// Gives every problem that has no line yet its line, and its place when it shows one, counted
// from `at` in `text`.
void PlaceProblems(std::string_view text, std::vector<Problem>& problems);

// "FILE:LINE: column NAME: problem", "FILE:LINE: problem" without a column, or
// "FILE:LINE:PLACE: problem" for a fault of the text at that place; "FILE:LINE:PLACE: area N:
// column NAME: problem" for a problem that names its area. The column's name is shown escaped.
std::string FormatProblem(const std::string& file, const Problem& problem);

using RowSink = std::function<void(const ImportRow&)>;

}  // namespace areatool
