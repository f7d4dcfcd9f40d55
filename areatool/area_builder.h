// Turns imported rows into records, checking every value first: a record is made only from a
// row whose values all fit, so nothing reaches the file unless the whole import is clean.
#pragma once

#include <vector>

#include "areafile/record.h"
#include "areatool/import_row.h"

namespace areatool {

class AreaBuilder {
 public:
  // Checks every value of the row and, when all fit, adds its record. The record is what the
  // editor's Save makes of the same values typed into a fresh area: strings trimmed of blanks,
  // paths given their closing backslash, blank padding, and the tail as given (76 zero bytes
  // without a RecordTail column).
  void Add(const ImportRow& row);
  void AddProblem(Problem problem) { problems_.push_back(std::move(problem)); }

  const std::vector<areafile::FileAreaRecord>& Records() const { return records_; }
  // Every problem so far, by line.
  std::vector<Problem> Problems() const;

 private:
  std::vector<areafile::FileAreaRecord> records_;
  std::vector<Problem> problems_;
  int rows_ = 0;
};

}  // namespace areatool
