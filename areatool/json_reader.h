// SPDX-License-Identifier: MIT
// Areas read from JSON: an array of objects, one per area, with the fields by their record
// names.
#pragma once

#include <string_view>
#include <vector>

#include "areatool/import_row.h"

namespace areatool {

// Reads JSON text: an array whose objects are areas, each handed to `sink` with the line of
// each member's name. Problems of the text itself (syntax, an array that is not one of objects,
// unknown or repeated members) go to `problems`.
void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems);

// A piece of such a text cut between two areas: from the text's start or from just after the
// comma that follows an area, to the text's end or to the closing brace of an area.
struct JsonPart {
  std::string_view text;
  int first_line = 1;  // the line the piece starts on
  bool at_start = true;
  bool at_end = true;
};

// Reads the areas of one piece as ReadJson reads them in the whole text, with the same lines.
// False when the piece is not a run of whole area objects as the whole text would have it
// (broken JSON, a value that is no area, the cut inside a string): what was read then is not
// what the whole text holds, and only reading the text whole gives its areas and problems.
bool ReadJsonPart(const JsonPart& part, const RowSink& sink, std::vector<Problem>& problems);

}  // namespace areatool
