// SPDX-License-Identifier: MIT
// The procedures that several windows share (module ALL): the editor's fields to and from the
// record buffer, the defaults of a new area, and the rebuild of the area list.
#pragma once

#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "windows/program.h"

namespace windows {

// Sets every box and option pair of the editor from state.EditorRecord, showing `area` as the
// area number. A flag byte other than 0 or 1 leaves its pair as it was. Loads the editor on
// first use.
void FillEditor(ProgramState& state, std::int16_t area);

// Puts the editor's boxes and pairs into the named fields of state.EditorRecord; the rest of
// the buffer stays as it is. A path that does not end in a backslash gets one, in the box too.
// When an access level or privileged level does not fit a 16-bit number, tells the operator,
// puts the focus in that box, changes nothing and returns false.
bool SaveEditor(ProgramState& state);

// Sets the editor to the defaults of a new area numbered state.CurrentArea. Reads no record.
void PresetEditor(ProgramState& state);

// Empties the list, counting down in the list window's title, reads every area into
// state.EditorRecord to build its line again, and sets the title "Pimlo's FileArea Editor.".
// No line is selected afterwards; the first line in view stays where it was, as far as the
// new number of lines allows.
void RefreshAreaList(ProgramState& state);

// Reads records 1 ... AreaCount one after the other into `buffer` and appends each one's line to
// `list`: the pass over the file of the list's load and of its refresh. `buffer` holds the last
// area afterwards.
void AppendEveryArea(ProgramState& state, forms::ListBox& list, areafile::FileAreaRecord& buffer);

// The list window's title while areas a and b change places: "Swapping 3 to  7".
std::string SwappingTitle(std::int16_t a, std::int16_t b);

// Gives the list window a title; long work calling this is drawn now and then.
void SetListTitle(ProgramState& state, const std::string& title);

}  // namespace windows
