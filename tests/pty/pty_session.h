// SPDX-License-Identifier: MIT
// Runs a program in a pseudo-terminal of a given size and reads its screen through a terminal
// emulator (libvterm), as an operator's terminal would show it.
//
//   pty::Options options;
//   options.program = pty::BinaryPath("formsdemo");
//   pty::Session s(options);
//   ASSERT_TRUE(s.WaitFor("Ready")) << s.Text();
//   s.Alt('m');                       // Esc followed by the letter
//   s.Key(pty::Named::kDown);         // encoded by the emulator in the program's key mode
//   s.Click(5, 10);                   // SGR mouse press and release at row 5, column 10
//   ASSERT_TRUE(s.WaitFor("Down"));
//   EXPECT_EQ(s.At(0, 0).back, 4);    // the terminal's colour index; -1 for the default
//
// Every wait returns once the condition holds, or false after a generous timeout; nothing
// sleeps a fixed time. The program runs with LANG=C.UTF-8 and TERM=xterm-256color unless the
// options say otherwise.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/input.h"

struct VTerm;
struct VTermScreen;

namespace pty {

// Long enough for a sanitizer build on a loaded machine; only a failing test waits this long.
inline constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(20);

// A program built next to the tests: build/<name>.
std::string BinaryPath(std::string_view name);

struct Options {
  std::string program;
  std::vector<std::string> args;
  int rows = 24;
  int cols = 80;
  std::string directory;  // working directory; empty: the current one
  // Set in the program's environment (after LANG and TERM, so these may replace them); an
  // empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> env;
  bool stdin_null = false;  // standard input from /dev/null instead of the terminal
  std::string stdout_file;  // standard output to this file (made anew) instead of the terminal
  // The terminal's character set is ISO-8859-1 instead of UTF-8: what the program writes is
  // read as Latin-1 (keys are sent as the bytes given).
  bool latin1 = false;
};

struct Cell {
  std::string text;  // UTF-8; a blank for an empty cell
  int fore = -1;     // colour index of the terminal; -1 the default colour, -2 a direct colour
  int back = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

struct ExitStatus {
  bool signaled = false;
  int code = 0;  // the exit code, or the signal number when signaled
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

// The toolkit's own keys: every key of its table that the emulator has is sent as the emulator
// encodes it.
using Named = forms::Key;
enum Modifier { kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4 };

class Session {
 public:
  explicit Session(Options options);
  // Kills a program that still runs.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Input, as the terminal would send it.
  Session& Send(std::string_view bytes);
  Session& Alt(char letter);
  Session& Key(Named key, int modifiers = kNone);
  // Mouse in the xterm SGR encoding; rows and columns from 0. Button 0 left, 1 middle, 2 right.
  Session& Press(int row, int col, int button = 0);
  Session& Release(int row, int col, int button = 0);
  Session& Click(int row, int col);
  Session& DoubleClick(int row, int col);
  Session& Wheel(int row, int col, bool down);
  // Changes the size of the terminal; the kernel tells the program with SIGWINCH.
  Session& Resize(int rows, int cols);
  // Closes the terminal, as when the operator's connection drops.
  Session& HangUp();

  // Waits until the screen shows the text (UTF-8) somewhere, or until it no longer does.
  bool WaitFor(std::string_view utf8, std::chrono::milliseconds timeout = kTimeout);
  bool WaitGone(std::string_view utf8, std::chrono::milliseconds timeout = kTimeout);
  bool WaitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = kTimeout);
  // Waits for the program to end, reading everything it wrote; none on a timeout.
  std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout = kTimeout);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  std::string Row(int row) const;  // UTF-8, trailing blanks kept
  std::string Text() const;        // every row, joined by newlines
  bool Shows(std::string_view utf8) const;
  // Row and column (in cells) where the text starts; none when it is not shown.
  std::optional<std::pair<int, int>> Find(std::string_view utf8) const;
  Cell At(int row, int col) const;

  // Terminal modes as the emulator has them now.
  bool AltScreen() const { return alt_screen_; }
  int AltScreenEntries() const { return alt_screen_entries_; }
  int AltScreenExits() const { return alt_screen_exits_; }
  // Every row of the alternate screen (as Text) the last time the program left it; empty
  // before that. A terminal that rewraps its lines on a resize (tmux) may carry these rows
  // into the normal screen, so a program leaves them erased: every cell blank, on the
  // default background.
  const std::string& AltScreenTextAtExit() const { return alt_screen_at_exit_; }
  bool AltScreenErasedAtExit() const { return alt_screen_erased_at_exit_; }
  bool CursorVisible() const { return cursor_visible_; }
  // The terminal's line settings as the kernel has them now, read through the pseudo-terminal
  // (which keeps them after the program has gone): whether typed characters are echoed and
  // lines edited before a program reads them, as a shell expects. None once it is closed.
  struct LineMode {
    bool echo = false;
    bool line_editing = false;
  };
  std::optional<LineMode> TerminalLineMode() const;
  // Read from the bytes themselves: the emulator takes only the first mode of a combined
  // "ESC [ ? 1006 ; 1000 h", which is how curses switches mouse reporting.
  bool MouseReporting() const;
  std::pair<int, int> CursorPosition() const;
  // Every byte the program wrote to the terminal.
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }

 private:
  // Reads what the program wrote, waiting at most `wait`; false once the terminal is closed.
  bool Pump(std::chrono::milliseconds wait);
  void WriteToProgram(std::string_view bytes);
  void Feed(std::string_view bytes);
  friend struct SessionCallbacks;  // the emulator's callbacks

  int rows_;
  int cols_;
  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;  // to wait for the program's end in poll(2)
  bool closed_ = false;
  std::optional<ExitStatus> exit_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  // What the emulator is fed: the output with every repeat (ESC [ n b) spelled out, and the
  // unfinished end of the output read so far (a sequence split between two reads).
  std::string unfed_;
  std::string last_character_;  // the graphic character a repeat repeats
  bool latin1_ = false;
  bool alt_screen_ = false;
  int alt_screen_entries_ = 0;
  int alt_screen_exits_ = 0;
  std::string alt_screen_at_exit_;
  bool alt_screen_erased_at_exit_ = false;
  bool cursor_visible_ = true;
};

// A temporary directory, removed with everything in it at the end; for a board directory:
//   pty::TempDir board;
//   board.Write("VIVUDUZ.DAT", bytes);
//   pty::Session s(pty::EditorIn(board));
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

// The editor started in `directory` (a board's), at the terminal's default size and environment.
Options EditorIn(const TempDir& directory);
// From the editor's About window to its list: Enter, then `last_line` shown (" 12. ", say).
// False when either screen did not come.
bool OpenList(Session& s, std::string_view last_line);

}  // namespace pty
