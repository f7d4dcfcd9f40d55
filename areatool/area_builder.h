// SPDX-License-Identifier: MIT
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
  // Takes over the rows of a builder that was given the rows after this one's, as if they had
  // been added here. Only while both hold no more rows together than the file holds areas,
  // since the row past the last area is reported by its place in the whole import.
  void Append(AreaBuilder&& later);

  int Rows() const { return rows_; }

  const std::vector<areafile::FileAreaRecord>& Records() const { return records_; }
  // Every problem so far, by line.
  std::vector<Problem> Problems() const;

 private:
  std::vector<areafile::FileAreaRecord> records_;
  std::vector<Problem> problems_;
  int rows_ = 0;
};

}  // namespace areatool
