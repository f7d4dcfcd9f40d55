// SPDX-License-Identifier: MIT
// Areas read from JSON: an array of objects, one per area, with the fields by their record
// names.
#pragma once

#include <string_view>
#include <vector>

#include "areatool/import_row.h"

namespace areatool {

// Reads JSON text (RFC 8259) through nlohmann-json's event parser: an array whose objects are
// areas, each handed to `sink` as soon as it is read, with the place of each member's name.
// Problems of the text itself go to `problems`: an array that is not one of objects, unknown or
// repeated members, and the first place where the text stops being JSON with what was expected
// there ("expected ':' after the member name, found '1'"), where the reading ends. The areas
// and problems found before that fault are kept.
void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems);

}  // namespace areatool
