// SPDX-License-Identifier: MIT
#include "areatool/text_position.h"

#include <algorithm>
#include <cstring>

namespace areatool {

TextPosition::TextPosition(std::string_view text)
    : text_(text), has_carriage_returns_(text.find('\r') != std::string_view::npos) {}

int TextPosition::LineAt(std::size_t offset) {
  offset = std::min(offset, text_.size());
  if (offset <= counted_) return line_;
  if (!has_carriage_returns_) {
    // Only LF ends a line here: memchr finds them far faster than a loop over every byte.
    const char* at = text_.data() + counted_;
    const char* const end = text_.data() + offset;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      at = static_cast<const char*>(found) + 1;
      ++line_;
      line_start_ = static_cast<std::size_t>(at - text_.data());
    }
  } else {
    for (std::size_t k = counted_; k < offset; ++k) {
      const char c = text_[k];
      // The CR of a CR LF is no line break of its own; its LF is.
      if (c == '\n' || (c == '\r' && (k + 1 >= text_.size() || text_[k + 1] != '\n'))) {
        ++line_;
        line_start_ = k + 1;
      }
    }
  }
  counted_ = offset;
  return line_;
}

TextPlace TextPosition::PlaceAt(std::size_t offset) {
  offset = std::min(offset, text_.size());
  TextPlace place;
  place.line = LineAt(offset);
  // Every byte that does not continue a UTF-8 character starts one.
  for (std::size_t k = line_start_; k < offset; ++k) {
    if ((static_cast<unsigned char>(text_[k]) & 0xC0) != 0x80) ++place.column;
  }
  return place;
}

TextPlace PlaceIn(std::string_view text, std::size_t offset) {
  return TextPosition(text).PlaceAt(offset);
}

}  // namespace areatool
