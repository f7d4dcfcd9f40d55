// SPDX-License-Identifier: MIT
// Imported text as the import's messages show it: every character that a terminal would not
// show as itself written out, so that a message never carries a raw control character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace areatool {

// Whether a terminal shows the character as a glyph of its own: not a control character, a
// combining mark, a format character (zero width, direction marks) or a variation selector.
bool StandsAlone(char32_t ch);

// How many characters of a text a message shows: a longer one is cut there, so that a value of
// a million characters does not make a line of a megabyte.
inline constexpr std::size_t kShownCharacters = 40;

// UTF-8 text with the characters that stand alone as they are; tab, line feed and carriage
// return as \t, \n and \r, a backslash as \\, other control characters and bytes that are not
// UTF-8 as \xNN, and any other character by its number, U+0301. Past its first
// kShownCharacters characters a text is cut, "..." marking the cut.
std::string Escaped(std::string_view text);

// The same between double quotes, as a value is shown: "Games".
std::string Quoted(std::string_view text);

// "1 character", "2 characters".
std::string Counted(std::size_t count, std::string_view thing);

// How many characters UTF-8 text holds, a byte that is not UTF-8 counting as one.
std::size_t CharacterCount(std::string_view text);

}  // namespace areatool
