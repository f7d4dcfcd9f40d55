// SPDX-License-Identifier: MIT
// Turns imported rows into records, checking every value first: a record is made only from a
// row whose values all fit, so nothing reaches the file unless the whole import is clean.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areafile/record.h"
#include "areatool/command_line.h"
#include "areatool/import_row.h"

namespace areatool {

class AreaBuilder {
 public:
  // Checks every value of the row and, when all fit, adds its record. The record is what the
  // editor's Save makes of the same values typed into a fresh area: strings trimmed of blanks,
  // paths given their closing backslash, blank padding, and the tail as given. An area whose
  // tail is not given (no RecordTail, or an empty one) gets 76 zero bytes until ResolveTails.
  void Add(const ImportRow& row);
  void AddProblem(Problem problem) { problems_.push_back(std::move(problem)); }

  std::size_t Rows() const { return rows_; }

  // Once every row is in: what becomes of the areas whose tail was not given. Refused, a
  // problem that names the two options; kept, each from the area of the same number in
  // `current` (zero bytes past its last area); or zero bytes.
  void ResolveTails(MissingTails missing, std::span<const areafile::FileAreaRecord> current,
                    const std::string& area_file);

  std::span<const areafile::FileAreaRecord> Records() const { return records_; }
  // Every problem so far, by line: their lines counted in `text`, the text read.
  std::vector<Problem> Problems(std::string_view text) const;

 private:
  // Marks the problems of an area that starts on the line of the area before or after it (JSON
  // written on one line), whose line alone does not tell which area they are of: they name
  // their area and show their place on the line.
  void NameAreasSharingLines(std::string_view text, std::vector<Problem>& problems) const;

  std::vector<areafile::FileAreaRecord> records_;
  // Where each row starts, by its place among the text's areas, in the order of the text.
  struct AreaStart {
    std::size_t number;
    std::size_t at;
  };
  std::vector<AreaStart> starts_;
  std::vector<Problem> problems_;
  std::size_t rows_ = 0;
  // The records whose tail was not given, and the row of the first of them.
  std::vector<std::size_t> tailless_;
  std::size_t tailless_rows_ = 0;
  std::size_t first_tailless_at_ = 0;
};

}  // namespace areatool
