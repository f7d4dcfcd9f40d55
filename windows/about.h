// SPDX-License-Identifier: MIT
// The About window (module ABOUT): the start-up window with the program's title, the credit
// block and the OK button that leads to the area list.
#pragma once

#include <string>
#include <string_view>

#include "areaedit/version.h"
#include "forms/layout.h"
#include "windows/program.h"

namespace windows {

// The texts the Load procedure puts into the credit block, top to bottom.
inline constexpr std::string_view kAboutTitle = "Pimlo's File Editor";
inline constexpr std::string_view kAboutProgramName = "Zare Devi File Area Editor";
inline constexpr std::string_view kAboutCredit = "Written by Pimlo";
inline const std::string kAboutVersion = std::string("Version ") + areaedit::kVersion;
inline constexpr std::string_view kAboutFirstNode = "Pimlo on DeviNet at node 0:000/000";
inline constexpr std::string_view kAboutSecondNode = "Pimlo on ZareLink at node 0:000/001";

// The window's layout tables, without the event table.
forms::FormDefinition AboutLayout();
// The window's layout and event table.
forms::FormDefinition AboutForm(ProgramState& state);

}  // namespace windows
