// SPDX-License-Identifier: MIT
// Must not compile: an operation that has no module in the table of owners.
#include "windows/program.h"

bool ReadOnly(windows::ProgramState& state) {
  return state.Areas().Run<&areafile::AreaFile::ReadOnly>();
}
