// SPDX-License-Identifier: MIT
// The program-wide state and the entry points that the frame uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areafile/area_file.h"
#include "areafile/file_services.h"
#include "areafile/record.h"
#include "forms/desktop.h"
#include "windows/tagged_file.h"

namespace windows {

// What opening the area file came to: the file open, no VIVUDUZ.DAT, or another program that
// has it open to change it (`in_use` says which), which is no failure but the operator's news.
struct Opening {
  enum class Result { kOpened, kMissing, kInUse };
  Result result = Result::kOpened;
  std::string in_use;
};

// The state that lives for the whole run; everything else is owned by the windows' controls.
// The program-wide values the windows' procedures work on (CurrentArea, EditorRecord,
// ListLoadRecord, AreaCount) keep the names those procedures are written in; the plumbing
// that carries them (desktop, services, the title observer) is named in lower case. The area
// file is reached only through Areas, so that each call is reported in the module that owns it.
class ProgramState {
 public:
  ProgramState(forms::Desktop& d, areafile::FileServices& s) : desktop(d), services(s) {}

  forms::Desktop& desktop;
  areafile::FileServices& services;
  std::int16_t CurrentArea = 0;
  areafile::FileAreaRecord EditorRecord{};    // the editor's buffer; zero bytes at start
  areafile::FileAreaRecord ListLoadRecord{};  // the buffer of the list window's load

  // Told every title the list window is given, the countdown of a refresh and the progress of
  // a swap included, which are drawn only now and then. Empty in the program; tests watch with it.
  std::function<void(const std::string& title)> list_title_observer;

  std::int16_t AreaCount() const { return file_ ? file_->AreaCount() : std::int16_t{0}; }

  // Opens VIVUDUZ.DAT in the current directory, from the list window's load to the rewrite.
  Opening OpenFile(CodePosition where = CodePosition::Here());
  // Reads the file again after another program changed it, keeping the lock throughout: the
  // same file through the descriptor held, or the file now under the name, locked before the
  // old one is let go (its holder is told as OpenFile tells it).
  Opening ReopenFile(CodePosition where = CodePosition::Here());
  bool FileOpen() const { return file_ != nullptr; }
  // Closes the file, and with it the lock that another program, or the next opening, meets.
  void CloseFile() { file_.reset(); }
  // The open file, each call run in the module that owns it and tagged at the caller's place.
  // Throws std::logic_error while no file is open.
  TaggedFile Areas(CodePosition where = CodePosition::Here());

 private:
  std::unique_ptr<AreaFile> file_;
};

// The names the three windows are reached by; the program starts with the About window.
inline constexpr char kAboutForm[] = "About";
inline constexpr char kListareaForm[] = "Listarea";
inline constexpr char kMainForm[] = "Main";

// Defines the three windows, with their layouts and event tables, on state.desktop.
void DefineWindows(ProgramState& state);

// Why the program ends normally: its work is done (the rewrite, or the missing file told), or
// another program has the area file open to change it. The frame turns it into the process's
// exit status.
enum class EndReason { kDone, kBoardInUse };

// Thrown by EndProgram; only the top level catches it.
struct ProgramEnd {
  EndReason reason = EndReason::kDone;
};

// Ends the program normally from any depth of modal windows: every loop unwinds, the owners
// close the file and hand the screen back, and the process ends with the status of `reason`.
[[noreturn]] void EndProgram(EndReason reason = EndReason::kDone);

}  // namespace windows
