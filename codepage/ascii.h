// SPDX-License-Identifier: MIT
// Small text rules that every layer shares, in ASCII whatever the locale says a letter or a
// digit is: digits and hex digits, printable and control characters, case folding, comparing
// without regard to case, trimming blanks, and whether a character set name is UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The value of a hex digit in either case; -1 for any other character.
constexpr int AsciiHexValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A visible character or the blank of ASCII (0x20 to 0x7E), whose byte is the same in the code
// page, in UTF-8 and in every terminal's character set.
constexpr bool IsPrintableAscii(char32_t c) {
  return c >= 0x20 && c < 0x7F;
}
// A control character of Unicode: C0 (below 0x20), DEL and C1 (0x80 to 0x9F). None is text,
// whatever the code page draws for its byte.
constexpr bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

std::string AsciiLowered(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start);

// Without the blanks (spaces) at its start, at its end, or at either end. Inline: an import
// trims three values of every area, nearly all of them without a blank to take.
constexpr std::string_view WithoutLeadingBlanks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ')
    ++first;
  return text.substr(first);
}
constexpr std::string_view WithoutTrailingBlanks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ')
    --end;
  return text.substr(0, end);
}
constexpr std::string_view TrimBlanks(std::string_view text) {
  return WithoutTrailingBlanks(WithoutLeadingBlanks(text));
}

// Whether a character set name, as nl_langinfo(CODESET) gives it, is UTF-8: in any case, with or
// without a hyphen or underscore ("UTF-8", "utf8", "utf_8"). The one rule for the screen, the
// keyboard and areatool's output alike.
bool IsUtf8Charset(std::string_view charset);

}  // namespace codepage
