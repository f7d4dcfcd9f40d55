// SPDX-License-Identifier: MIT
#include "windows/shared.h"

#include <array>
#include <optional>
#include <string_view>

#include "areafile/area_list_line.h"
#include "areafile/convert.h"
#include "forms/desktop.h"
#include "windows/module.h"

namespace windows {
namespace {

using areafile::AreaListLine;
using areafile::Flag;

// The five option pairs of the editor with the flag each one stands for, in the order in which
// they are filled and saved. Element 0 of a pair stands for 1, element 1 for 0.
struct OptionPair {
  std::string_view name;
  Flag flag;
};
constexpr std::array<OptionPair, 5> kOptionPairs{{
    {"O_PREVIEW", Flag::kPreview},
    {"O_FEQUAL", Flag::kSecurityEqual},
    {"O_CDROM", Flag::kCdRom},
    {"O_SEARCH", Flag::kSearchable},
    {"O_FREE", Flag::kFreeDownload},
}};

// The elements of the text box array SF_DATA.
enum DataBox : int { kAccessLevelBox = 0, kDescriptionBox, kFilePathBox, kUploadPathBox, kAreaBox };
constexpr int kPrivilegedLevels = static_cast<int>(areafile::layout::kPrivilegedSecurityCount);

constexpr std::string_view kDefaultPath = "C:\\DE33\\FILES";

forms::Window& Editor(ProgramState& state) {
  return state.desktop.Form(kMainForm);
}

// A path box's text ends in a backslash before it is stored; an empty text becomes "\".
std::string WithClosingBackslash(forms::TextBox& box) {
  std::string text = areafile::WithClosingBackslash(box.Text());
  if (text != box.Text()) box.SetText(text);
  return text;
}

// A number box whose number does not fit a 16-bit field, with the name the operator knows it by.
struct MisfitNumber {
  forms::TextBox* box;
  std::string field;
};

// Looks at the number boxes in the order they stand on the window: the access level, then the
// five privileged levels.
std::optional<MisfitNumber> FirstNumberThatDoesNotFit(forms::Window& editor) {
  forms::TextBox& access = editor.GetTextBox("SF_DATA", kAccessLevelBox);
  if (areafile::TextToNumber(access.Text()).out_of_range) {
    return MisfitNumber{&access, "Access Level"};
  }
  for (int k = 0; k < kPrivilegedLevels; ++k) {
    forms::TextBox& level = editor.GetTextBox("PRIV_SEC", k);
    if (areafile::TextToNumber(level.Text()).out_of_range) {
      return MisfitNumber{&level, "Privileged Security " + std::to_string(k + 1)};
    }
  }
  return std::nullopt;
}

std::int16_t NumberOf(forms::TextBox& box) {
  return areafile::TextToNumber(box.Text()).value;
}

// The bodies of the procedures of module ALL, which the functions after this namespace run
// in their module.

void FillTheEditor(ProgramState& state, std::int16_t area) {
  forms::Window& editor = Editor(state);
  const areafile::FileAreaRecord& record = state.EditorRecord;
  for (int k = 0; k < kPrivilegedLevels; ++k) {
    editor.GetTextBox("PRIV_SEC", k)
        .SetText(areafile::NumberToText(record.PrivilegedSecurity(static_cast<std::size_t>(k))));
  }
  editor.GetTextBox("SF_DATA", kAccessLevelBox)
      .SetText(areafile::NumberToText(record.AccessLevel()));
  editor.GetTextBox("SF_DATA", kDescriptionBox).SetText(record.DescriptionValue());
  editor.GetTextBox("SF_DATA", kFilePathBox).SetText(record.FilePathValue());
  editor.GetTextBox("SF_DATA", kUploadPathBox).SetText(record.UploadPathValue());
  editor.GetTextBox("SF_DATA", kAreaBox).SetText(areafile::NumberToText(area));
  for (const OptionPair& pair : kOptionPairs) {
    // Only 0 and 1 are known; any other byte keeps whatever the pair showed before.
    const std::uint8_t byte = record.FlagByte(pair.flag);
    if (byte == 0) editor.GetOption(pair.name, 1).Select();
    if (byte == 1) editor.GetOption(pair.name, 0).Select();
  }
}

bool SaveTheEditor(ProgramState& state) {
  forms::Window& editor = Editor(state);
  // A level outside the 16-bit range is never wrapped or clipped into the record: the save is
  // refused before anything changes, the buffer and the boxes included.
  if (const std::optional<MisfitNumber> misfit = FirstNumberThatDoesNotFit(editor)) {
    forms::MessageBox(state.desktop,
                      misfit->field + " must be between -32768 and 32767.\rThe area was not saved.",
                      forms::MessageButtons::kOk);
    editor.SetFocus(*misfit->box);
    return false;
  }

  areafile::FileAreaRecord& record = state.EditorRecord;
  for (int k = 0; k < kPrivilegedLevels; ++k) {
    record.SetPrivilegedSecurity(static_cast<std::size_t>(k),
                                 NumberOf(editor.GetTextBox("PRIV_SEC", k)));
  }
  record.SetAccessLevel(NumberOf(editor.GetTextBox("SF_DATA", kAccessLevelBox)));
  areafile::StringStore(editor.GetTextBox("SF_DATA", kDescriptionBox).Text(), record.Description());
  areafile::StringStore(WithClosingBackslash(editor.GetTextBox("SF_DATA", kFilePathBox)),
                        record.FilePath());
  areafile::StringStore(WithClosingBackslash(editor.GetTextBox("SF_DATA", kUploadPathBox)),
                        record.UploadPath());
  for (const OptionPair& pair : kOptionPairs) {
    record.SetFlagByte(pair.flag, editor.GetOption(pair.name, 1).Value() ? 0 : 1);
  }
  return true;
}

void PresetTheEditor(ProgramState& state) {
  forms::Window& editor = Editor(state);
  for (int k = 0; k < kPrivilegedLevels; ++k)
    editor.GetTextBox("PRIV_SEC", k).SetText("0");
  editor.GetTextBox("SF_DATA", kAccessLevelBox).SetText("0");
  editor.GetTextBox("SF_DATA", kDescriptionBox).SetText(" ");
  editor.GetTextBox("SF_DATA", kFilePathBox).SetText(std::string(kDefaultPath));
  editor.GetTextBox("SF_DATA", kUploadPathBox).SetText(std::string(kDefaultPath));
  editor.GetTextBox("SF_DATA", kAreaBox).SetText(areafile::NumberToText(state.CurrentArea));
  for (const OptionPair& pair : kOptionPairs)
    editor.GetOption(pair.name, 1).Select();
}

void RebuildTheList(ProgramState& state) {
  forms::ListBox& list = state.desktop.Form(kListareaForm).GetListBox("FILEAREA");
  // The rebuilt list shows its lines from where the operator was looking.
  const int top = list.TopIndex();
  for (int k = list.ListCount(); k >= 1; --k) {
    list.RemoveFirst();
    SetListTitle(state, "Removing Area =" + areafile::NumberToText(static_cast<std::int16_t>(k)));
  }
  const std::int16_t count = state.AreaCount();
  for (int n = 1; n <= count; ++n) {
    const auto area = static_cast<std::int16_t>(n);
    state.Areas().ReadArea(area, state.EditorRecord);
    list.AddItem(AreaListLine(area, state.EditorRecord));
  }
  list.SetTopIndex(top);
  SetListTitle(state, "Pimlo's FileArea Editor.");
}

}  // namespace

void FillEditor(ProgramState& state, std::int16_t area) {
  InModule(Module::kAll, [&] { FillTheEditor(state, area); });
}

bool SaveEditor(ProgramState& state) {
  return InModule(Module::kAll, [&] { return SaveTheEditor(state); });
}

void PresetEditor(ProgramState& state) {
  InModule(Module::kAll, [&] { PresetTheEditor(state); });
}

void RefreshAreaList(ProgramState& state) {
  InModule(Module::kAll, [&] { RebuildTheList(state); });
}

std::string SwappingTitle(std::int16_t a, std::int16_t b) {
  return "Swapping" + areafile::NumberToText(a) + " to " + areafile::NumberToText(b);
}

void SetListTitle(ProgramState& state, const std::string& title) {
  state.desktop.Form(kListareaForm).SetTitle(title);
  if (state.list_title_observer) state.list_title_observer(title);
}

}  // namespace windows
