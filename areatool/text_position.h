// SPDX-License-Identifier: MIT
// Where a byte of an imported text stands, as an editor shows it: its line and its column.
#pragma once

#include <cstddef>
#include <string_view>

namespace areatool {

// The UTF-8 byte-order mark that some programs put before a text; no column counts it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Counted in std::size_t, which no text in memory can overflow.
struct TextPlace {
  std::size_t line = 1;
  std::size_t column = 1;  // in characters, counting from 1
};

// Finds the lines of the bytes of one text, in the order the readers meet them: each look-up
// counts only the line breaks since the one before, so that a reader that goes from the start
// to the end counts every byte once. A line ends with LF, CR LF or a CR alone.
class TextPosition {
 public:
  explicit TextPosition(std::string_view text);

  // The line of the byte at `offset`, which is not before the offset of the look-up before.
  std::size_t LineAt(std::size_t offset);
  // Its line and column.
  TextPlace PlaceAt(std::size_t offset);

 private:
  std::string_view text_;
  bool has_carriage_returns_;
  std::size_t counted_ = 0;  // the line breaks before this offset are counted
  std::size_t line_ = 1;
};

// The line and column of `offset` in `text`, counted from the start.
TextPlace PlaceIn(std::string_view text, std::size_t offset);

}  // namespace areatool
