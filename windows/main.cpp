// SPDX-License-Identifier: MIT
#include "windows/main.h"

#include <algorithm>
#include <array>

#include "forms/desktop.h"
#include "forms/layout.h"
#include "windows/module.h"
#include "windows/shared.h"

namespace windows {
namespace {

using enum forms::Color;
using enum forms::ControlKind;
using forms::kNoColor;
using forms::Row;
using forms::Selected;

const forms::WindowLayout kWindow{.name = kMainForm,
                                  .title = "SF File Areas EDITOR",
                                  .rect = {.top = 2, .left = 6, .height = 20, .width = 69},
                                  .state = forms::WindowState::kNormal,
                                  .back = kCyan,
                                  .fore = kBlack};

std::vector<forms::ControlLayout> Controls() {
  // clang-format off
  return {
    //  kind            name        index row col h  w   tab back   fore      caption
    Row(kLabel,         "Label1",   1,    1,  3,  1, 12, -1, kCyan, kYellow,  "Description:"),
    Row(kTextBox,       "SF_DATA",  1,    1,  16, 1, 49, 1,  kCyan, kWhite,   ""),
    Row(kLabel,         "Label1",   2,    2,  5,  1, 10, -1, kCyan, kYellow,  "File Path:"),
    Row(kTextBox,       "SF_DATA",  2,    2,  16, 1, 49, 2,  kCyan, kWhite,   ""),
    Row(kLabel,         "Label1",   3,    3,  3,  1, 12, -1, kCyan, kYellow,  "Upload Path:"),
    Row(kTextBox,       "SF_DATA",  3,    3,  16, 1, 49, 3,  kCyan, kWhite,   ""),
    Row(kLabel,         "Label1",   0,    4,  2,  1, 13, -1, kCyan, kYellow,  "Access Level:"),
    Row(kTextBox,       "SF_DATA",  0,    4,  16, 1, 7,  0,  kCyan, kWhite,   ""),
    Row(kLabel,         "Label1",   4,    4,  45, 1, 12, -1, kCyan, kYellow,  "Area Number:"),
    Row(kTextBox,       "SF_DATA",  4,    4,  58, 1, 7,  26, kCyan, kWhite,   ""),
    Row(kFrame,         "Preview",  -1,   6,  2,  3, 18, -1, kCyan, kBlack,   "Preview"),
    Row(kFrame,         "Frame1",   -1,   6,  25, 3, 18, -1, kCyan, kBlack,   "Security Level"),
    Row(kFrame,         "Frame2",   -1,   6,  46, 3, 18, -1, kCyan, kBlack,   "CDROM"),
    Row(kFrame,         "Frame3",   -1,   9,  2,  3, 18, -1, kCyan, kBlack,   "Searchable"),
    Row(kFrame,         "Frame4",   -1,   9,  25, 3, 18, -1, kCyan, kBlack,   "Free DownLoad"),
    Row(kLabel,         "Label1",   5,    13, 3,  1, 20, -1, kCyan, kYellow,  "Privileged Security:"),
    Row(kTextBox,       "PRIV_SEC", 0,    13, 24, 1, 7,  30, kCyan, kWhite,   ""),
    Row(kTextBox,       "PRIV_SEC", 1,    13, 32, 1, 7,  31, kCyan, kWhite,   ""),
    Row(kTextBox,       "PRIV_SEC", 2,    13, 40, 1, 7,  32, kCyan, kWhite,   ""),
    Row(kTextBox,       "PRIV_SEC", 3,    13, 48, 1, 7,  33, kCyan, kWhite,   ""),
    Row(kTextBox,       "PRIV_SEC", 4,    13, 56, 1, 7,  34, kCyan, kWhite,   ""),
    Row(kCommandButton, "Command",  0,    15, 1,  3, 12, 4,  kCyan, kNoColor, "&Back"),
    Row(kCommandButton, "Command",  1,    15, 13, 3, 12, 5,  kCyan, kNoColor, "&Next"),
    Row(kCommandButton, "Command",  3,    15, 40, 3, 12, 28, kCyan, kNoColor, "&Save"),
    Row(kCommandButton, "Command",  2,    15, 53, 3, 12, 6,  kCyan, kNoColor, "E&xit"),
    // The option pairs, on the single interior line of their frames. Element 1 ("NO", "=>") of
    // every pair is selected when the window loads; the window is always filled before it is
    // shown, so that selection is never seen.
    //           kind           name         index row col h  w  tab back   fore         caption frame
    Row(         kOptionButton, "O_PREVIEW", 0,    0,  0,  1, 9, 12, kCyan, kLightGreen, "YES",  "Preview"),
    Selected(Row(kOptionButton, "O_PREVIEW", 1,    0,  9,  1, 7, 13, kCyan, kRed,        "NO",   "Preview")),
    Row(         kOptionButton, "O_FEQUAL",  0,    0,  0,  1, 9, 15, kCyan, kLightGreen, "=",    "Frame1"),
    Selected(Row(kOptionButton, "O_FEQUAL",  1,    0,  9,  1, 7, 16, kCyan, kRed,        "=>",   "Frame1")),
    Row(         kOptionButton, "O_CDROM",   0,    0,  0,  1, 9, 18, kCyan, kLightGreen, "YES",  "Frame2"),
    Selected(Row(kOptionButton, "O_CDROM",   1,    0,  9,  1, 7, 19, kCyan, kRed,        "NO",   "Frame2")),
    Row(         kOptionButton, "O_SEARCH",  0,    0,  0,  1, 9, 22, kCyan, kLightGreen, "YES",  "Frame3"),
    Selected(Row(kOptionButton, "O_SEARCH",  1,    0,  9,  1, 7, 21, kCyan, kRed,        "NO",   "Frame3")),
    Row(         kOptionButton, "O_FREE",    0,    0,  0,  1, 9, 25, kCyan, kLightGreen, "YES",  "Frame4"),
    Selected(Row(kOptionButton, "O_FREE",    1,    0,  9,  1, 7, 24, kCyan, kRed,        "NO",   "Frame4")),
  };
  // clang-format on
}

forms::Window& Editor(ProgramState& state) {
  return state.desktop.Form(kMainForm);
}

// Showing area n reads it from the file every time, so whatever was typed and not saved gives
// way to the stored values.
void ShowArea(ProgramState& state, std::int16_t area) {
  state.Areas().ReadArea(area, state.EditorRecord);
  FillEditor(state, area);
}

void Tell(ProgramState& state, std::string_view text) {
  forms::MessageBox(state.desktop, text, forms::MessageButtons::kOk);
}

// Back: the area before; on area 1 the operator is told and area 1 is shown again.
void Back(ProgramState& state) {
  if (state.CurrentArea <= 1) {
    Tell(state, kFirstAreaText);
    state.CurrentArea = 1;
  } else {
    --state.CurrentArea;
  }
  ShowArea(state, state.CurrentArea);
}

// Next: the area after; on the last area the operator is told and it is shown again. Record 0
// names no area, so with no area in the file the editor stays on area 1.
void Next(ProgramState& state) {
  if (state.CurrentArea >= state.AreaCount()) {
    Tell(state, kLastAreaText);
    state.CurrentArea = std::max<std::int16_t>(state.AreaCount(), 1);
  } else {
    ++state.CurrentArea;
  }
  ShowArea(state, state.CurrentArea);
}

// Exit: the editor is hidden, keeping its contents, and the list is built again. Nothing is
// written or asked.
void Exit(ProgramState& state) {
  state.desktop.Hide(Editor(state));
  RefreshAreaList(state);
}

// Save: the shown area is written at CurrentArea, whatever the Area Number box says.
void Save(ProgramState& state) {
  if (!SaveEditor(state)) return;
  state.Areas().WriteArea(state.CurrentArea, state.EditorRecord);
}

// The Click of the button array Command: the buttons' actions in the order of their indexes
// (0 Back, 1 Next, 2 Exit, 3 Save).
constexpr std::array<void (*)(ProgramState&), 4> kCommands{Back, Next, Exit, Save};

void CommandClick(ProgramState& state, int index) {
  if (index >= 0 && index < static_cast<int>(kCommands.size())) {
    kCommands[static_cast<std::size_t>(index)](state);
  }
}

// Load: nothing to do; the window is always filled or preset before it is shown.
void MainLoad() {}

}  // namespace

forms::FormDefinition MainLayout() {
  return {.window = kWindow, .controls = Controls()};
}

forms::FormDefinition MainForm(ProgramState& state) {
  forms::FormDefinition form = MainLayout();
  form.events = {
      BindInModule(Module::kMain, "", forms::Event::kLoad, [](int) { MainLoad(); }),
      BindInModule(Module::kMain, "Command", forms::Event::kClick,
                   [&state](int index) { CommandClick(state, index); }),
  };
  return form;
}

}  // namespace windows
