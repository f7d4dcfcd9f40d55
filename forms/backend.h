// SPDX-License-Identifier: MIT
// What the toolkit needs from a display: events in, the cell screen out.
#pragma once

#include <chrono>

#include "forms/input.h"
#include "forms/screen.h"

namespace forms {

class Backend {
 public:
  virtual ~Backend() = default;
  // Blocks until the next event.
  virtual InputEvent WaitEvent() = 0;
  // True when the next WaitEvent would return at once with input the operator already sent,
  // so that drawing can wait until the input is all taken (a paste, keys typed ahead).
  virtual bool InputPending() { return false; }
  // Shows the screen (cells and caret) to the operator.
  virtual void Present(const Screen& screen) = 0;
  // Whether the operator sees the screen: false while a terminal too small shows a notice in
  // its place. Keys, clicks and pastes then reach no window.
  virtual bool ScreenShown() { return true; }
  virtual void Beep() = 0;
  // A monotonic clock; drawing while long work runs is throttled on it.
  virtual std::chrono::milliseconds Now() = 0;
};

}  // namespace forms
