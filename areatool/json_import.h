// SPDX-License-Identifier: MIT
// The JSON import into an AreaBuilder, a large text read in pieces at the same time.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "areatool/area_builder.h"
#include "areatool/import_row.h"

namespace areatool {

// How many pieces a JSON text of this size is read in: one for a small text, otherwise one per
// processor up to a few, each of about a megabyte at least.
std::size_t JsonPieces(std::size_t text_size);

// Reads the areas of a JSON text into `builder` and the reader's own problems into `problems`,
// exactly as ReadJson handing every row to the builder does. The text is cut between areas
// into up to `pieces` pieces, read at the same time each into a builder of its own, and the
// builders joined in order. When a piece is not a run of whole areas (broken JSON, a value that
// is no area, a cut that fell inside a string) or the areas are more than the file holds, the
// text is read again whole, so that every problem is told as the whole text tells it. Returns
// how many pieces the text was read in: 1 when it was read whole.
std::size_t ImportJson(std::string_view text, std::size_t pieces, AreaBuilder& builder,
                       std::vector<Problem>& problems);

}  // namespace areatool
