// SPDX-License-Identifier: MIT
// The program's command line and its refusal to start without a terminal, run as a process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "areaedit/version.h"

namespace {

struct Finished {
  int status = -1;
  std::string out;  // standard output and standard error, in the order written
};

// Runs the editor in a session of its own (setsid before exec), with standard input from
// /dev/null and standard output and error into a pipe: it has no controlling terminal, whether or
// not the suite runs at one, so it can neither draw on nor wait for the terminal of the person
// running the tests.
Finished RunEditor(const std::vector<std::string>& arguments) {
  Finished run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  std::vector<char*> argv;
  std::string program = AREAEDIT_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    if (setsid() < 0 || null < 0 || dup2(null, STDIN_FILENO) < 0 ||
        dup2(out[1], STDOUT_FILENO) < 0 || dup2(out[1], STDERR_FILENO) < 0)
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  if (child < 0) {
    close(out[0]);
    return run;
  }
  std::array<char, 512> chunk{};
  ssize_t got = 0;
  while ((got = read(out[0], chunk.data(), chunk.size())) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    run.out.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(out[0]);
  int raw = 0;
  while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The same for a command line written as one string of blank-separated words.
Finished RunEditor(const std::string& words) {
  std::vector<std::string> arguments;
  std::istringstream split(words);
  for (std::string word; split >> word;)
    arguments.push_back(word);
  return RunEditor(arguments);
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithZero) {
  const Finished version = RunEditor("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("areaedit ") + areaedit::kVersion + "\n");

  const Finished help = RunEditor("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: areaedit", 0), 0U) << help.out;
  // What an operator looks for: the file, the keys, the statuses, the environment, the page.
  for (const char* part : {"VIVUDUZ.DAT", "current directory", "Alt+F4", "255", "ESCDELAY", "LANG",
                           "TERM", "See areaedit(1)."}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " missing from\n" << help.out;
  }
  EXPECT_EQ(RunEditor("-h").out, help.out);
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithOneLineAndStatusTwo) {
  // Each command line with the argument its refusal must name.
  const struct {
    const char* arguments;
    const char* refused;
  } cases[] = {{"VIVUDUZ.DAT", "'VIVUDUZ.DAT'"},
               {"--help extra", "'extra'"},
               {"--version --bogus", "'--bogus'"},
               {"-x", "'-x'"},
               {"-hv", "'-hv'"},
               {"-h -h", "'-h';"}};
  for (const auto& c : cases) {
    const Finished run = RunEditor(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.arguments << ": " << run.out;
    EXPECT_NE(run.out.find("usage: areaedit"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.refused), std::string::npos) << c.arguments << ": " << run.out;
  }
}

TEST(CommandLine, WithoutATerminalOneLineNamesTheCauseAndNothingIsDrawn) {
  const Finished run = RunEditor("");
  EXPECT_NE(run.status, 0);
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "escape sequences were written";
  EXPECT_NE(run.out.find("terminal"), std::string::npos) << run.out;
}

}  // namespace
