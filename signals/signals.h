// SPDX-License-Identifier: MIT
// The signals the program handles, in one place, so that the terminal's handlers and the area
// file's hold around record moves always agree:
//
//   signals::InstallHandlers(on_end, on_crash);  // at start, once the terminal is set up
//   {
//     signals::Hold hold;  // end signals wait here until the records are in place
//     ... write records ...
//   }                      // a signal that arrived meanwhile is acted on now
#pragma once

#include <signal.h>

#include <array>

namespace signals {

// Every catchable signal whose default action ends the process and that is no fault of the
// program itself: each becomes an orderly end between two events (the terminal handed back, no
// rewrite) and waits while records move. The pipe signal is one of them: a write to a closed
// pipe then fails with EPIPE instead of killing the program on the spot.
inline constexpr std::array<int, 11> kEndSignals = {SIGHUP,  SIGTERM, SIGINT,  SIGQUIT,
                                                    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                                    SIGPROF, SIGXCPU, SIGPIPE};

// Signals of a fault in the program itself: the handler hands the terminal back and the process
// then dies of the same signal.
inline constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Blocks the end signals for its lifetime and then puts the previous mask back.
class Hold {
 public:
  Hold() noexcept;
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  sigset_t previous_;
};

using Handler = void (*)(int);

// Installs `on_end` for every end signal (calls it interrupts are restarted) and `on_crash` for
// every crash signal, and ignores the file-size limit's signal, so that a write past the limit
// fails with EFBIG (a full disk to the program) instead of killing it with the terminal raw.
void InstallHandlers(Handler on_end, Handler on_crash) noexcept;

}  // namespace signals
