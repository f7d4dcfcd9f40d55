// SPDX-License-Identifier: MIT
// Areas written as JSON: an array of objects, one per area, with the fields by their record
// names.
#pragma once

#include <string>

#include "areatool/area_values.h"

namespace areatool {

// The array's opening line, one area (after the first, with the comma before it) and the
// closing line. Every member stands on a line of its own; flags are true or false.
void AppendJsonStart(std::string& out);
void AppendJsonArea(const AreaValues& area, bool first, std::string& out);
void AppendJsonEnd(bool empty, std::string& out);

}  // namespace areatool
