// SPDX-License-Identifier: MIT
// A file read through a mapping can be cut short by another program while it is read; a read of
// a page past its new end then raises SIGBUS, which would end the process without a word. While
// a guard lives, such a read inside its range ends the process with a message and a status of
// its own instead. A SIGBUS anywhere else keeps the action it had.
#pragma once

#include <cstddef>
#include <string>

namespace areatool {

class CutShortGuard {
 public:
  // `message` (a whole line) goes to standard error, then the process ends with `status`, when
  // a read inside the `length` bytes from `start` finds the file behind them cut short.
  CutShortGuard(const void* start, std::size_t length, std::string message, int status);
  ~CutShortGuard();
  CutShortGuard(const CutShortGuard&) = delete;
  CutShortGuard& operator=(const CutShortGuard&) = delete;
};

}  // namespace areatool
