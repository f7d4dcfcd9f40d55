// SPDX-License-Identifier: MIT
// The desktop: the windows a program has loaded, their z-order, and the event loop with its
// nested modal loops.
//
// A program defines its windows once (Define) and then reaches them by name (Form), which loads
// a window on first use and runs its Load procedure before returning it, as every later use
// after an Unload does again.
//
// What a program uses (the control classes are in forms/controls.h, the layouts in forms/layout.h):
//   Window& w = desktop.Form("Listarea");   // loads on first use
//   w.SetTitle("..."); w.GetListBox("FILEAREA").AddItem("...");
//   desktop.ShowModal(w);                    // returns when w is hidden or unloaded
//   MessageBox(desktop, "text", MessageButtons::kYesNo, "title");
#pragma once

#include <memory>
#include <string_view>

#include "forms/backend.h"
#include "forms/layout.h"
#include "forms/window.h"

namespace forms {

// Thrown out of every loop when the input has ended or a hang-up or termination request
// arrived; the top level ends the program as a window-menu Close would.
struct SessionEnded {};

class Desktop {
 public:
  explicit Desktop(Backend& backend);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  void Define(FormDefinition definition);

  // The loaded window of that name, loading it (and running its Load procedure) if needed.
  Window& Form(std::string_view name);
  bool IsLoaded(std::string_view name) const;
  int LoadedCount() const;

  // Makes the window visible and returns at once.
  void Show(Window& window);
  // Makes the window visible and runs a nested event loop until it is hidden or unloaded and
  // the procedure that did so has returned.
  void ShowModal(Window& window);
  void Hide(Window& window);
  // Takes the window down and destroys it once no event procedure of it is still running.
  void Unload(Window& window);

  // The top-level loop: runs while at least one window is loaded.
  void Run();

  Backend& GetBackend() { return backend_; }

  // Called by windows when long work changes what is shown (a title): draws now if the last
  // drawing is older than a few tens of milliseconds.
  void NoteProgress();

  // A window made from a definition of its own for one use (a message box): loaded, its Load
  // procedure run, and taken down by Unload like any other, but not reachable by name and not
  // counted as loaded.
  Window& LoadTransient(const FormDefinition& definition);

  class Impl;

 private:
  // The toolkit's windows and controls work on the inside (forms/desktop_impl.h).
  friend class Window;
  friend class Control;
  Impl& GetImpl() { return *impl_; }

  Backend& backend_;
  std::unique_ptr<Impl> impl_;
};

enum class MessageButtons { kOk, kYesNo };
enum class MessageAnswer { kOk, kYes, kNo };

// A modal message box: lines split at carriage returns, centred on the screen. With kOk, Esc
// also answers OK; with kYesNo, Yes has the focus and Esc does not answer. An empty title
// leaves the title bar empty.
MessageAnswer MessageBox(Desktop& desktop, std::string_view text, MessageButtons buttons,
                         std::string_view title = {});

}  // namespace forms
