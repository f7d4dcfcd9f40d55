// SPDX-License-Identifier: MIT
#include "signals/signals.h"

namespace signals {
namespace {

// Calls `action(rule)` for every rule of the table, without building it.
template <typename Action>
void ForEachRule(Action&& action) {
  for (const Rule& rule : kNamedRules)
    action(rule);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
    action(Rule{s, Disposition::kEnd});
}

void Install(int signal, Handler handler, int flags) noexcept {
  struct sigaction action {};
  action.sa_handler = handler;
  // No further signals are blocked while a handler runs, only the one being handled, so a
  // different signal can interrupt it.
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// The end signals as a set.
sigset_t EndSignalSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  // Walks the table directly because SignalsOf() allocates, and a throw here would terminate the
  // process.
  ForEachRule([&](const Rule& rule) {
    if (rule.disposition == Disposition::kEnd) sigaddset(&set, rule.signal);
  });
  return set;
}

}  // namespace

std::vector<Rule> Rules() {
  std::vector<Rule> rules;
  ForEachRule([&](const Rule& rule) { rules.push_back(rule); });
  return rules;
}

std::vector<int> SignalsOf(Disposition disposition) {
  std::vector<int> found;
  ForEachRule([&](const Rule& rule) {
    if (rule.disposition == disposition) found.push_back(rule.signal);
  });
  return found;
}

Hold::Hold() noexcept {
  // Crash signals stay out of the set, so a fault during a hold still reaches its handler at once.
  const sigset_t held = EndSignalSet();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

Hold::~Hold() {
  // Restoring the saved mask, instead of unblocking the end signals, lets holds nest: an inner one
  // leaves them blocked until the outer one ends.
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void InstallHandlers(Handler on_end, Handler on_crash) noexcept {
  ForEachRule([&](const Rule& rule) {
    switch (rule.disposition) {
      case Disposition::kEnd:
        Install(rule.signal, on_end, SA_RESTART);
        break;
      case Disposition::kCrash:
        Install(rule.signal, on_crash, 0);
        break;
      case Disposition::kIgnore:
        Install(rule.signal, SIG_IGN, 0);
        break;
    }
  });
}

void EndByDefaultAction(int signal_number) noexcept {
  ::signal(signal_number, SIG_DFL);
  // Inside its own handler the signal is blocked, and raise() would only leave it pending. The
  // default action is set first, so an instance already pending takes it when unblocked.
  sigset_t just_that;
  sigemptyset(&just_that);
  sigaddset(&just_that, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_that, nullptr);
  ::raise(signal_number);
}

}  // namespace signals
