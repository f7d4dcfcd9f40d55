// SPDX-License-Identifier: MIT
// The program's command line and its refusal to start without a terminal, run as a process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "areaedit/version.h"

namespace {

struct Finished {
  int status = -1;
  std::string out;  // standard output and standard error, in the order written
};

// Runs the editor with standard input from /dev/null, so it is never a terminal.
Finished RunEditor(const std::string& arguments) {
  const std::string command = std::string(AREAEDIT_BINARY) + " " + arguments + " </dev/null 2>&1";
  Finished run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    run.out.append(chunk.data(), got);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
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
