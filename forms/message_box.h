// SPDX-License-Identifier: MIT
// The toolkit's own boxes on the inside: a message box with what F1 does in it, and the guard
// that takes a transient box down however its modal loop is left.
#pragma once

#include <functional>
#include <string_view>

#include "forms/desktop.h"

namespace forms {

// MessageBox, with `on_help` for F1 (none: the keys' help for the box).
MessageAnswer ShowMessageBox(Desktop& desktop, std::string_view text, MessageButtons buttons,
                             std::string_view title, std::function<void()> on_help);

// Unloads the window when it goes out of scope.
class UnloadOnExit {
 public:
  UnloadOnExit(Desktop& desktop, Window& window) : desktop_(desktop), window_(window) {}
  ~UnloadOnExit() { desktop_.Unload(window_); }
  UnloadOnExit(const UnloadOnExit&) = delete;
  UnloadOnExit& operator=(const UnloadOnExit&) = delete;

 private:
  Desktop& desktop_;
  Window& window_;
};

}  // namespace forms
