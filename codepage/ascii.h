// SPDX-License-Identifier: MIT
// Small text rules that every layer shares, in ASCII whatever the locale says a letter is: case
// folding, comparing without regard to case, trimming blanks, and whether a character set name
// is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLowered(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start);

// Without the blanks (spaces) at either end.
std::string_view TrimBlanks(std::string_view text);

// Whether a character set name, as nl_langinfo(CODESET) gives it, is UTF-8: in any case, with or
// without a hyphen or underscore ("UTF-8", "utf8", "utf_8"). The one rule for the screen, the
// keyboard and areatool's output alike.
bool IsUtf8Charset(std::string_view charset);

}  // namespace codepage
