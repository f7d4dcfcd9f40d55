// SPDX-License-Identifier: MIT
// The key strings of a terminal's description (terminfo) as the key decoder's table. Knows no
// curses: the probe hands in the description's strings by their capability names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/key_decoder.h"

namespace forms::terminal {

// Every key capability the toolkit knows (the cursor and editing keys, their shifted forms,
// the function keys with the higher numbers that stand for modified ones, the modified cursor
// keys' extended names), with the key each stands for. `capability(name)` gives the string of
// the terminal, empty when it has none; those it has none for are left out.
std::vector<keys::KeyString> TerminalKeyStrings(
    const std::function<std::string(const char* name)>& capability);

}  // namespace forms::terminal
