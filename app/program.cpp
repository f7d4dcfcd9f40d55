// SPDX-License-Identifier: MIT
#include "app/program.h"

#include <utility>

#include "forms/desktop.h"
#include "windows/program.h"

namespace app {
namespace {

// Loads the start-up window (running its Load procedure), shows it if it is still loaded, and
// runs the loop for as long as a window is loaded.
void StartUp(forms::Desktop& desktop) {
  forms::Window& first = desktop.Form(windows::kAboutForm);
  if (desktop.IsLoaded(windows::kAboutForm)) desktop.Show(first);
  desktop.Run();
}

int StatusOf(windows::EndReason reason) {
  switch (reason) {
    case windows::EndReason::kDone:
      return 0;
    case windows::EndReason::kBoardInUse:
      return kBoardInUseStatus;
  }
  return kFailureStatus;
}

}  // namespace

Outcome RunProgram(forms::Backend& backend, areafile::FileServices& services,
                   TitleObserver list_title_observer) {
  // The desktop and the program state are owned here, so every way out of the try block (the
  // normal end, EndProgram, a failure) closes the area file and takes the windows down before
  // the outcome is handed back.
  try {
    forms::Desktop desktop(backend);
    windows::ProgramState state(desktop, services);
    state.list_title_observer = std::move(list_title_observer);
    windows::DefineWindows(state);
    try {
      StartUp(desktop);
    } catch (const forms::SessionEnded&) {
    }
    // An end without the rewrite (the list closed, an end signal, the terminal gone): the
    // records that a Remove left past the areas would be counted again at the next start. A
    // board removed or renamed away meanwhile is put back under its name by the rewrite, as
    // the areas live on only in the file held.
    if (state.FileOpen()) {
      if (state.Areas().Run<&areafile::AreaFile::NameGone>()) {
        state.Areas().Run<&areafile::AreaFile::RewriteAreaFile>();
      } else {
        state.Areas().Run<&areafile::AreaFile::DropRecordsPastTheAreas>();
      }
    }
  } catch (const windows::ProgramEnd& end) {
    return {StatusOf(end.reason), {}};
  } catch (...) {
    return {kFailureStatus, ReportCurrentException()};
  }
  return {};
}

}  // namespace app
