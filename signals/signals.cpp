// SPDX-License-Identifier: MIT
#include "signals/signals.h"

namespace signals {
namespace {

// kEndSignals as a set.
sigset_t EndSignalSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndSignals)
    sigaddset(&set, s);
  return set;
}

}  // namespace

Hold::Hold() noexcept {
  const sigset_t held = EndSignalSet();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

Hold::~Hold() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void InstallHandlers(Handler on_end, Handler on_crash) noexcept {
  struct sigaction end_request {};
  end_request.sa_handler = on_end;
  sigemptyset(&end_request.sa_mask);
  end_request.sa_flags = SA_RESTART;
  for (const int s : kEndSignals)
    sigaction(s, &end_request, nullptr);

  struct sigaction crash {};
  crash.sa_handler = on_crash;
  sigemptyset(&crash.sa_mask);
  for (const int s : kCrashSignals)
    sigaction(s, &crash, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace signals
