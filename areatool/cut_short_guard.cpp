// SPDX-License-Identifier: MIT
#include "areatool/cut_short_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace areatool {
namespace {

// What the handler needs, set before it is installed: a signal handler may only look at
// memory that is already there and call what is safe in a signal.
struct Watch {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  std::string message;
  int status = 0;
  struct sigaction previous {};
  bool active = false;
};
Watch watch;

void OnBusError(int, siginfo_t* info, void*) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (at >= watch.start && at < watch.end) {
    const char* text = watch.message.data();
    std::size_t left = watch.message.size();
    while (left > 0) {
      const ssize_t wrote = ::write(STDERR_FILENO, text, left);
      if (wrote <= 0) break;
      text += wrote;
      left -= static_cast<std::size_t>(wrote);
    }
    ::_exit(watch.status);
  }
  // Not ours: the action it had, which the faulting read meets again on its return.
  ::sigaction(SIGBUS, &watch.previous, nullptr);
}

}  // namespace

CutShortGuard::CutShortGuard(const void* start, std::size_t length, std::string message,
                             int status) {
  if (watch.active) throw std::logic_error("one cut-short guard at a time");
  watch.start = reinterpret_cast<std::uintptr_t>(start);
  watch.end = watch.start + length;
  watch.message = std::move(message);
  watch.status = status;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &watch.previous);
  watch.active = true;
}

CutShortGuard::~CutShortGuard() {
  ::sigaction(SIGBUS, &watch.previous, nullptr);
  watch.active = false;
}

}  // namespace areatool
