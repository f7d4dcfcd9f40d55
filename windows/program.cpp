// SPDX-License-Identifier: MIT
#include "windows/program.h"

#include "windows/about.h"
#include "windows/listarea.h"
#include "windows/main.h"

namespace windows {

void DefineWindows(ProgramState& state) {
  state.desktop.Define(AboutForm(state));
  state.desktop.Define(ListareaForm(state));
  state.desktop.Define(MainForm(state));
}

void EndProgram(EndReason reason) {
  throw ProgramEnd{reason};
}

}  // namespace windows
