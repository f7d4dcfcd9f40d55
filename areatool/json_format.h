// Areas as JSON: an array of objects, one per area, with the fields by their record names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areatool/area_values.h"
#include "areatool/import_row.h"

namespace areatool {

// The array's opening line, one area (after the first, with the comma before it) and the
// closing line. Every member stands on a line of its own; flags are true or false.
void AppendJsonStart(std::string& out);
void AppendJsonArea(const AreaValues& area, bool first, std::string& out);
void AppendJsonEnd(bool empty, std::string& out);

// Reads JSON text: an array whose objects are areas, each handed to `sink` with the line of
// each member's name. Problems of the text itself (syntax, an array that is not one of objects,
// unknown or repeated members) go to `problems`.
void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems);

}  // namespace areatool
