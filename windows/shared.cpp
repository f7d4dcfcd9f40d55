// SPDX-License-Identifier: MIT
#include "windows/shared.h"

#include <array>
#include <optional>
#include <string_view>

#include "areafile/area_list_line.h"
#include "areafile/convert.h"
#include "forms/desktop.h"
#include "windows/listarea.h"
#include "windows/main.h"
#include "windows/module.h"

namespace windows {
namespace {

using areafile::Flag;

// The five option pairs of the editor with the flag each one stands for, in the order in which
// they are filled and saved.
struct FlagPair {
  editor::OptionPair options;
  Flag flag;
};
constexpr std::array<FlagPair, 5> kFlagPairs{{
    {editor::kPreview, Flag::kPreview},
    {editor::kSecurityEqual, Flag::kSecurityEqual},
    {editor::kCdRom, Flag::kCdRom},
    {editor::kSearchable, Flag::kSearchable},
    {editor::kFreeDownload, Flag::kFreeDownload},
}};

constexpr int kPrivilegedLevels = editor::kPrivilegedLevelCount;
static_assert(kPrivilegedLevels == static_cast<int>(areafile::layout::kPrivilegedSecurityCount));

constexpr std::string_view kDefaultPath = "C:\\DE33\\FILES";

forms::Window& Editor(ProgramState& state) {
  return state.desktop.Form(kMainForm);
}

// A path box's text ends in a backslash before it is stored; an empty text becomes "\". The
// backslash is added at the end of the box, so the caret stays where the operator left it.
std::string WithClosingBackslash(forms::TextBox& box) {
  std::string text = areafile::WithClosingBackslash(box.Text());
  if (text.size() > box.Text().size()) box.Append(std::string_view(text).substr(box.Text().size()));
  return text;
}

// A number box whose number does not fit a 16-bit field, with the name the operator knows it by.
struct MisfitNumber {
  forms::TextBox* box;
  std::string field;
};

// Looks at the number boxes in the order they stand on the window: the access level, then the
// five privileged levels.
std::optional<MisfitNumber> FirstNumberThatDoesNotFit(forms::Window& window) {
  forms::TextBox& access = window.GetTextBox(editor::kAccessLevel);
  if (areafile::TextToNumber(access.Text()).out_of_range) {
    return MisfitNumber{&access, "Access Level"};
  }
  for (int k = 0; k < kPrivilegedLevels; ++k) {
    forms::TextBox& level = window.GetTextBox(editor::PrivilegedLevel(k));
    if (areafile::TextToNumber(level.Text()).out_of_range) {
      return MisfitNumber{&level, "Privileged Security " + std::to_string(k + 1)};
    }
  }
  return std::nullopt;
}

std::int16_t NumberOf(forms::TextBox& box) {
  return areafile::TextToNumber(box.Text()).value;
}

}  // namespace

// The procedures of module ALL: each runs its body in that module.

void FillEditor(ProgramState& state, std::int16_t area) {
  InModule(Module::kAll, [&] {
    forms::Window& window = Editor(state);
    const areafile::FileAreaRecord& record = state.EditorRecord;
    for (int k = 0; k < kPrivilegedLevels; ++k) {
      window.GetTextBox(editor::PrivilegedLevel(k))
          .SetText(areafile::NumberToText(record.PrivilegedSecurity(static_cast<std::size_t>(k))));
    }
    window.GetTextBox(editor::kAccessLevel).SetText(areafile::NumberToText(record.AccessLevel()));
    window.GetTextBox(editor::kDescription).SetText(record.DescriptionValue());
    window.GetTextBox(editor::kFilePath).SetText(record.FilePathValue());
    window.GetTextBox(editor::kUploadPath).SetText(record.UploadPathValue());
    window.GetTextBox(editor::kAreaNumber).SetText(areafile::NumberToText(area));
    for (const FlagPair& pair : kFlagPairs) {
      // Only 0 and 1 are known; any other byte keeps whatever the pair showed before.
      const std::uint8_t byte = record.FlagByte(pair.flag);
      if (byte == 0) window.GetOption(pair.options.no).Select();
      if (byte == 1) window.GetOption(pair.options.yes).Select();
    }
  });
}

bool SaveEditor(ProgramState& state) {
  return InModule(Module::kAll, [&] {
    forms::Window& window = Editor(state);
    // A level outside the 16-bit range is never wrapped or clipped into the record: the save is
    // refused before anything changes, the buffer and the boxes included.
    if (const std::optional<MisfitNumber> misfit = FirstNumberThatDoesNotFit(window)) {
      forms::MessageBox(
          state.desktop,
          misfit->field + " must be between -32768 and 32767.\rThe area was not saved.",
          forms::MessageButtons::kOk);
      window.SetFocus(*misfit->box);
      return false;
    }

    areafile::FileAreaRecord& record = state.EditorRecord;
    for (int k = 0; k < kPrivilegedLevels; ++k) {
      record.SetPrivilegedSecurity(static_cast<std::size_t>(k),
                                   NumberOf(window.GetTextBox(editor::PrivilegedLevel(k))));
    }
    record.SetAccessLevel(NumberOf(window.GetTextBox(editor::kAccessLevel)));
    areafile::StringStore(window.GetTextBox(editor::kDescription).Text(), record.Description());
    areafile::StringStore(WithClosingBackslash(window.GetTextBox(editor::kFilePath)),
                          record.FilePath());
    areafile::StringStore(WithClosingBackslash(window.GetTextBox(editor::kUploadPath)),
                          record.UploadPath());
    for (const FlagPair& pair : kFlagPairs) {
      record.SetFlagByte(pair.flag, window.GetOption(pair.options.no).Value() ? 0 : 1);
    }
    return true;
  });
}

void PresetEditor(ProgramState& state) {
  InModule(Module::kAll, [&] {
    forms::Window& window = Editor(state);
    for (int k = 0; k < kPrivilegedLevels; ++k)
      window.GetTextBox(editor::PrivilegedLevel(k)).SetText("0");
    window.GetTextBox(editor::kAccessLevel).SetText("0");
    window.GetTextBox(editor::kDescription).SetText(" ");
    window.GetTextBox(editor::kFilePath).SetText(std::string(kDefaultPath));
    window.GetTextBox(editor::kUploadPath).SetText(std::string(kDefaultPath));
    window.GetTextBox(editor::kAreaNumber).SetText(areafile::NumberToText(state.CurrentArea));
    for (const FlagPair& pair : kFlagPairs)
      window.GetOption(pair.options.no).Select();
  });
}

void RefreshAreaList(ProgramState& state) {
  InModule(Module::kAll, [&] {
    forms::ListBox& list = state.desktop.Form(kListareaForm).GetListBox(list::kAreas);
    // The rebuilt list shows its lines from where the operator was looking.
    const int top = list.TopIndex();
    for (int k = list.ListCount(); k >= 1; --k) {
      list.RemoveFirst();
      SetListTitle(state, "Removing Area =" + areafile::NumberToText(static_cast<std::int16_t>(k)));
    }
    AppendEveryArea(state, list, state.EditorRecord);
    list.SetTopIndex(top);
    SetListTitle(state, "Pimlo's FileArea Editor.");
  });
}

void AppendEveryArea(ProgramState& state, forms::ListBox& list, areafile::FileAreaRecord& buffer) {
  // Every record through one mapping of the file, every line written in place in the list's
  // own buffer: no system call, no allocation and no copy of a line per area.
  TaggedReader reader = state.Areas().Reading();
  const std::int16_t count = state.AreaCount();
  list.ReserveItems(static_cast<std::size_t>(count),
                    static_cast<std::size_t>(count) * areafile::kLongestAreaListLine +
                        areafile::kAreaListLineRoom);
  for (int n = 1; n <= count; ++n) {
    const auto area = static_cast<std::int16_t>(n);
    reader.Run<&AreaFile::Reader::ReadArea>(area, buffer);
    list.AddItemWritten(areafile::kAreaListLineRoom, [area, &buffer](char* at) {
      return areafile::WriteAreaListLine(at, area, buffer);
    });
  }
}

std::string SwappingTitle(std::int16_t a, std::int16_t b) {
  return "Swapping" + areafile::NumberToText(a) + " to " + areafile::NumberToText(b);
}

void SetListTitle(ProgramState& state, const std::string& title) {
  state.desktop.Form(kListareaForm).SetTitle(title);
  if (state.list_title_observer) state.list_title_observer(title);
}

}  // namespace windows
