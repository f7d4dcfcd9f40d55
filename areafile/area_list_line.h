// SPDX-License-Identifier: MIT
// The one line of text that stands for an area in a list of areas, and the area number read
// back from such a line.
#pragma once

#include <cstdint>
#include <string>

#include "areafile/record.h"

namespace areafile {

// " 3. Games" padded to 45 characters, then the five flag columns and the access level:
// " 3. Games<36 blanks>T  >=   F   T   F    10". A first part longer than 45 characters (area
// 100 and up with a long description) keeps its length and pushes the columns to the right.
std::string AreaListLine(std::int16_t area, const FileAreaRecord& record);
// The most characters a line can have: a blank, a number of six (a sign and five digits), ". ",
// 40 of the description, 21 of the flag columns and an access level of six.
inline constexpr std::size_t kLongestAreaListLine = 1 + 6 + 2 + 40 + 21 + 6;

// The same line appended to `line`, for building many lines in one buffer.
void AppendAreaListLine(std::string& line, std::int16_t area, const FileAreaRecord& record);
// The same line written at `at`, for building many lines in place; returns its end. It writes
// in fixed-size pieces, some of them past the end of the line but never past `at` plus
// kAreaListLineRoom.
inline constexpr std::size_t kAreaListLineRoom = 96;
char* WriteAreaListLine(char* at, std::int16_t area, const FileAreaRecord& record);

// The area number at the start of a list line: the digits after the leading blank, up to the
// period. 0 when the text does not start that way.
std::int16_t AreaNumberOfLine(const std::string& line);

}  // namespace areafile
