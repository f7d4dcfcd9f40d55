// SPDX-License-Identifier: MIT
// The area list window (module LISTAREA): every area of VIVUDUZ.DAT as one line, and the six
// commands Edit, Alpha, Exit, Swap, Add Area and Remove.
#pragma once

#include <string_view>

#include "forms/layout.h"
#include "windows/program.h"

namespace windows {

// The controls that the procedures and the tests reach, each named once: its design name and
// its index in a control array. The layout's static labels are named in the layout alone.
namespace list {
inline constexpr forms::ControlName kAreas{"FILEAREA"};
inline constexpr forms::ControlName kSource{"SOURCE"};
inline constexpr forms::ControlName kDestination{"DESTINATION"};
// The command buttons, the array LIST_COMMAND.
inline constexpr std::string_view kCommands = "LIST_COMMAND";
inline constexpr forms::ControlName kEdit{kCommands, 0};
inline constexpr forms::ControlName kAlpha{kCommands, 1};
inline constexpr forms::ControlName kExit{kCommands, 2};
inline constexpr forms::ControlName kSwap{kCommands, 3};
inline constexpr forms::ControlName kAddArea{kCommands, 4};
inline constexpr forms::ControlName kRemove{kCommands, 5};
inline constexpr int kCommandCount = 6;
}  // namespace list

// The captions of the two labels that hold the half-made choice of Swap: a label showing its
// own name has nothing chosen.
inline constexpr std::string_view kNoSource = "SOURCE";
inline constexpr std::string_view kNoDestination = "DESTINATION";

// The messages and questions of the window. Lines are joined by carriage returns.
inline constexpr std::string_view kMissingFileTitle = "Can't locate system file.";
inline constexpr std::string_view kMissingFileText =
    "Cannot locate VIVUDUZ.DAT.\rPlease switch to the directory where VIVUDUZ.DAT\ris located "
    "and run the program again.";
inline constexpr std::string_view kSameAreaText = "Can't Swap then Same Message Conference!";
inline constexpr std::string_view kSwapTitle = "Are You Really Sure?";
inline constexpr std::string_view kAddAreaTitle = "WARNING!";
inline constexpr std::string_view kAddAreaText =
    "Ensure you click on the SAVE Button after adding the new info.";
inline constexpr std::string_view kRemoveTitle = "Are you Sure?";
inline constexpr std::string_view kRemoveText = "Are you sure you want to Delete this area?";
inline constexpr std::string_view kOnlyAreaText = "This is the last Item in the File.";
// Our own, for what the commands would otherwise meet unprepared: an empty file, a list that
// shows no line, a source that a Remove took away, and a file that cannot grow.
inline constexpr std::string_view kNoAreaText =
    "There is no File Area yet.\rUse Add Area to make the first one.";
// Areas exist but the list shows no line (the editor was closed through its window menu before
// the list was rebuilt): Swap has no line to take.
inline constexpr std::string_view kNoLineText =
    "There is no line to choose.\rEdit an area and leave with Exit to list them again.";
inline constexpr std::string_view kStaleSourceText =
    "The SOURCE area is no longer in the File.\rChoose the areas to Swap again.";
inline constexpr std::string_view kFileFullText =
    "The File is full: it holds 32767 areas.\rNo area can be added.";

// Our own, for a second program on the board: one that has it open to change it (the first
// line names it), and one that changed it without a lock.
inline constexpr std::string_view kInUseTitle = "File in use.";
inline constexpr std::string_view kInUseText =
    "Only one program at a time may change it.\rEnd that one and run the program again.";
inline constexpr std::string_view kChangedTitle = "File changed.";
inline constexpr std::string_view kChangedText =
    "VIVUDUZ.DAT was changed by another program.\rIts areas are read again from the file.";
inline constexpr std::string_view kChangedExitText =
    "VIVUDUZ.DAT was changed by another program.\rRewrite it as it is now and end?\r(No reads "
    "its areas again.)";
// The line after kChangedText for a command that did not run: its caption's name, then this.
inline constexpr std::string_view kNotDoneText = " was not done: press it again to do it.";
// Swap's chosen areas named lines of the old list.
inline constexpr std::string_view kSwapNotDoneText = "Swap was not done: choose its areas again.";
// The editor's Save on a changed file: the editor stays open with what was typed.
inline constexpr std::string_view kChangedSaveText =
    "VIVUDUZ.DAT was changed by another program.\rIts areas were read again, and this area "
    "was not saved.\rSave again to write it.";
// Exit on a board that was removed or renamed away: the rewrite puts it back.
inline constexpr std::string_view kNameGoneText =
    "VIVUDUZ.DAT was removed or renamed by another program.\rIts areas were written back "
    "under its name.";

// The file as another program left it: read again (keeping the lock) and listed anew; a
// Swap's half-made choice, which named lines of the old list, is cleared. Another program that
// put a file of its own in its place and has it open to change it ends the program as at
// start-up.
void ReadTheFileAgain(ProgramState& state);

// The window's layout tables, without the event table.
forms::FormDefinition ListareaLayout();
// The window's layout and event table.
forms::FormDefinition ListareaForm(ProgramState& state);

}  // namespace windows
