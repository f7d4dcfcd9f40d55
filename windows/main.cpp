// SPDX-License-Identifier: MIT
#include "windows/main.h"

#include <algorithm>
#include <array>

#include "forms/desktop.h"
#include "forms/layout.h"
#include "windows/command_table.h"
#include "windows/listarea.h"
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
    //  kind            name                            row col h  w   tab back   fore      caption
    Row(kLabel,         {"Label1", 1},                  1,  3,  1, 12, -1, kCyan, kYellow,  "Description:"),
    Row(kTextBox,       editor::kDescription,           1,  16, 1, 49, 1,  kCyan, kWhite,   ""),
    Row(kLabel,         {"Label1", 2},                  2,  5,  1, 10, -1, kCyan, kYellow,  "File Path:"),
    Row(kTextBox,       editor::kFilePath,              2,  16, 1, 49, 2,  kCyan, kWhite,   ""),
    Row(kLabel,         {"Label1", 3},                  3,  3,  1, 12, -1, kCyan, kYellow,  "Upload Path:"),
    Row(kTextBox,       editor::kUploadPath,            3,  16, 1, 49, 3,  kCyan, kWhite,   ""),
    Row(kLabel,         {"Label1", 0},                  4,  2,  1, 13, -1, kCyan, kYellow,  "Access Level:"),
    Row(kTextBox,       editor::kAccessLevel,           4,  16, 1, 7,  0,  kCyan, kWhite,   ""),
    Row(kLabel,         {"Label1", 4},                  4,  45, 1, 12, -1, kCyan, kYellow,  "Area Number:"),
    Row(kTextBox,       editor::kAreaNumber,            4,  58, 1, 7,  26, kCyan, kWhite,   ""),
    Row(kFrame,         {editor::kPreview.frame},       6,  2,  3, 18, -1, kCyan, kBlack,   "Preview"),
    Row(kFrame,         {editor::kSecurityEqual.frame}, 6,  25, 3, 18, -1, kCyan, kBlack,   "Security Level"),
    Row(kFrame,         {editor::kCdRom.frame},         6,  46, 3, 18, -1, kCyan, kBlack,   "CDROM"),
    Row(kFrame,         {editor::kSearchable.frame},    9,  2,  3, 18, -1, kCyan, kBlack,   "Searchable"),
    Row(kFrame,         {editor::kFreeDownload.frame},  9,  25, 3, 18, -1, kCyan, kBlack,   "Free DownLoad"),
    Row(kLabel,         {"Label1", 5},                  13, 3,  1, 20, -1, kCyan, kYellow,  "Privileged Security:"),
    Row(kTextBox,       editor::PrivilegedLevel(0),     13, 24, 1, 7,  30, kCyan, kWhite,   ""),
    Row(kTextBox,       editor::PrivilegedLevel(1),     13, 32, 1, 7,  31, kCyan, kWhite,   ""),
    Row(kTextBox,       editor::PrivilegedLevel(2),     13, 40, 1, 7,  32, kCyan, kWhite,   ""),
    Row(kTextBox,       editor::PrivilegedLevel(3),     13, 48, 1, 7,  33, kCyan, kWhite,   ""),
    Row(kTextBox,       editor::PrivilegedLevel(4),     13, 56, 1, 7,  34, kCyan, kWhite,   ""),
    Row(kCommandButton, editor::kBack,                  15, 1,  3, 12, 4,  kCyan, kNoColor, "&Back"),
    Row(kCommandButton, editor::kNext,                  15, 13, 3, 12, 5,  kCyan, kNoColor, "&Next"),
    Row(kCommandButton, editor::kSave,                  15, 40, 3, 12, 28, kCyan, kNoColor, "&Save"),
    Row(kCommandButton, editor::kExit,                  15, 53, 3, 12, 6,  kCyan, kNoColor, "E&xit"),
    // The option pairs, on the single interior line of their frames. Element 1 ("NO", "=>") of
    // every pair is selected when the window loads; the window is always filled before it is
    // shown, so that selection is never seen.
    //           kind           name                        row col h  w  tab back   fore         caption frame
    Row(         kOptionButton, editor::kPreview.yes,       0,  0,  1, 9, 12, kCyan, kLightGreen, "YES",  editor::kPreview.frame),
    Selected(Row(kOptionButton, editor::kPreview.no,        0,  9,  1, 7, 13, kCyan, kRed,        "NO",   editor::kPreview.frame)),
    Row(         kOptionButton, editor::kSecurityEqual.yes, 0,  0,  1, 9, 15, kCyan, kLightGreen, "=",    editor::kSecurityEqual.frame),
    Selected(Row(kOptionButton, editor::kSecurityEqual.no,  0,  9,  1, 7, 16, kCyan, kRed,        "=>",   editor::kSecurityEqual.frame)),
    Row(         kOptionButton, editor::kCdRom.yes,         0,  0,  1, 9, 18, kCyan, kLightGreen, "YES",  editor::kCdRom.frame),
    Selected(Row(kOptionButton, editor::kCdRom.no,          0,  9,  1, 7, 19, kCyan, kRed,        "NO",   editor::kCdRom.frame)),
    Row(         kOptionButton, editor::kSearchable.yes,    0,  0,  1, 9, 22, kCyan, kLightGreen, "YES",  editor::kSearchable.frame),
    Selected(Row(kOptionButton, editor::kSearchable.no,     0,  9,  1, 7, 21, kCyan, kRed,        "NO",   editor::kSearchable.frame)),
    Row(         kOptionButton, editor::kFreeDownload.yes,  0,  0,  1, 9, 25, kCyan, kLightGreen, "YES",  editor::kFreeDownload.frame),
    Selected(Row(kOptionButton, editor::kFreeDownload.no,   0,  9,  1, 7, 24, kCyan, kRed,        "NO",   editor::kFreeDownload.frame)),
  };
  // clang-format on
}

forms::Window& Editor(ProgramState& state) {
  return state.desktop.Form(kMainForm);
}

// Showing area n reads it from the file every time, so whatever was typed and not saved gives
// way to the stored values. The box that has the focus shows its new text selected, as after
// Tab, so that typing replaces it.
void ShowArea(ProgramState& state, std::int16_t area) {
  state.Areas().Run<&AreaFile::ReadArea>(area, state.EditorRecord);
  FillEditor(state, area);
  forms::Window& editor = Editor(state);
  if (forms::Control* focused = editor.Focused()) editor.SetFocus(*focused);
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

// Save: the shown area is written at CurrentArea, whatever the Area Number box says. When a
// program that takes no lock changed the file meanwhile, that number may name another area
// now: nothing is written, the list shows the areas read again, and the editor stays open with
// what was typed, so that Save again writes it (at the end of the file when the file no longer
// reaches CurrentArea, so that no area of the other program is written over).
void Save(ProgramState& state) {
  if (state.Areas().Run<&AreaFile::ChangedOutside>()) {
    // The rebuilt list reads every area through the editor's buffer.
    const areafile::FileAreaRecord shown = state.EditorRecord;
    ReadTheFileAgain(state);
    state.EditorRecord = shown;
    const int last = std::min<int>(state.AreaCount() + 1, areafile::kMaxAreas);
    if (state.CurrentArea > last) state.CurrentArea = static_cast<std::int16_t>(last);
    forms::MessageBox(state.desktop, kChangedSaveText, forms::MessageButtons::kOk, kChangedTitle);
    return;
  }
  if (!SaveEditor(state)) return;
  // A file cut below CurrentArea gets the area as its new last one: a slot first, so that the
  // area counts, and every later command and the rewrite at Exit keep it.
  if (state.CurrentArea > state.AreaCount()) {
    state.Areas().Run<&AreaFile::InsertAreaSlot>(state.CurrentArea);
  }
  state.Areas().Run<&AreaFile::WriteArea>(state.CurrentArea, state.EditorRecord);
}

// The Click of the button array Command: each button's action, in the order of the buttons'
// indexes.
constexpr std::array<Command, editor::kCommandCount> kCommands{{
    {editor::kBack, Back},
    {editor::kNext, Next},
    {editor::kExit, Exit},
    {editor::kSave, Save},
}};
static_assert(InIndexOrder(kCommands));

void CommandClick(ProgramState& state, int index) {
  kCommands.at(static_cast<std::size_t>(index)).action(state);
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
      BindInModule(Module::kMain, editor::kCommands, forms::Event::kClick,
                   [&state](int index) { CommandClick(state, index); }),
  };
  return form;
}

}  // namespace windows
