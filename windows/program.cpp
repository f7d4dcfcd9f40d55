// SPDX-License-Identifier: MIT
#include "windows/program.h"

#include <stdexcept>

#include "windows/about.h"
#include "windows/listarea.h"
#include "windows/main.h"

namespace windows {

// The main window's click procedure keeps a reference to `state`, so `state` must outlive the
// windows defined here.
void DefineWindows(ProgramState& state) {
  state.desktop.Define(AboutForm(state));
  state.desktop.Define(ListareaForm(state));
  state.desktop.Define(MainForm(state));
}

// Another program that has the file is no failure: the opening's result says so, untagged.
Opening ProgramState::OpenFile(CodePosition where) {
  return InModule(
      kOwnerOf<&AreaFile::OpenAreaFile>,
      [&] {
        try {
          // When the opening throws, the assignment never happens and file_ keeps what it held.
          file_ = AreaFile::OpenAreaFile(services);
        } catch (const areafile::BoardInUse& refused) {
          return Opening{Opening::Result::kInUse, refused.what()};
        }
        return Opening{file_ ? Opening::Result::kOpened : Opening::Result::kMissing, {}};
      },
      where);
}

Opening ProgramState::ReopenFile(CodePosition where) {
  return InModule(
      kOwnerOf<&AreaFile::Reopen>,
      [&] {
        // Thrown inside InModule, so it leaves as a ModuleFailure at `where`, unlike the same
        // check in Areas.
        if (!file_) throw std::logic_error("the area file is read again while it is not open");
        try {
          file_->Reopen();
        } catch (const areafile::BoardInUse& refused) {
          return Opening{Opening::Result::kInUse, refused.what()};
        }
        // A default Opening means kOpened with an empty in_use.
        return Opening{};
      },
      where);
}

TaggedFile ProgramState::Areas(CodePosition where) {
  // Raised outside InModule, this takes the tag of the calling procedure, such as kAll under
  // RefreshAreaList.
  if (!file_) throw std::logic_error("the area file is used while it is not open");
  return TaggedFile(*file_, where);
}

void EndProgram(EndReason reason) {
  // ProgramEnd does not derive from std::exception, so InModule lets it through untagged.
  throw ProgramEnd{reason};
}

}  // namespace windows
