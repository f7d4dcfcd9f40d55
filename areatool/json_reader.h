// SPDX-License-Identifier: MIT
// Areas read from JSON: an array of objects, one per area, with the fields by their record
// names.
#pragma once

#include <string>
#include <vector>

#include "areatool/import_row.h"

namespace areatool {

// Reads JSON text in one pass: an array whose objects are areas, each handed to `sink` with the
// line of each member's name. Problems of the text itself (where it stops being JSON, an array
// that is not one of objects, unknown or repeated members) go to `problems`. A text whose
// capacity holds kTextPadding bytes past its end (ReadImportText's) is read where it is;
// another is copied first.
void ReadJson(const std::string& text, const RowSink& sink, std::vector<Problem>& problems);

}  // namespace areatool
