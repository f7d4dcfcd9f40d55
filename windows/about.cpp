// SPDX-License-Identifier: MIT
#include "windows/about.h"

#include <string>
#include <string_view>

#include "forms/desktop.h"
#include "forms/layout.h"
#include "windows/module.h"
#include "windows/shared.h"

namespace windows {
namespace {

using enum forms::Color;
using enum forms::ControlKind;
using forms::Centred;
using forms::kNoColor;
using forms::Row;

// The layout's title is replaced at load and never seen.
const forms::WindowLayout kWindow{.name = kAboutForm,
                                  .title = "About",
                                  .rect = {.top = 3, .left = 8, .height = 17, .width = 63},
                                  .state = forms::WindowState::kNormal,
                                  .back = kLightGrey,
                                  .fore = kBlack};

// The frame round the credit block.
constexpr std::string_view kCreditFrame = "Frame1";

std::vector<forms::ControlLayout> Controls() {
  // clang-format off
  return {
    //          kind            name                 top left h   w   tab back        fore        caption   frame
    Row(        kFrame,         {kCreditFrame},      1,  2,   11, 57, 1,  kCyan,      kWhite,     "About..."),
    Centred(Row(kLabel,         about::kProgramName, 1,  1,   1,  53, 2,  kCyan,      kLightCyan, "Label1", kCreditFrame)),
    Centred(Row(kLabel,         about::kCredit,      2,  1,   1,  53, 3,  kCyan,      kLightCyan, "Label1", kCreditFrame)),
    Centred(Row(kLabel,         about::kVersion,     3,  1,   1,  53, 4,  kCyan,      kLightCyan, "Label1", kCreditFrame)),
    Centred(Row(kLabel,         about::kFirstNode,   4,  1,   1,  53, 5,  kCyan,      kLightCyan, "Label1", kCreditFrame)),
    Centred(Row(kLabel,         about::kSecondNode,  5,  1,   1,  53, 6,  kCyan,      kLightCyan, "Label1", kCreditFrame)),
    Row(        kCommandButton, about::kOk,          12, 24,  3,  12, 0,  kLightGrey, kNoColor,   "&OK"),
  };
  // clang-format on
}

// Load: the title and the credit block. The captions the layout gives ("Label1") are all replaced.
void AboutLoad(ProgramState& state) {
  forms::Window& window = state.desktop.Form(kAboutForm);
  window.SetTitle(std::string(kAboutTitle));
  window.GetLabel(about::kProgramName).SetCaption(std::string(kAboutProgramName));
  forms::Label& credit = window.GetLabel(about::kCredit);
  credit.SetForeColor(kWhite);  // the credit line stands out among the light cyan ones
  credit.SetCaption(std::string(kAboutCredit));
  window.GetLabel(about::kVersion).SetCaption(kAboutVersion);
  window.GetLabel(about::kFirstNode).SetCaption(std::string(kAboutFirstNode));
  window.GetLabel(about::kSecondNode).SetCaption(std::string(kAboutSecondNode));
}

// OK: the About window goes for good and the area list takes over, modally. The list window's
// Exit and its missing-file path end the program inside the Show.
void Command1Click(ProgramState& state) {
  state.desktop.Unload(state.desktop.Form(kAboutForm));
  state.desktop.ShowModal(state.desktop.Form(kListareaForm));
  // The Show returns only when the list window was closed through its window menu. An editor
  // left with its Exit button is still loaded, hidden, and nothing could reach it any more:
  // it goes too, so that no window is left loaded and the program ends without the rewrite.
  if (state.desktop.IsLoaded(kMainForm)) state.desktop.Unload(state.desktop.Form(kMainForm));
}

}  // namespace

forms::FormDefinition AboutLayout() {
  return {.window = kWindow, .controls = Controls()};
}

forms::FormDefinition AboutForm(ProgramState& state) {
  forms::FormDefinition form = AboutLayout();
  form.events = {
      BindInModule(Module::kAbout, "", forms::Event::kLoad, [&state](int) { AboutLoad(state); }),
      BindInModule(Module::kAbout, about::kOk.name, forms::Event::kClick,
                   [&state](int) { Command1Click(state); }),
  };
  return form;
}

}  // namespace windows
