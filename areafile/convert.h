// SPDX-License-Identifier: MIT
// Conversions between record fields and the texts the operator reads and types.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "areafile/record.h"

namespace areafile {

// Decimal digits, a minus sign before a negative value and one blank before zero or a
// positive one: 10 gives " 10", -5 gives "-5".
std::string NumberToText(std::int16_t value);

// The reading of a number typed by the operator.
struct ParsedNumber {
  std::int16_t value = 0;     // the rounded number; 0 when out of range
  bool out_of_range = false;  // the number lies outside -32768 ... 32767
};

// Reads the longest leading decimal number (sign, digits, fraction, exponent; "&H" hexadecimal
// and "&O" octal), skipping blanks, tabs and line feeds, within the first 128 characters after
// leading blanks; rounds halves to even. Text without a number reads as 0. A number outside the
// int16 range is reported, never wrapped or clipped.
ParsedNumber TextToNumber(std::string_view text);

// The first L characters of the field, L being its length byte limited to the capacity.
std::string StringValue(PascalString field);
std::string StringValue(std::span<const std::uint8_t> field);

// A path as the editor's Save stores it: with a closing backslash when its text, blanks and
// all, does not end in one; an empty text becomes "\".
std::string WithClosingBackslash(std::string text);

// Trims blanks at both ends, keeps at most the capacity, writes the length byte, the characters
// and blank padding.
void StringStore(std::string_view text, PascalString field);

// Writes a text that needs no trimming or cutting as it stands: the length byte, the characters
// and blank padding. Inline, so that a field of a known capacity is padded without a loop.
inline void StoreFitting(std::string_view text, PascalString field) {
  const std::span<std::uint8_t> bytes = field.Bytes();
  // The padding first, the whole field at once, and the characters over its start: two runs
  // rather than byte by byte, for the three strings an import stores for each of its areas.
  std::memset(bytes.data() + 1, ' ', field.Capacity());
  if (!text.empty()) std::memcpy(bytes.data() + 1, text.data(), text.size());
  bytes[0] = static_cast<std::uint8_t>(text.size());
}

}  // namespace areafile
