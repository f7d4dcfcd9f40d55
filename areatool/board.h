// SPDX-License-Identifier: MIT
// The area file as the tool reads and replaces it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/board_lock.h"
#include "areafile/file_services.h"
#include "areafile/record.h"

namespace areatool {

// The file cannot be read or written; the text names the file and the cause.
class BoardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file holds more whole records than a board has areas: no program reads it as one. The
// text names the file, the count and the limit.
class TooManyRecords : public BoardError {
 public:
  using BoardError::BoardError;
};

struct Board {
  std::vector<areafile::FileAreaRecord> areas;
  std::size_t trailing_bytes = 0;  // of a partial record at the end, which is no area
};

// The areas of a board where they lie, for a look at them that copies none.
struct BoardView {
  std::span<const areafile::FileAreaRecord> areas;
  std::size_t trailing_bytes = 0;
};

// Reads every area of the file at `path`, found and opened as the editor opens VIVUDUZ.DAT (a
// link followed), as a reader: while a writer moves records it waits (telling `notice` after a
// while) and then reads them all in place. Throws TooManyRecords for a file of more than 32767
// records, BoardError for any other trouble.
Board ReadBoard(const std::string& path, areafile::FileServices& services,
                const areafile::WaitNotice& notice = {});

// The area file held as an import's own, from the reading of its areas to their replacement:
// no other writer (an editor, another import) changes it meanwhile. While another one holds
// it, the constructor throws areafile::BoardInUse before anything is read. The file must
// exist: a mistyped name makes no new board.
class BoardImport {
 public:
  BoardImport(const std::string& path, areafile::FileServices& services);
  ~BoardImport();
  BoardImport(const BoardImport&) = delete;
  BoardImport& operator=(const BoardImport&) = delete;

  // The areas the file holds now: in the file's mapping, which no other writer changes while
  // the import holds the file (a copy when the file cannot be mapped).
  const BoardView& Current() const { return current_; }
  // Throws unless the file may be written: one that may not is not replaced behind its owner's
  // back, as the editor's Exit does not.
  void EnsureReplaceable() const;
  // Throws unless the file may be written, a scratch file can be made beside it and the file
  // system has room for the new file of `bytes`, as the replacement needs: what a dry run
  // checks.
  void EnsureReplacementPossible(std::size_t bytes) const;
  // Replaces the file with exactly these areas through the editor's safe rewrite: a scratch file
  // of the import's own beside it, flushed, given the old file's mode and owner, then renamed
  // over it. The old file stays whole on any failure.
  void Replace(std::span<const areafile::FileAreaRecord> areas);

 private:
  std::string path_;
  areafile::FileServices& services_;
  std::unique_ptr<areafile::AreaFile> file_;
  std::unique_ptr<areafile::AreaFile::Reader> reader_;
  Board copy_;  // the areas read, when the mapping does not hold them
  BoardView current_;
};

}  // namespace areatool
