// SPDX-License-Identifier: MIT
// The terminal's input: curses reads the bytes and takes the keys that the terminal description
// (and the sequences registered here) name; the key decoder does everything else. Names no
// curses type.
#pragma once

#include <memory>

#include "forms/input.h"

namespace forms::terminal {

class Input {
 public:
  // Needs the curses screen set up. `fd` is the terminal's input. Registers with curses the
  // key sequences its terminal description lacks; in a locale whose character set is not UTF-8
  // typed bytes are read in that set.
  explicit Input(int fd);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Reads what the terminal has sent so far without waiting (except, briefly, for the rest of
  // a sequence under way) and decodes it. True when anything was read.
  bool ReadAvailable();
  bool HasEvent() const;
  // The oldest decoded event, with the time (steady clock) of the read that brought it; only
  // when HasEvent(). Events read together share that time, which spares a clock reading per
  // key of a long paste.
  InputEvent Take();
  // The terminal is gone: end of file, or a hang-up. A decoding error or an interrupted read
  // never ends the input.
  bool Ended() const;
  int Fd() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace forms::terminal
