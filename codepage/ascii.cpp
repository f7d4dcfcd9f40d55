// SPDX-License-Identifier: MIT
#include "codepage/ascii.h"

namespace codepage {

std::string AsciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    c = AsciiLower(c);
  return lowered;
}

// With the sizes equal, the prefix test covers both texts whole: "Com1" equals "COM1" but not
// "COM10".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(start[i])) return false;
  }
  return true;
}

bool IsUtf8Charset(std::string_view charset) {
  std::string name;
  for (const char c : charset) {
    // Separators go wherever they stand, so "UTF-8" and "utf_8" both collect as "utf8", while
    // "utf-16" gives "utf16" and fails.
    if (c != '-' && c != '_') name.push_back(AsciiLower(c));
  }
  return name == "utf8";
}

}  // namespace codepage
