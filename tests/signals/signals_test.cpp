// SPDX-License-Identifier: MIT
// The table of signals is the system's own list: every signal that ends a process by default
// has a rule, and no other; and the handlers installed from it are the ones each rule names.
#include "signals/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace signals {
namespace {

// Whether signal `s`, at its default action, ends a child process that raises it.
bool EndsByDefault(int s) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    raise(s);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == s;
}

std::string Name(int s) {
  return std::to_string(s) + " (" + strsignal(s) + ")";
}

TEST(SignalTable, HoldsEverySignalThatEndsAProcessByDefaultAndNoOther) {
  const std::vector<Rule> rules = Rules();
  for (int s = 1; s <= SIGRTMAX; ++s) {
    if (s == SIGKILL || s == SIGSTOP) continue;  // no handler can be installed for these
    // The C library keeps the signals below SIGRTMIN past SIGSYS for itself.
    if (s > SIGSYS && s < SIGRTMIN) continue;
    const auto count = std::count_if(rules.begin(), rules.end(),
                                     [s](const Rule& rule) { return rule.signal == s; });
    EXPECT_EQ(count, EndsByDefault(s) ? 1 : 0) << Name(s);
  }
  EXPECT_EQ(SignalsOf(Disposition::kIgnore), std::vector<int>{SIGXFSZ});
}

int g_pipe = -1;
extern "C" void NoteEnd(int) {
  const char byte = 'e';
  (void)!write(g_pipe, &byte, 1);
}
extern "C" void NoteCrash(int) {
  const char byte = 'c';
  (void)!write(g_pipe, &byte, 1);
}

// Raised in a child that installed the handlers, each signal reaches the handler of its rule
// (the crash handler here only notes it), and an ignored one reaches none.
TEST(SignalTable, InstalledHandlersFollowTheRules) {
  for (const Rule& rule : Rules()) {
    SCOPED_TRACE(Name(rule.signal));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      g_pipe = fds[1];
      InstallHandlers(NoteEnd, NoteCrash);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      raise(rule.signal);
      _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const char expected = rule.disposition == Disposition::kEnd     ? 'e'
                          : rule.disposition == Disposition::kCrash ? 'c'
                                                                    : 0;
    EXPECT_EQ(got > 0 ? byte : 0, expected);
  }
}

// The hold blocks exactly the end signals.
TEST(SignalTable, TheHoldBlocksTheEndSignals) {
  const Hold hold;
  sigset_t now;
  sigprocmask(SIG_BLOCK, nullptr, &now);
  for (const Rule& rule : Rules()) {
    EXPECT_EQ(sigismember(&now, rule.signal) == 1, rule.disposition == Disposition::kEnd)
        << Name(rule.signal);
  }
}

}  // namespace
}  // namespace signals
