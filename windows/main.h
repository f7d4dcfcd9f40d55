// SPDX-License-Identifier: MIT
// The area editor window (module MAIN): one area at a time, with Back, Next, Exit and Save.
#pragma once

#include <string_view>

#include "forms/layout.h"
#include "windows/program.h"

namespace windows {

// The controls that the procedures and the tests reach, each named once: its design name and
// its index in a control array. The layout's static labels and frames are named in the layout
// alone.
namespace editor {
// The text box array SF_DATA.
inline constexpr std::string_view kData = "SF_DATA";
inline constexpr forms::ControlName kAccessLevel{kData, 0};
inline constexpr forms::ControlName kDescription{kData, 1};
inline constexpr forms::ControlName kFilePath{kData, 2};
inline constexpr forms::ControlName kUploadPath{kData, 3};
inline constexpr forms::ControlName kAreaNumber{kData, 4};
// The text box array PRIV_SEC: privileged security level k + 1 in element k.
inline constexpr int kPrivilegedLevelCount = 5;
constexpr forms::ControlName PrivilegedLevel(int k) {
  return {"PRIV_SEC", k};
}
// The option pairs; element 0 (YES, "=") stands for 1, element 1 (NO, "=>") for 0. Each pair
// stands in a frame of its own, which groups the two.
struct OptionPair {
  forms::ControlName yes;
  forms::ControlName no;
  std::string_view frame;
};
inline constexpr OptionPair kPreview{{"O_PREVIEW", 0}, {"O_PREVIEW", 1}, "Preview"};
inline constexpr OptionPair kSecurityEqual{{"O_FEQUAL", 0}, {"O_FEQUAL", 1}, "Frame1"};
inline constexpr OptionPair kCdRom{{"O_CDROM", 0}, {"O_CDROM", 1}, "Frame2"};
inline constexpr OptionPair kSearchable{{"O_SEARCH", 0}, {"O_SEARCH", 1}, "Frame3"};
inline constexpr OptionPair kFreeDownload{{"O_FREE", 0}, {"O_FREE", 1}, "Frame4"};
// The command buttons, the array Command.
inline constexpr std::string_view kCommands = "Command";
inline constexpr forms::ControlName kBack{kCommands, 0};
inline constexpr forms::ControlName kNext{kCommands, 1};
inline constexpr forms::ControlName kExit{kCommands, 2};
inline constexpr forms::ControlName kSave{kCommands, 3};
inline constexpr int kCommandCount = 4;
}  // namespace editor

inline constexpr std::string_view kFirstAreaText = "This is the FIRST File Area.";
inline constexpr std::string_view kLastAreaText = "This is the LAST file Area.";

// The window's layout tables, without the event table.
forms::FormDefinition MainLayout();
// The window's layout and event table.
forms::FormDefinition MainForm(ProgramState& state);

}  // namespace windows
