// SPDX-License-Identifier: MIT
// Compiles: an area-file call through the table of owners.
#include <cstdint>

#include "windows/program.h"

void Swap(windows::ProgramState& state) {
  state.Areas().Run<&areafile::AreaFile::SwapAreas>(std::int16_t{1}, std::int16_t{2});
}
