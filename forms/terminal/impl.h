// SPDX-License-Identifier: MIT
// The inside of the terminal backend, shared by its two halves: backend.cpp (start, end, events
// and signals) and draw.cpp (the cells on the terminal). Includes curses; only the files of this
// folder include it.
#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "forms/screen_placement.h"
#include "forms/terminal/backend.h"
#include "forms/terminal/glyph_map.h"
#include "forms/terminal/input.h"

// Only the w-prefixed functions are used, so the function-like macros of curses (clear, erase,
// move, timeout) stay out of the way of the standard library.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace forms {

class TerminalBackend::Impl {
 public:
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  InputEvent WaitEvent();
  bool InputPending();
  void Present(const Screen& screen);
  // Turns a mouse position on the terminal into one on the screen; false outside the screen.
  bool ToScreen(MouseEvent& mouse) const;

 private:
  struct Style {
    attr_t attr = A_NORMAL;
    short pair = 0;
  };

  // The next event that the terminal's input holds, or none: also what a key means to the
  // backend itself (Ctrl+Z suspends).
  std::optional<InputEvent> NextInput();
  // Keypad transmit mode, mouse reporting and bracketed paste, on or off, written past curses.
  void SetInputModes(bool on);
  void DrainWake();
  void TakeResize();
  void Suspend();
  // Erases the whole terminal in its default colours, before it is handed back.
  void BlankTerminal();
  void Draw();
  void DrawNotice(int rows, int cols);
  void DrawSurroundings(int rows, int cols);
  void DrawCells();
  void ShowCaret(bool visible);
  Style StyleFor(Color fore, Color back);
  short PairFor(short fore, short back);

  SCREEN* screen_ = nullptr;
  int tty_ = -1;              // the controlling terminal: the screen and the keys
  FILE* tty_file_ = nullptr;  // the same, for curses
  std::string clear_on_exit_;
  std::string blank_screen_;
  std::string input_on_;
  std::string input_off_;
  std::optional<GlyphMap> glyphs_;
  ScreenPlacement placement_;
  int wake_read_ = -1;
  int wake_write_ = -1;
  struct sigaction old_winch_ {};
  struct sigaction old_tstp_ {};
  std::unique_ptr<terminal::Input> input_;
  Screen last_;
  bool have_screen_ = false;
  bool clear_needed_ = true;
  int caret_shown_ = -1;            // as last told to curses; -1 before the first drawing
  int colors_ = 0;                  // 16, 8, or 0 for a terminal without colours
  std::array<short, 256> pairs_{};  // colour pair of (ANSI fore * 16 + ANSI back); 0 unset
  int next_pair_ = 1;
};

}  // namespace forms
