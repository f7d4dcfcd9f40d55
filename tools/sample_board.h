// SPDX-License-Identifier: MIT
// Sample boards: the bytes of a VIVUDUZ.DAT with made-up but plausible areas, for the demo, the
// tests and the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

struct SampleBoardOptions {
  std::uint32_t seed = 1;
  int count = 40;  // 0 ... 32767 areas
  // Adds the unusual records met in files written by other programs: a description whose
  // length byte exceeds its capacity, a flag byte of 2, a negative access level, a record tail
  // that is not blank, and a trailing partial record.
  bool odd = false;
};

// The same options always give the same bytes.
std::vector<std::uint8_t> MakeSampleBoard(const SampleBoardOptions& options);

}  // namespace tools
