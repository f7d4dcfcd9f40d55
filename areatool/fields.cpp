// SPDX-License-Identifier: MIT
#include "areatool/fields.h"

namespace areatool {

// Compares exactly, case included; a name's index in kFields is its FieldNumber, so their orders
// must match.
std::optional<FieldNumber> FieldNamed(std::string_view name) {
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (kFields[k].name == name) return static_cast<FieldNumber>(k);
  }
  return std::nullopt;
}

}  // namespace areatool
