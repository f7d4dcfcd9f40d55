// SPDX-License-Identifier: MIT
// The inside of the desktop: the defined and loaded windows, z-order, the modal stack and the
// event loop.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"
#include "forms/desktop.h"
#include "forms/screen.h"
#include "forms/window.h"
#include "forms/window_impl.h"

namespace forms {

class Desktop::Impl {
 public:
  Impl(Desktop& desktop, Backend& backend) : desktop_(desktop), backend_(backend) {}

  void Define(FormDefinition definition);
  Window& Form(std::string_view name);
  // A toolkit window (a message box) made from a definition of its own; not reachable by name
  // and not counted as loaded.
  Window& LoadTransient(const FormDefinition& definition);
  bool IsLoaded(std::string_view name) const;
  int LoadedCount() const;

  void Show(Window& window);
  void ShowModal(Window& window);
  void Hide(Window& window);
  void Unload(Window& window);

  // Runs the event loop until `done` holds; checked before every wait for input.
  void RunUntil(const std::function<bool()>& done);
  // One turn of the loop: destroys unloaded windows no longer in use, draws, waits for one
  // event and dispatches it.
  void Step();
  void Dispatch(const InputEvent& event);
  // When the event being dispatched arrived (the last one, between events).
  std::chrono::milliseconds EventTime() const { return event_time_; }
  // How many keys, clicks and pastes have arrived so far, the one being dispatched included.
  std::uint64_t EventNumber() const { return input_events_; }
  // Composes the screen from the windows and hands it to the backend.
  void Draw();
  void NoteProgress();

  // The window that takes the input: the innermost modal window, else the topmost visible one.
  Window* InputWindow() const;
  // The window drawn as the active one besides the one that takes the input: the window under
  // a popup, which the popup serves.
  Window* ServedByPopup() const;
  void DispatchPaste(std::u32string_view text);
  // Where a minimized window shows as a strip.
  Rect StripRect(const Window::Impl& window) const;
  // Brings the window to the top of the z-order.
  void Raise(Window& window);
  // When the program window that takes the input has changed, gives its focused control the
  // focus again, so that a text box shows its whole text selected. A toolkit box (a message
  // box, the help, the window menu) coming and going over a window is no such change.
  void NoteActiveWindow();

 private:
  void DispatchKey(const KeyEvent& key);
  void DispatchMouse(const MouseEvent& mouse, std::chrono::milliseconds time);
  // A press outside a popup takes it down; it ends no press held on a window and starts no
  // double click.
  void PressOutsidePopup(Window& popup);
  bool IsDoubleClick(const PressTarget& target, std::chrono::milliseconds time);
  Window& Load(const FormDefinition& definition, bool transient);
  void CollectUnloaded();

  Desktop& desktop_;
  Backend& backend_;
  std::map<std::string, FormDefinition, std::less<>> definitions_;
  std::vector<std::unique_ptr<Window>> loaded_;    // in load order
  std::vector<std::unique_ptr<Window>> unloaded_;  // waiting until no code of theirs runs
  std::vector<Window*> z_order_;                   // loaded windows, bottom first
  std::vector<Window*> modal_;                     // the windows of the running modal loops
  Window* active_ = nullptr;                       // the program window that last took the input
  Window* press_window_ = nullptr;                 // the window of the press still held
  Screen screen_;
  std::chrono::milliseconds last_draw_{-1000};
  std::chrono::milliseconds event_time_{0};
  std::uint64_t input_events_ = 0;

  // The last mouse press, for composing double clicks.
  struct Press {
    PressTarget target;
    std::chrono::milliseconds time{0};
    bool valid = false;
  } last_press_;
};

// Two presses on the same target within this interval make a double click.
inline constexpr std::chrono::milliseconds kDoubleClickInterval{400};
// Long work that changes a title draws at most this often.
inline constexpr std::chrono::milliseconds kProgressInterval{40};

}  // namespace forms
