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

#include <vector>

namespace signals {

// What the program does with a signal whose default action would end the process.
enum class Disposition {
  // An orderly end between two events (the terminal handed back, no rewrite), held back while
  // records move: a request from outside, or a limit or event the program has no use for.
  kEnd,
  // A fault of the program itself: the terminal is handed back and the process then dies of
  // the same signal.
  kCrash,
  // The file-size limit's signal: a write past the limit then fails with EFBIG (a full disk to
  // the program) instead of killing it with the terminal raw.
  kIgnore,
};

struct Rule {
  int signal;
  Disposition disposition;
};

// Every catchable signal of the system whose default action ends the process (signal(7):
// "Term" and "Core"), and what becomes of it. The pipe signal is an end: a write to a closed
// pipe then fails with EPIPE instead of killing the program on the spot. The real-time signals
// SIGRTMIN ... SIGRTMAX, whose numbers the C library fixes only at run time, are ends as well:
// Rules() adds them.
inline constexpr Rule kNamedRules[] = {
    {SIGHUP, Disposition::kEnd},    {SIGINT, Disposition::kEnd},     {SIGQUIT, Disposition::kEnd},
    {SIGUSR1, Disposition::kEnd},   {SIGUSR2, Disposition::kEnd},    {SIGPIPE, Disposition::kEnd},
    {SIGALRM, Disposition::kEnd},   {SIGTERM, Disposition::kEnd},
#ifdef SIGSTKFLT  // not on every architecture; Linux never raises it itself
    {SIGSTKFLT, Disposition::kEnd},
#endif
    {SIGXCPU, Disposition::kEnd},   {SIGVTALRM, Disposition::kEnd},  {SIGPROF, Disposition::kEnd},
    {SIGIO, Disposition::kEnd},     {SIGPWR, Disposition::kEnd},     {SIGILL, Disposition::kCrash},
    {SIGTRAP, Disposition::kCrash}, {SIGABRT, Disposition::kCrash},
#ifdef SIGEMT  // the emulator trap of the architectures that have one
    {SIGEMT, Disposition::kCrash},
#endif
    {SIGBUS, Disposition::kCrash},  {SIGFPE, Disposition::kCrash},   {SIGSEGV, Disposition::kCrash},
    {SIGSYS, Disposition::kCrash},  {SIGXFSZ, Disposition::kIgnore},
};

// The whole table: kNamedRules, then SIGRTMIN ... SIGRTMAX as ends.
std::vector<Rule> Rules();
// The signals of one disposition, from Rules().
std::vector<int> SignalsOf(Disposition disposition);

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

// Ends the process by `signal_number` with its default action, as if no handler had been
// installed, so that the parent sees how it ended (128 + the number in a shell). Safe in a
// signal handler; returns only for a signal whose default action does not end the process.
void EndByDefaultAction(int signal_number) noexcept;

using Handler = void (*)(int);

// Installs `on_end` for every end signal (calls it interrupts are restarted), `on_crash` for
// every crash signal, and ignores the signals to ignore.
void InstallHandlers(Handler on_end, Handler on_crash) noexcept;

}  // namespace signals
