// SPDX-License-Identifier: MIT
// The area file as the tool reads and replaces it.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Reads every area of the file at `path`, found and opened as the editor opens VIVUDUZ.DAT (a
// link followed). Throws TooManyRecords for a file of more than 32767 records, BoardError for
// any other trouble.
Board ReadBoard(const std::string& path, areafile::FileServices& services);

// Throws unless the file at `path` is there to be replaced and may be written.
void EnsureReplaceable(const std::string& path, areafile::FileServices& services);

// Replaces the file at `path`, which must exist, with exactly these areas through the editor's
// safe rewrite: a scratch file beside it, flushed, given the old file's mode and owner, then
// renamed over it. The old file stays whole on any failure.
void ReplaceBoard(const std::string& path, const std::vector<areafile::FileAreaRecord>& areas,
                  areafile::FileServices& services);

}  // namespace areatool
