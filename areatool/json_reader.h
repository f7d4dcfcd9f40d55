// SPDX-License-Identifier: MIT
// Areas read from JSON: an array of objects, one per area, with the fields by their record
// names.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "areatool/import_row.h"

namespace areatool {

// Reads JSON text in one pass: an array whose objects are areas, each handed to `sink` with the
// line of each member's name. Problems of the text itself (where it stops being JSON, an array
// that is not one of objects, unknown or repeated members) go to `problems`. A text of which
// `readable` bytes from its start may be read, kTextPadding past its end (an ImportText's), is
// read where it is; another is copied first.
void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems,
              std::size_t readable = 0);

}  // namespace areatool
