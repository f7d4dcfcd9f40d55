// SPDX-License-Identifier: MIT
// The console's side of the failure report: where its cursor stands, and the wait for one key
// after "Press any key to return to system". Standard input and output are the console.
#pragma once

#include <signal.h>
#include <termios.h>

#include <iosfwd>
#include <vector>

namespace app::console {

// Raw input for as long as it lives: no echo, no line editing, and Ctrl+C, Ctrl+Z, Ctrl+\,
// Ctrl+S and Ctrl+Q are keys like any other instead of signals or flow control. What was typed
// before it began is thrown away. The mode from before comes back at the end, and when a crash
// signal (SIGSEGV, SIGABRT and the rest of the table) ends the process meanwhile.
class RawInput {
 public:
  RawInput();
  ~RawInput();
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
  std::vector<int> crashes_;
  std::vector<struct sigaction> previous_crash_;
};

// Asks the terminal where its cursor is (through `out`, the console) and reads the answer;
// true when it stands in the first column. False when the terminal does not answer in time.
// Needs RawInput.
bool CursorInFirstColumn(std::ostream& out);

// Waits for one key and reads all of it: the rest of an escape sequence (an arrow key) or of a
// character is read and dropped, so that nothing of it is left for the shell. An end signal
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1 and the rest of the table) ends the wait as a key
// would. Needs RawInput.
void WaitForWholeKey();

}  // namespace app::console
