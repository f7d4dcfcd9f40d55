// SPDX-License-Identifier: MIT
#include "forms/terminal/probe.h"

#include "forms/terminal/keys.h"

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace forms::terminal {
namespace {

// A string capability of the current terminal, empty when it has none; without its padding
// ("$<5>", a delay that only curses' output routine understands), as the bytes are written
// straight to the terminal.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text(value);
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

}  // namespace

Probe ProbeTerminal(const char* term, int fd) {
  Probe probe;
  int status = 0;
  // Writes nothing to the terminal and does not exit, unlike initscr.
  if (setupterm(term, fd, &status) != OK) {
    if (status == -1) {
      probe.error = "the terminal database (terminfo) cannot be found";
    } else {
      probe.error = std::string("the terminal type '") + term +
                    "' (TERM) is not known; set TERM to the terminal's type, for example "
                    "TERM=xterm-256color";
    }
    return probe;
  }
  if (Capability("cup").empty() || Capability("clear").empty()) {
    probe.error = std::string("the terminal type '") + term +
                  "' (TERM) cannot place the cursor or clear the screen; a full-screen "
                  "terminal is needed, for example TERM=xterm-256color";
    del_curterm(cur_term);
    return probe;
  }
  if (Capability("smcup").empty()) probe.clear_on_exit = Capability("clear");
  probe.line_drawing = Capability("acsc");
  // Mouse reporting by the description's own switch (XM) where it has one, else by the xterm
  // sequence where it names a mouse report (kmous) at all.
  std::string mouse_on;
  std::string mouse_off;
  const std::string mouse_mode = Capability("XM");
  if (!mouse_mode.empty()) {
    if (const char* on = tiparm(mouse_mode.c_str(), 1)) mouse_on = on;
    if (const char* off = tiparm(mouse_mode.c_str(), 0)) mouse_off = off;
  } else if (!Capability("kmous").empty()) {
    mouse_on = "\033[?1000h";
    mouse_off = "\033[?1000l";
  }
  probe.input_on = Capability("smkx") + mouse_on;
  probe.input_off = mouse_off + Capability("rmkx");
  probe.key_strings = TerminalKeyStrings(Capability);
  probe.blank_screen = Capability("sgr0") + Capability("clear");
  // The screen is erased before the alternate screen is left, as at a normal end; without an
  // alternate screen, the erase is what takes the windows away.
  probe.restore = mouse_off + Capability("cnorm") + Capability("rmkx") + probe.blank_screen +
                  Capability("rmcup");
  del_curterm(cur_term);  // also clears cur_term
  return probe;
}

}  // namespace forms::terminal
