// SPDX-License-Identifier: MIT
// A number as a text format writes it, read as the record's whole numbers need it: 10, +10,
// 10.0, 1e1 and 1.0E+1 are all ten (a spreadsheet or a data-frame library writes any of them).
#pragma once

#include <cstdint>
#include <string_view>

namespace areatool {

struct NumberText {
  enum class Kind {
    kNotANumber,
    kNotWhole,  // a number with a fraction that is not zero
    kWhole,
  };
  Kind kind = Kind::kNotANumber;
  // The value of a whole number; one too large for the record's numbers is held as a value
  // past them (its sign kept), so that a range check refuses it.
  std::int64_t value = 0;
};

// Reads an optional sign, digits with an optional fraction, and an optional exponent, exactly
// (no rounding through floating point), without blanks around them.
NumberText ReadNumberText(std::string_view text);

}  // namespace areatool
