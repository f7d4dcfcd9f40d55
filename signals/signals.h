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

// Signals whose default action ends the process and that the program turns into an orderly end
// between two events instead (a hang-up, a termination request, an interrupt).
inline constexpr std::array<int, 3> kEndSignals = {SIGHUP, SIGTERM, SIGINT};

// Signals of a fault in the program itself: the handler hands the terminal back and the process
// then dies of the same signal.
inline constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// kEndSignals as a set.
sigset_t EndSignalSet() noexcept;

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
// every crash signal.
void InstallHandlers(Handler on_end, Handler on_crash) noexcept;

}  // namespace signals
