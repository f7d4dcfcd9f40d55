// SPDX-License-Identifier: MIT
// The table behind a button array's Click: each button of the array with the procedure it runs,
// in the order of the buttons' indexes, so that the index a Click receives finds its button.
#pragma once

#include <array>
#include <cstddef>

#include "forms/layout.h"
#include "windows/program.h"

namespace windows {

struct Command {
  forms::ControlName button;
  void (*action)(ProgramState& state);
};

// Whether every command stands at its button's index; checked by a static_assert beside each
// table.
template <std::size_t N>
constexpr bool InIndexOrder(const std::array<Command, N>& table) {
  for (std::size_t k = 0; k < N; ++k) {
    if (table[k].button.index != static_cast<int>(k)) return false;
  }
  return true;
}

}  // namespace windows
