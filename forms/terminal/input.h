// SPDX-License-Identifier: MIT
// The terminal's input: every byte is read from the terminal here and decoded by the key decoder,
// from the VT and xterm sequences it knows and the key strings of the terminal's description.
// Names no curses type; curses never reads the terminal.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/input.h"
#include "forms/key_decoder.h"

namespace forms::terminal {

class Input {
 public:
  // `fd` is the terminal's input. `charset` is the locale's character set (nl_langinfo
  // (CODESET)): in one that is not UTF-8 typed bytes are read in that set. `key_strings` are the
  // terminal description's. `escape_delay` is how long the rest of a sequence, or the key after
  // an Esc, may take to arrive before what came so far is taken as it is.
  Input(int fd, std::string_view charset, std::vector<keys::KeyString> key_strings,
        std::chrono::milliseconds escape_delay);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Reads what the terminal has sent so far without waiting (except, up to the escape delay,
  // for the rest of a sequence under way) and decodes it. True when it read or decoded anything.
  bool ReadAvailable();
  bool HasEvent() const;
  // The oldest decoded event, with the time (steady clock) of the read that brought it; only
  // when HasEvent(). Events read together share that time, which spares a clock reading per
  // key of a long paste.
  InputEvent NextEvent();
  // The terminal is gone: end of file, or a hang-up. A decoding error or an interrupted read
  // never ends the input.
  bool Ended() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace forms::terminal
