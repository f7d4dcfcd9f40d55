// The terminal backend: the toolkit's 80 x 25 cell screen on a real terminal through ncursesw.
// This header names no curses type, so the rest of the program never sees curses.
//
// What the frame uses:
//   TerminalBackend terminal;                    // throws std::runtime_error: no terminal,
//                                                // unknown TERM
//   TerminalBackend::HandleEndAndCrashSignals(); // installs the handlers below
//   ... run the program on it ...                // the destructor hands the terminal back
//
// The handlers call the two signal-side functions, which a program with handlers of its own
// may call as well:
//   TerminalBackend::RequestQuit();     // from a SIGHUP/SIGTERM/SIGINT handler: the next
//                                       // WaitEvent returns InputEvent::Type::kQuit
//   TerminalBackend::RestoreTerminal(); // from a crash-signal handler: leaves the alternate
//                                       // screen, mouse mode and raw mode, shows the cursor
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
  // Checks first that standard input and output are terminals and that curses knows TERM, and
  // throws std::runtime_error with a one-line message naming the cause otherwise; nothing is
  // drawn before these checks pass. Then enters full-screen mode: raw keys, no echo, mouse
  // presses, releases and wheel, a 25 ms escape delay unless ESCDELAY is set.
  TerminalBackend();
  // Hands the terminal back as it was found.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Blocks until a key, a mouse event, a resize, the end of input or a quit request. Ctrl+Z
  // suspends the program here (the terminal is handed back while it is stopped) and reports a
  // resize once it continues, so that the toolkit draws everything again.
  InputEvent WaitEvent() override;
  // Draws the cells from the top-left corner (on a terminal of 24 rows the 25th row is off
  // screen); below 80 x 24 shows a notice with the current size instead, until the terminal is
  // enlarged.
  void Present(const Screen& screen) override;
  void Beep() override;
  std::chrono::milliseconds Now() override;

  // Asks the running backend to end: the current or next WaitEvent returns kQuit, and every
  // later one too. Async-signal-safe.
  static void RequestQuit() noexcept;
  // Puts the terminal back into the mode it had before the backend started, without curses.
  // Meant for crash-signal handlers, which then re-raise the signal. Async-signal-safe; does
  // nothing when no backend is active.
  static void RestoreTerminal() noexcept;
  // Installs the handlers a full-screen program wants: a hang-up, a termination request or an
  // interrupt calls RequestQuit (so the program ends between two events, as a window-menu
  // Close would); a crash signal calls RestoreTerminal and then ends the process by the same
  // signal.
  static void HandleEndAndCrashSignals() noexcept;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
