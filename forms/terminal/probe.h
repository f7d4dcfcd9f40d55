// SPDX-License-Identifier: MIT
// The checks the terminal backend makes before it draws anything, and the bytes that hand the
// terminal back without curses. Kept apart from the backend because <term.h> defines macros
// with everyday names (lines, columns, tab) that must not leak into other code.
#pragma once

#include <string>
#include <vector>

#include "forms/key_decoder.h"

namespace forms::terminal {

struct Probe {
  // Empty when the terminal can be used; otherwise one line naming the cause.
  std::string error;
  // Leaves mouse reporting, shows the cursor, leaves keypad-transmit mode, erases the screen
  // (blank_screen) and leaves the alternate screen where there is one: what a crash handler
  // writes instead of calling curses.
  std::string restore;
  // Resets attributes and clears the screen, so that it is erased in the terminal's default
  // colours: written before the alternate screen is left.
  std::string blank_screen;
  // Clears the screen; empty when the terminal has an alternate screen, which takes the
  // windows away by itself.
  std::string clear_on_exit;
  // The terminal's line-drawing set (terminfo acsc); empty when it has none.
  std::string line_drawing;
  // Turn on what the input needs: the keypad's transmit mode, in which the terminal sends the
  // key strings of its description, and mouse reporting where the terminal has a mouse; and
  // turn both off again.
  std::string input_on;
  std::string input_off;
  // The key strings of the terminal's description, for the key decoder.
  std::vector<keys::KeyString> key_strings;
};

// Looks TERM up in the terminal database and refuses a terminal that cannot place the cursor
// or clear the screen. Leaves no terminal set up behind it.
// `fd` is the terminal the screen will be drawn on.
Probe ProbeTerminal(const char* term, int fd);

}  // namespace forms::terminal
