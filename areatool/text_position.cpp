// SPDX-License-Identifier: MIT
#include "areatool/text_position.h"

#include <algorithm>

#include "codepage/codepage.h"

namespace areatool {

TextPosition::TextPosition(std::string_view text)
    : text_(text), has_carriage_returns_(text.find('\r') != std::string_view::npos) {}

std::size_t TextPosition::LineAt(std::size_t offset) {
  offset = std::min(offset, text_.size());
  if (offset <= counted_) return line_;
  const char* const from = text_.data() + counted_;
  const char* const to = text_.data() + offset;
  // Only a text with CRs needs the look at each one's next byte.
  line_ += static_cast<std::size_t>(std::count(from, to, '\n'));
  if (has_carriage_returns_) {
    for (std::size_t k = counted_; k < offset; ++k) {
      // The CR of a CR LF is no line break of its own; its LF is.
      if (text_[k] == '\r' && (k + 1 >= text_.size() || text_[k + 1] != '\n')) ++line_;
    }
  }
  counted_ = offset;
  return line_;
}

TextPlace TextPosition::PlaceAt(std::size_t offset) {
  offset = std::min(offset, text_.size());
  TextPlace place;
  place.line = LineAt(offset);
  // The line starts after the last line break before the offset.
  const std::size_t last_break = text_.substr(0, offset).find_last_of("\r\n");
  std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  // A byte-order mark at the start of the text is no character of its first line.
  if (line_start == 0 && offset >= kByteOrderMark.size() && text_.starts_with(kByteOrderMark)) {
    line_start = kByteOrderMark.size();
  }
  // Every byte that does not continue a UTF-8 character starts one.
  for (std::size_t k = line_start; k < offset; ++k) {
    if (!codepage::IsUtf8Continuation(static_cast<std::uint8_t>(text_[k]))) ++place.column;
  }
  return place;
}

TextPlace PlaceIn(std::string_view text, std::size_t offset) {
  return TextPosition(text).PlaceAt(offset);
}

}  // namespace areatool
