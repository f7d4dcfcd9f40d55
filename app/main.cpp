// SPDX-License-Identifier: MIT
// areaedit: the file-area editor. Takes no arguments but -h, --help and --version.
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/failure_report.h"
#include "app/program.h"
#include "areaedit/version.h"
#include "forms/terminal/backend.h"
#include "signals/signals.h"

namespace {

constexpr std::string_view kUsage = "usage: areaedit [-h | --help | --version]";

constexpr std::string_view kHelp =
    "\n"
    "Edits VIVUDUZ.DAT, the file-area configuration of a bulletin board (one 256-byte\n"
    "record per file area), in full-screen windows. It works on the VIVUDUZ.DAT of the\n"
    "current directory, so start it in the board's directory; every confirmed change\n"
    "is written to the file at once.\n"
    "\n"
    "Keys:\n"
    "  Tab, Shift+Tab     move the focus        Alt+letter    press a button\n"
    "  Up, Down, PgUp, PgDn, Home, End          select an area in the list\n"
    "  typing in the list finds an area: digits its number, letters its description\n"
    "  list: Alt+E edit, Alt+A sort, Alt+S swap, Alt+D add, Alt+R remove,\n"
    "        Alt+X rewrite the file and end\n"
    "  editor: Alt+B back, Alt+N next, Alt+S save, Alt+X back to the list\n"
    "  Alt+Space          window menu           Alt+F4        close the window\n"
    "  F1                 the keys of the window in front\n"
    "\n"
    "Exit status:\n"
    "  0    normal end, or after --help or --version\n"
    "  1    the terminal cannot be used\n"
    "  2    an unknown argument\n"
    "  4    another program has VIVUDUZ.DAT open to change it\n"
    "  255  a failure such as a full disk; one line after the screen names it\n"
    "  An end signal (SIGTERM, SIGHUP, SIGINT, ...) ends the program in order and then\n"
    "  ends it by that signal, so that a shell shows 128 + the signal's number.\n"
    "\n"
    "Environment:\n"
    "  TERM            the terminal type\n"
    "  LANG, LC_ALL    the locale; a UTF-8 one shows every character\n"
    "  ESCDELAY        milliseconds to wait after Escape for a key's sequence (25)\n"
    "\n"
    "See areaedit(1).\n";

// The end signal that ended the program, 0 for none.
volatile std::sig_atomic_t g_end_signal = 0;

extern "C" void areaedit_on_end_signal(int signal_number) {
  if (g_end_signal == 0) g_end_signal = signal_number;
  forms::TerminalBackend::RequestQuit();
}

extern "C" void areaedit_on_crash_signal(int signal_number) {
  forms::TerminalBackend::RestoreTerminal();
  signals::EndByDefaultAction(signal_number);
}

// After the orderly end of a run that an end signal ended (the terminal handed back, the
// records a Remove left cut), the process ends by that signal with its default action, so that
// the parent (a shell, a supervisor) sees how it ended, as 128 + the signal's number in a shell.
void EndByTheSignal() {
  if (g_end_signal != 0) signals::EndByDefaultAction(g_end_signal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage << '\n' << kHelp;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "areaedit " << areaedit::kVersion << '\n';
    return 0;
  }
  if (argc > 1) {
    // After an option of its own the first argument is fine, and the second is the one refused.
    const bool first_is_an_option = std::strcmp(argv[1], "--help") == 0 ||
                                    std::strcmp(argv[1], "-h") == 0 ||
                                    std::strcmp(argv[1], "--version") == 0;
    const char* refused = first_is_an_option ? argv[2] : argv[1];
    std::cerr << "areaedit: unknown argument '" << refused << "'; " << kUsage << '\n';
    return 2;
  }

  app::Outcome outcome;
  {
    std::unique_ptr<forms::TerminalBackend> terminal;
    try {
      terminal = std::make_unique<forms::TerminalBackend>();
    } catch (const std::exception& error) {
      std::cerr << "areaedit: " << error.what() << '\n';
      return 1;
    }
    // A hang-up, a termination request or any other signal that would end the process ends the
    // program between two events; the area file holds them back while it moves records.
    signals::InstallHandlers(areaedit_on_end_signal, areaedit_on_crash_signal);
    outcome = app::RunProgram(*terminal);
  }  // the terminal is handed back here, before any report is written
  if (outcome.failure) {
    app::ShowFailureReport(*outcome.failure, std::cout, app::StandardOutputDestination());
    return outcome.status;
  }
  EndByTheSignal();
  return outcome.status;
}
