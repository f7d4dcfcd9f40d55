// SPDX-License-Identifier: MIT
// The terminal backend: the toolkit's 80 x 25 cell screen on a real terminal through ncursesw.
// This header names no curses type, so the rest of the program never sees curses.
//
// What the frame uses:
//   TerminalBackend terminal;                    // throws std::runtime_error: no controlling
//                                                // terminal, unknown TERM, one that cannot
//                                                // address the screen
//   TerminalBackend::HandleEndAndCrashSignals(); // installs the handlers below
//   ... run the program on it ...                // the destructor hands the terminal back
//
// The handlers call the two signal-side functions, which a program with handlers of its own
// may call as well:
//   TerminalBackend::RequestQuit();     // from an end-signal handler: the next
//                                       // WaitEvent returns InputEvent::Type::kQuit
//   TerminalBackend::RestoreTerminal(); // from a crash-signal handler: leaves the alternate
//                                       // screen (or clears the screen where there is none),
//                                       // mouse mode and raw mode, shows the cursor
//
// These two are async-signal-safe: they only store to a sig_atomic_t, write(2) a byte or
// prepared bytes, and call tcsetattr(3). They may be called when no backend exists.
#pragma once

#include <chrono>
#include <memory>

#include "forms/backend.h"

namespace forms {

class TerminalBackend final : public Backend {
 public:
  // The screen and the keys live on the controlling terminal (/dev/tty), whatever standard
  // input and output are. Checks first that there is one, that curses knows TERM and that the
  // terminal can place the cursor and clear the screen, and throws std::runtime_error with a
  // one-line message naming the cause otherwise; nothing is drawn before these checks pass.
  // Then enters full-screen mode: raw keys, no echo, mouse presses, releases and wheel, a 25 ms
  // escape delay unless ESCDELAY is set. The glyphs are drawn in the locale's character set, in
  // the terminal's line-drawing set or as ASCII stand-ins where that set lacks them.
  TerminalBackend();
  // Hands the terminal back as it was found.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Blocks until a key, a mouse event, a resize, the end of input or a quit request. Ctrl+Z, or
  // SIGTSTP from outside, suspends the program here (the terminal is handed back while it is
  // stopped) and reports a resize once it continues, so that the toolkit draws everything again.
  InputEvent WaitEvent() override;
  // True when decoded events are waiting or the terminal has sent more.
  bool InputPending() override;
  // Draws the cells centred on the terminal, the desktop's background around them (on a
  // terminal of 24 rows the 25th row is off screen), with the cursor on the caret's cell whether
  // it is shown or not; below 80 x 24 shows a notice with the current size instead, until the
  // terminal is enlarged. Mouse positions come back in screen cells.
  void Present(const Screen& screen) override;
  // False while the notice of a terminal too small is up.
  bool ScreenShown() override;
  void Beep() override;
  std::chrono::milliseconds Now() override;

  // Asks the running backend to end: the current or next WaitEvent returns kQuit, and every
  // later one too. Async-signal-safe.
  static void RequestQuit() noexcept;
  // Puts the terminal back into the mode it had before the backend started, without curses.
  // Meant for crash-signal handlers, which then re-raise the signal. Async-signal-safe; does
  // nothing when no backend is active.
  static void RestoreTerminal() noexcept;
  // Installs the handlers a full-screen program wants: every end signal of signals::Rules() (a
  // hang-up, a termination request, an interrupt, a quit, an alarm...) calls RequestQuit (so the
  // program ends between two events, as a window-menu Close would); a crash signal calls
  // RestoreTerminal and then ends the process by the same signal; the file-size limit's signal
  // is ignored.
  static void HandleEndAndCrashSignals() noexcept;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
