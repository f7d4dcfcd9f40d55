// SPDX-License-Identifier: MIT
// Must not compile: an operation that has no module in the table of owners.
#include "windows/program.h"

void Reopen(windows::ProgramState& state) {
  state.Areas().Run<&areafile::AreaFile::Reopen>();
}
