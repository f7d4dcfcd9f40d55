// areaedit: the file-area editor. Takes no arguments but --help and --version.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/failure_report.h"
#include "app/program.h"
#include "forms/terminal_backend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr std::string_view kUsage = "usage: areaedit [--help | --version]";

void PrintHelp() {
  std::cout << kUsage << "\n\n"
            << "Edits VIVUDUZ.DAT, the file-area configuration of the board, in the current\n"
               "directory. Start it in the board's directory; it takes no other arguments.\n";
}

// On the Linux console curses loads the console mouse library at run time and unloads it at
// the end, leaving one small allocation that the leak checker of a sanitizer build can no
// longer attribute to any module; it would turn every normal end there into a leak report and
// status 1. Leaks are checked on every other terminal, and by every test program.
void IgnoreLeaksOfTheConsoleMouse() {
#if defined(__SANITIZE_ADDRESS__)
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strncmp(term, "linux", 5) == 0) __lsan_disable();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "areaedit " << AREAEDIT_VERSION << '\n';
    return 0;
  }
  if (argc > 1) {
    std::cerr << "areaedit: unknown argument '" << argv[1] << "'; " << kUsage << '\n';
    return 2;
  }

  IgnoreLeaksOfTheConsoleMouse();
  app::Outcome outcome;
  {
    std::unique_ptr<forms::TerminalBackend> terminal;
    try {
      terminal = std::make_unique<forms::TerminalBackend>();
    } catch (const std::exception& error) {
      std::cerr << "areaedit: " << error.what() << '\n';
      return 1;
    }
    // A hang-up, a termination request or an interrupt ends the program between two events;
    // the area file holds them back while it moves records.
    forms::TerminalBackend::HandleEndAndCrashSignals();
    outcome = app::RunProgram(*terminal);
  }  // the terminal is handed back here, before any report is written
  if (outcome.failure) {
    app::ShowFailureReport(*outcome.failure, std::cout,
                           isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0);
  }
  return outcome.status;
}
