// SPDX-License-Identifier: MIT
// Curses' key codes and mouse states turned into toolkit events. The header names no curses
// type; only the terminal backend and its tests use it.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/input.h"

namespace forms::terminal {

// The mouse events the backend asks curses for (a curses mmask_t).
std::uint64_t MouseEventMask();

// A key code that wget_wch returned with KEY_CODE_YES. None for codes that are no key of the
// toolkit (KEY_RESIZE and KEY_MOUSE are the caller's).
std::optional<InputEvent> TranslateKeyCode(int code);

// One curses mouse report: its button state (mmask_t) and cell. None for states without a
// press, release or wheel step.
std::optional<InputEvent> TranslateMouse(std::uint64_t state, int row, int col);

}  // namespace forms::terminal
