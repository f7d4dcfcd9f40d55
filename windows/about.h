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

// The controls that the procedures and the tests reach, each named once: its design name and
// its index in a control array.
namespace about {
// The credit block, the label array Label1, top to bottom.
inline constexpr forms::ControlName kProgramName{"Label1", 0};
inline constexpr forms::ControlName kCredit{"Label1", 1};
inline constexpr forms::ControlName kVersion{"Label1", 2};
inline constexpr forms::ControlName kFirstNode{"Label1", 3};
inline constexpr forms::ControlName kSecondNode{"Label1", 4};
inline constexpr forms::ControlName kOk{"Command1"};
}  // namespace about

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
