// SPDX-License-Identifier: MIT
// Must not compile: the area file reached past the tagging, so a failure would be reported in
// whatever module's procedure ran.
#include <cstdint>

#include "windows/program.h"

void Swap(windows::ProgramState& state) {
  state.file_->SwapAreas(std::int16_t{1}, std::int16_t{2});
}
