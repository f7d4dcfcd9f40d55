// SPDX-License-Identifier: MIT
// The problems of an area file that the editor would change on an unchanged Save, or that a
// board would likely read wrongly.
#pragma once

#include <string>
#include <vector>

#include "areatool/board.h"

namespace areatool {

// One line per problem, "area N: problem", by area. A trailing partial record counts as the
// area after the last.
std::vector<std::string> CheckBoard(const Board& board);

}  // namespace areatool
