// SPDX-License-Identifier: MIT
// Where a text stops being JSON, and what was expected there, in the words of the import's
// messages. The reader of the areas is told only that the text is not JSON; this finds out
// where and why, for that one message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace areatool {

struct JsonSyntaxError {
  std::size_t offset = 0;  // of the byte at fault
  std::string text;        // "expected ':' after the member name, found '1'"
};

// Whether the text is exactly one JSON number (RFC 8259: no plus sign, no leading zero, digits
// on both sides of a point).
bool IsJsonNumber(std::string_view text);

// The first fault of the text as JSON (RFC 8259), or none when it is valid JSON.
std::optional<JsonSyntaxError> FindJsonSyntaxError(std::string_view text);

}  // namespace areatool
