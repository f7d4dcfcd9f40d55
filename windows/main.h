// SPDX-License-Identifier: MIT
// The area editor window (module MAIN): one area at a time, with Back, Next, Exit and Save.
#pragma once

#include <string_view>

#include "forms/layout.h"
#include "windows/program.h"

namespace windows {

inline constexpr std::string_view kFirstAreaText = "This is the FIRST File Area.";
inline constexpr std::string_view kLastAreaText = "This is the LAST file Area.";

// The window's layout tables, without the event table.
forms::FormDefinition MainLayout();
// The window's layout and event table.
forms::FormDefinition MainForm(ProgramState& state);

}  // namespace windows
