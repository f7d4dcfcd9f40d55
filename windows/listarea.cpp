// SPDX-License-Identifier: MIT
#include "windows/listarea.h"

#include <algorithm>
#include <array>
#include <string>

#include "areafile/area_file.h"
#include "areafile/area_list_line.h"
#include "codepage/ascii.h"
#include "forms/desktop.h"
#include "forms/layout.h"
#include "windows/command_table.h"
#include "windows/module.h"
#include "windows/shared.h"

namespace windows {
namespace {

using areafile::AreaNumberOfLine;
using enum forms::Color;
using enum forms::ControlKind;
using forms::kNoColor;
using forms::MessageAnswer;
using forms::MessageBox;
using forms::MessageButtons;
using forms::Row;

// Opens maximized; the rectangle is where it goes when restored.
const forms::WindowLayout kWindow{.name = kListareaForm,
                                  .title = "Zare Devi File Areas",
                                  .rect = {.top = 0, .left = 9, .height = 24, .width = 62},
                                  .state = forms::WindowState::kMaximized,
                                  .back = kRed,
                                  .fore = kBlack};

// Labels are left-aligned.
std::vector<forms::ControlLayout> Controls() {
  // clang-format off
  return {
    //  kind            name                row col h   w   tab back        fore         caption
    Row(kListBox,       list::kAreas,       2,  1,  14, 76, 0,  kCyan,      kYellow,     ""),
    Row(kCommandButton, list::kEdit,        20, 37, 3,  12, 1,  kRed,       kNoColor,    "&Edit"),
    Row(kCommandButton, list::kAlpha,       20, 1,  3,  12, 2,  kRed,       kNoColor,    "&Alpha"),
    Row(kCommandButton, list::kExit,        20, 65, 3,  12, 3,  kRed,       kNoColor,    "E&xit"),
    Row(kCommandButton, list::kSwap,        20, 25, 3,  12, 8,  kRed,       kNoColor,    "&Swap"),
    Row(kCommandButton, list::kAddArea,     20, 13, 3,  12, 9,  kRed,       kNoColor,    "A&dd Area"),
    Row(kCommandButton, list::kRemove,      20, 49, 3,  12, 10, kRed,       kNoColor,    "&Remove "),
    Row(kLabel,         {"Label1", 0},      17, 2,  1,  5,  -1, kRed,       kLightCyan,  "SOUR:"),
    Row(kLabel,         {"Label1", 1},      18, 2,  1,  5,  -1, kRed,       kLightCyan,  "DEST:"),
    Row(kLabel,         list::kSource,      17, 7,  1,  26, -1, kRed,       kLightGreen, kNoSource),
    Row(kLabel,         list::kDestination, 18, 7,  1,  26, -1, kRed,       kLightGreen, kNoDestination),
    Row(kLabel,         {"Label2", 0},      1,  2,  1,  12, -1, kRed,       kYellow,     "Description:"),
    Row(kLabel,         {"Label2", 1},      1,  47, 1,  2,  -1, kRed,       kYellow,     "SA"),
    Row(kLabel,         {"Label2", 2},      1,  51, 1,  2,  -1, kRed,       kYellow,     "AC"),
    Row(kLabel,         {"Label2", 3},      1,  55, 1,  2,  -1, kRed,       kYellow,     "CD"),
    Row(kLabel,         {"Label2", 4},      1,  59, 1,  2,  -1, kRed,       kYellow,     "SR"),
    Row(kLabel,         {"Label2", 5},      1,  63, 1,  2,  -1, kRed,       kYellow,     "FR"),
    Row(kLabel,         {"Label2", 6},      1,  69, 1,  3,  -1, kRed,       kYellow,     "SEC"),
    Row(kLabel,         {"Label2", 7},      17, 34, 1,  15, -1, kLightBlue, kWhite,      "SA=Show All"),
    Row(kLabel,         {"Label2", 8},      18, 34, 1,  15, -1, kLightBlue, kWhite,      "AC=Access"),
    Row(kLabel,         {"Label2", 9},      17, 49, 1,  16, -1, kLightBlue, kWhite,      "CD=CD ROM"),
    Row(kLabel,         {"Label2", 10},     18, 49, 1,  16, -1, kLightBlue, kWhite,      "SR=Searchable"),
    Row(kLabel,         {"Label2", 11},     17, 65, 1,  12, -1, kLightBlue, kWhite,      "FR=Free"),
    Row(kLabel,         {"Label2", 12},     18, 65, 1,  12, -1, kLightBlue, kWhite,      "SEC=Security"),
  };
  // clang-format on
}

forms::Window& List(ProgramState& state) {
  return state.desktop.Form(kListareaForm);
}
forms::ListBox& Lines(ProgramState& state) {
  return List(state).GetListBox(list::kAreas);
}

void Tell(ProgramState& state, std::string_view text, std::string_view title = {}) {
  MessageBox(state.desktop, text, MessageButtons::kOk, title);
}

bool Confirmed(ProgramState& state, const std::string& text, std::string_view title) {
  return MessageBox(state.desktop, text, MessageButtons::kYesNo, title) == MessageAnswer::kYes;
}

// The first step of every command: CurrentArea becomes the selected line's area, the first
// line's when none is selected. A list without lines leaves CurrentArea at 1, where Add Area
// puts the first area; such a list need not mean an empty file, since new areas whose editor
// was closed through its window menu are not listed until the next rebuild. The answer says
// whether the file holds an area at all.
bool ChooseCurrentArea(ProgramState& state) {
  forms::ListBox& lines = Lines(state);
  if (lines.ListIndex() < 0 && lines.ListCount() > 0) {
    // The first line is chosen where the operator's place in the list stays in view, so that
    // a command and the rebuild after it do not scroll the list back to its top.
    const int first_in_view = lines.TopIndex();
    lines.SetListIndex(0);
    lines.SetTopIndex(first_in_view);
  }
  state.CurrentArea = static_cast<std::int16_t>(std::max(lines.ListIndex(), 0) + 1);
  return state.AreaCount() > 0;
}

// Find as you type in the list: a search text of digits only selects the area of that number
// (the line that starts " <number>."); any other text matches the start of the description,
// without regard to case.
bool LineMatchesTyped(std::string_view line, std::string_view typed) {
  const bool digits = std::all_of(typed.begin(), typed.end(), codepage::IsAsciiDigit);
  if (digits) {
    const std::string_view number =
        typed.substr(std::min(typed.find_first_not_of('0'), typed.size()));
    return !number.empty() && line.size() > number.size() + 1 && line[0] == ' ' &&
           line.substr(1, number.size()) == number && line[number.size() + 1] == '.';
  }
  const std::size_t period = line.find(". ");
  return period != std::string_view::npos &&
         codepage::StartsWithIgnoringAsciiCase(line.substr(period + 2), typed);
}

void FocusTheList(ProgramState& state) {
  List(state).SetFocus(Lines(state));
}

// Opens the area file as the program's one writer of it. A missing file, or one that another
// program has open to change it, is told to the operator and ends the program.
void OpenTheFile(ProgramState& state) {
  const Opening opened = state.OpenFile();
  if (opened.result == Opening::Result::kInUse) {
    Tell(state, opened.in_use + ".\r" + std::string(kInUseText), kInUseTitle);
    EndProgram(EndReason::kBoardInUse);
  }
  if (opened.result == Opening::Result::kMissing) {
    Tell(state, kMissingFileText, kMissingFileTitle);
    EndProgram();
  }
  // The file's long work (the exchanges of Swap and Alpha) shows its progress in the title.
  state.Areas().Run<&AreaFile::SetExchangeObserver>(
      [&state](std::int16_t a, std::int16_t b) { SetListTitle(state, SwappingTitle(a, b)); });
}

// Load: opens the area file, then lists every area. The title keeps the text of the layout
// until the first refresh.
void ListareaLoad(ProgramState& state) {
  OpenTheFile(state);
  forms::ListBox& lines = Lines(state);
  lines.SetMatchRule(LineMatchesTyped);
  AppendEveryArea(state, lines, state.ListLoadRecord);
}

// Edit: the selected area goes into the editor, which is shown modally. Its Exit button
// refreshes the list.
void Edit(ProgramState& state) {
  if (!ChooseCurrentArea(state)) return Tell(state, kNoAreaText);
  state.Areas().Run<&AreaFile::ReadArea>(state.CurrentArea, state.EditorRecord);
  FillEditor(state, state.CurrentArea);
  state.desktop.ShowModal(state.desktop.Form(kMainForm));
}

// Alpha: every area in order of its description. Nothing to sort in an empty file.
void Alpha(ProgramState& state) {
  ChooseCurrentArea(state);
  if (state.AreaCount() == 0) return;
  state.Areas().Run<&AreaFile::SortAreas>();
  RefreshAreaList(state);
}

// Exit: the file is rewritten to hold exactly the areas in use, and the program ends. A board
// removed or renamed away while the program held it is put back under its name by the same
// rewrite, and the operator is told so before the end.
void Exit(ProgramState& state) {
  ChooseCurrentArea(state);
  const bool name_gone = state.Areas().Run<&AreaFile::NameGone>();
  state.Areas().Run<&AreaFile::RewriteAreaFile>();
  state.CloseFile();
  if (name_gone) Tell(state, kNameGoneText, kChangedTitle);
  EndProgram();
}

// Swap, in two presses: the first chooses the source, the second the destination, then asks.
// The captions of SOURCE and DESTINATION are the whole state of the choice.
void Swap(ProgramState& state) {
  // The choice is made of list lines; without a line there is nothing to choose.
  if (!ChooseCurrentArea(state)) return Tell(state, kNoAreaText);
  if (Lines(state).ListCount() == 0) return Tell(state, kNoLineText);
  forms::Window& window = List(state);
  forms::Label& source = window.GetLabel(list::kSource);
  forms::Label& destination = window.GetLabel(list::kDestination);
  const auto clear_choice = [&] {
    source.SetCaption(std::string(kNoSource));
    destination.SetCaption(std::string(kNoDestination));
  };

  if (source.Caption() == kNoSource) {
    source.SetCaption(Lines(state).Text());
    return FocusTheList(state);
  }
  destination.SetCaption(Lines(state).Text());
  if (destination.Caption() == source.Caption()) {
    Tell(state, kSameAreaText);
    destination.SetCaption(std::string(kNoDestination));
    return FocusTheList(state);
  }
  // A source chosen before a Remove may name an area that is no longer there.
  const std::int16_t a = AreaNumberOfLine(source.Caption());
  const std::int16_t b = AreaNumberOfLine(destination.Caption());
  if (a < 1 || a > state.AreaCount() || b < 1 || b > state.AreaCount()) {
    Tell(state, kStaleSourceText);
    clear_choice();
    return FocusTheList(state);
  }
  const std::string question = "Are you sure to want to SWAP \r" + source.Caption() + " with\r" +
                               destination.Caption() + "?";
  if (!Confirmed(state, question, kSwapTitle)) return clear_choice();
  // A source chosen before the lines moved can carry the destination's own number; exchanging
  // a record with itself would change nothing, so it is not written.
  if (a != b) state.Areas().Run<&AreaFile::SwapAreas>(a, b);
  clear_choice();
  RefreshAreaList(state);
  FocusTheList(state);
}

// Add Area: a slot opens before the selected area (at area 1 in an empty file) and the editor
// shows it with the defaults. Only the editor's Save writes the new area.
void AddArea(ProgramState& state) {
  ChooseCurrentArea(state);
  if (state.AreaCount() >= areafile::kMaxAreas) return Tell(state, kFileFullText);
  Tell(state, kAddAreaText, kAddAreaTitle);
  state.Areas().Run<&AreaFile::InsertAreaSlot>(state.CurrentArea);
  PresetEditor(state);
  state.desktop.ShowModal(state.desktop.Form(kMainForm));
}

// Remove: asks, and refuses to take away the only area.
void Remove(ProgramState& state) {
  if (!ChooseCurrentArea(state)) return Tell(state, kNoAreaText);
  const std::string question = std::string(kRemoveText) + "\r" + Lines(state).Text();
  if (!Confirmed(state, question, kRemoveTitle)) return;
  if (state.AreaCount() <= 1) return Tell(state, kOnlyAreaText);
  state.Areas().Run<&AreaFile::RemoveArea>(state.CurrentArea);
  RefreshAreaList(state);
  FocusTheList(state);
}

// The Click of the button array LIST_COMMAND: each button's action, in the order of the
// buttons' indexes.
constexpr std::array<Command, list::kCommandCount> kListCommands{{
    {list::kEdit, Edit},
    {list::kAlpha, Alpha},
    {list::kExit, Exit},
    {list::kSwap, Swap},
    {list::kAddArea, AddArea},
    {list::kRemove, Remove},
}};
static_assert(InIndexOrder(kListCommands));

// The line that says which command did not run.
std::string NotDone(int index) {
  if (index == list::kSwap.index) return std::string(kSwapNotDoneText);
  static constexpr std::array<std::string_view, list::kCommandCount> kNames{
      "Edit", "Alpha", "Exit", "Swap", "Add Area", "Remove"};
  return std::string(kNames.at(static_cast<std::size_t>(index))) + std::string(kNotDoneText);
}

// A program that takes no lock may have changed the file since this one last wrote it; the
// command would act on area numbers of the old file. The command does not run: the areas are
// read again, the box says what was not done, and Exit asks whether to rewrite the file as it
// is now.
bool ChangedOutside(ProgramState& state, int index) {
  if (!state.Areas().Run<&AreaFile::ChangedOutside>()) return false;
  if (index == list::kExit.index) {
    const bool rewrite = Confirmed(state, std::string(kChangedExitText), kChangedTitle);
    ReadTheFileAgain(state);
    if (rewrite) Exit(state);
    return true;
  }
  Tell(state, std::string(kChangedText) + "\r" + NotDone(index), kChangedTitle);
  ReadTheFileAgain(state);
  return true;
}

void ListCommandClick(ProgramState& state, int index) {
  if (ChangedOutside(state, index)) return;
  kListCommands.at(static_cast<std::size_t>(index)).action(state);
}

}  // namespace

void ReadTheFileAgain(ProgramState& state) {
  const Opening reopened = state.ReopenFile();
  if (reopened.result == Opening::Result::kInUse) {
    Tell(state, reopened.in_use + ".\r" + std::string(kInUseText), kInUseTitle);
    EndProgram(EndReason::kBoardInUse);
  }
  forms::Window& list = List(state);
  list.GetLabel(list::kSource.name).SetCaption(std::string(kNoSource));
  list.GetLabel(list::kDestination.name).SetCaption(std::string(kNoDestination));
  RefreshAreaList(state);
  FocusTheList(state);
}

forms::FormDefinition ListareaLayout() {
  return {.window = kWindow, .controls = Controls()};
}

forms::FormDefinition ListareaForm(ProgramState& state) {
  forms::FormDefinition form = ListareaLayout();
  form.events = {
      BindInModule(Module::kListarea, "", forms::Event::kLoad,
                   [&state](int) { ListareaLoad(state); }),
      BindInModule(Module::kListarea, list::kCommands, forms::Event::kClick,
                   [&state](int index) { ListCommandClick(state, index); }),
      // A double click on a line is a press of Swap.
      BindInModule(Module::kListarea, list::kAreas.name, forms::Event::kDoubleClick,
                   [&state](int) { ListCommandClick(state, list::kSwap.index); }),
  };
  return form;
}

}  // namespace windows
