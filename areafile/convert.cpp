// SPDX-License-Identifier: MIT
#include "areafile/convert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "codepage/ascii.h"

namespace areafile {
namespace {

using codepage::TrimBlanks;

// Only this many characters after the leading blanks take part in reading a number.
constexpr std::size_t kNumberTextLimit = 128;
// Larger exponents decide nothing more: every mantissa has at most kNumberTextLimit digits.
constexpr int kExponentCap = 100000;

// The number reader's characters are unsigned codes or its end mark (-1), which is no digit.
bool IsDigit(int c) {
  return c >= 0 && codepage::IsAsciiDigit(static_cast<char>(c));
}

int HexDigitValue(int c) {
  return c >= 0 ? codepage::AsciiHexValue(static_cast<char>(c)) : -1;
}

// Walks the characters of a number, passing over blanks, tabs and line feeds wherever they are.
class NumberReader {
 public:
  static constexpr int kEnd = -1;

  explicit NumberReader(std::string_view text) : text_(text) {}

  // The next character that counts, as an unsigned code, or kEnd; not consumed.
  int Peek() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_]))
      ++pos_;
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd;
  }
  void Consume() { ++pos_; }
  // Consumes the next character when it is `upper` or its small letter.
  bool ConsumeLetter(char upper) {
    const int c = Peek();
    if (c == kEnd || codepage::AsciiUpper(static_cast<char>(c)) != upper) return false;
    Consume();
    return true;
  }

 private:
  static bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
  std::string_view text_;
  std::size_t pos_ = 0;
};

ParsedNumber OutOfRange() {
  return ParsedNumber{0, true};
}

ParsedNumber FromMagnitude(bool negative, long magnitude) {
  const long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) return OutOfRange();
  return ParsedNumber{static_cast<std::int16_t>(value), false};
}

// "&H1F" and "&O17": the digits that follow, as far as they go.
ParsedNumber ReadRadixInteger(NumberReader& reader, int radix) {
  long value = 0;
  bool too_large = false;
  for (;;) {
    const int digit = HexDigitValue(reader.Peek());
    if (digit < 0 || digit >= radix) break;
    reader.Consume();
    if (!too_large) value = value * radix + digit;
    if (value > 32767) too_large = true;
  }
  return too_large ? OutOfRange() : FromMagnitude(false, value);
}

// Where the value mantissa x 10^scale lies against the nearest integers.
enum class Fraction { kNone, kBelowHalf, kHalf, kAboveHalf };

ParsedNumber RoundDecimal(bool negative, std::string mantissa, int scale) {
  // Leading and trailing zeros carry no value; trailing ones move into the scale.
  const std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return ParsedNumber{};
  mantissa.erase(0, first);
  const std::size_t last = mantissa.find_last_not_of('0');
  scale += static_cast<int>(mantissa.size() - last - 1);
  mantissa.erase(last + 1);

  const int length = static_cast<int>(mantissa.size());
  long integer = 0;
  Fraction fraction = Fraction::kNone;
  if (scale >= 0) {
    // More than five digits exceed every int16 magnitude; five are checked by their value.
    if (length + scale > 5) return OutOfRange();
    for (char c : mantissa)
      integer = integer * 10 + (c - '0');
    for (int k = 0; k < scale; ++k)
      integer *= 10;
  } else {
    const int fraction_digits = -scale;
    const int integer_digits = std::max(0, length - fraction_digits);
    if (integer_digits > 5) return OutOfRange();
    for (int k = 0; k < integer_digits; ++k)
      integer = integer * 10 + (mantissa[static_cast<std::size_t>(k)] - '0');
    if (fraction_digits > length) {
      fraction = Fraction::kBelowHalf;  // the first fraction digit is a zero
    } else {
      const char lead = mantissa[static_cast<std::size_t>(integer_digits)];
      const bool more = fraction_digits > 1;  // the digits after the lead end in a non-zero one
      if (lead > '5' || (lead == '5' && more)) {
        fraction = Fraction::kAboveHalf;
      } else if (lead == '5') {
        fraction = Fraction::kHalf;
      } else {
        fraction = Fraction::kBelowHalf;
      }
    }
  }
  if (fraction == Fraction::kAboveHalf || (fraction == Fraction::kHalf && integer % 2 == 1)) {
    ++integer;
  }
  return FromMagnitude(negative, integer);
}

}  // namespace

std::string NumberToText(std::int16_t value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

ParsedNumber TextToNumber(std::string_view text) {
  text = TrimBlanks(text);
  text = text.substr(0, std::min(text.size(), kNumberTextLimit));
  NumberReader reader(text);

  if (reader.Peek() == '&') {
    reader.Consume();
    if (reader.ConsumeLetter('H')) return ReadRadixInteger(reader, 16);
    if (reader.ConsumeLetter('O')) return ReadRadixInteger(reader, 8);
    return ParsedNumber{};
  }

  bool negative = false;
  if (reader.Peek() == '-' || reader.Peek() == '+') {
    negative = reader.Peek() == '-';
    reader.Consume();
  }
  std::string mantissa;
  int fraction_digits = 0;
  while (IsDigit(reader.Peek())) {
    mantissa += static_cast<char>(reader.Peek());
    reader.Consume();
  }
  if (reader.Peek() == '.') {
    reader.Consume();
    while (IsDigit(reader.Peek())) {
      mantissa += static_cast<char>(reader.Peek());
      ++fraction_digits;
      reader.Consume();
    }
  }
  if (mantissa.empty()) return ParsedNumber{};

  int exponent = 0;
  if (reader.ConsumeLetter('E') || reader.ConsumeLetter('D')) {
    bool exponent_negative = false;
    if (reader.Peek() == '-' || reader.Peek() == '+') {
      exponent_negative = reader.Peek() == '-';
      reader.Consume();
    }
    while (IsDigit(reader.Peek())) {
      exponent = std::min(kExponentCap, exponent * 10 + (reader.Peek() - '0'));
      reader.Consume();
    }
    if (exponent_negative) exponent = -exponent;
  }
  return RoundDecimal(negative, std::move(mantissa), exponent - fraction_digits);
}

std::string StringValue(PascalString field) {
  return StringValue(std::span<const std::uint8_t>(field.Bytes()));
}

std::string StringValue(std::span<const std::uint8_t> field) {
  const std::size_t length = std::min<std::size_t>(field[0], field.size() - 1);
  return std::string(field.begin() + 1, field.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

std::string WithClosingBackslash(std::string text) {
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

void StringStore(std::string_view text, PascalString field) {
  text = TrimBlanks(text);
  StoreFitting(text.substr(0, std::min(text.size(), field.Capacity())), field);
}

}  // namespace areafile
