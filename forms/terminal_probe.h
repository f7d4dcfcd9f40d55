// The checks the terminal backend makes before it draws anything, and the bytes that hand the
// terminal back without curses. Kept apart from the backend because <term.h> defines macros
// with everyday names (lines, columns, tab) that must not leak into other code.
#pragma once

#include <string>

namespace forms::terminal {

struct Probe {
  // Empty when the terminal can be used; otherwise one line naming the cause.
  std::string error;
  // Leaves mouse reporting, resets attributes, shows the cursor, leaves keypad-transmit mode
  // and the alternate screen: what a crash handler writes instead of calling curses.
  std::string restore;
};

// Looks TERM up in the terminal database. Leaves no terminal set up behind it.
Probe ProbeTerminal(const char* term);

}  // namespace forms::terminal
