// SPDX-License-Identifier: MIT
#include "areatool/number_text.h"

#include <algorithm>
#include <string>

#include "codepage/ascii.h"

namespace areatool {
namespace {

// Larger than any value the record holds, and small enough to compute with.
constexpr std::int64_t kPastEveryField = std::int64_t{1} << 40;
// An exponent beyond this makes any digit too large or too small for the record.
constexpr int kLargestExponent = 100000;

bool IsDigit(char c) {
  return codepage::IsAsciiDigit(c);
}

}  // namespace

NumberText ReadNumberText(std::string_view text) {
  NumberText result;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Plain digits, as nearly every number is written, are read straight away.
  if (pos < text.size() && text.size() - pos <= 9 &&
      std::all_of(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), IsDigit)) {
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos)
      value = value * 10 + (text[pos] - '0');
    result.kind = NumberText::Kind::kWhole;
    result.value = negative ? -value : value;
    return result;
  }
  // Every digit of the mantissa, the fraction's too, and where the fraction starts.
  std::string digits;
  int fraction_digits = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      digits += c;
      if (point) ++fraction_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return result;
  long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative_exponent = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
      negative_exponent = text[pos] == '-';
      ++pos;
    }
    const std::size_t first = pos;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
      exponent = std::min<long>(exponent * 10 + (text[pos] - '0'), kLargestExponent);
    if (pos == first) return result;
    if (negative_exponent) exponent = -exponent;
  }
  if (pos != text.size()) return result;

  // value = digits * 10^(exponent - fraction_digits), with the zeros at both ends dropped.
  exponent -= fraction_digits;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  result.kind = NumberText::Kind::kWhole;
  if (digits.empty()) return result;  // zero, whatever its sign and exponent
  while (digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (exponent < 0) {
    result.kind = NumberText::Kind::kNotWhole;
    return result;
  }
  std::int64_t value = 0;
  if (static_cast<long>(digits.size()) + exponent > 12) {
    value = kPastEveryField;
  } else {
    for (const char c : digits)
      value = value * 10 + (c - '0');
    for (long k = 0; k < exponent; ++k)
      value *= 10;
    value = std::min(value, kPastEveryField);
  }
  result.value = negative ? -value : value;
  return result;
}

}  // namespace areatool
