// SPDX-License-Identifier: MIT
#include "tests/pty/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "codepage/codepage.h"
#include "forms/key_table.h"

// Forks a program onto a pseudo-terminal and plays the terminal's part from the other end. What
// the program writes is taken from the master side by Pump, kept raw in output_, rewritten by Feed
// and drawn by the emulator, whose screen At, Find and Text then read. Input runs the other way
// through WriteToProgram, whether a test sent it or the emulator produced it. Nothing is read in
// the background: the screen and mode flags move on only while a wait, or a write that has to
// pause, calls Pump.
extern char** environ;

namespace pty {

// The emulator calls these from inside its own functions, with the Session given at registration
// as `user`. The struct is a friend of Session, so that plain C callbacks can reach its private
// state.
struct SessionCallbacks {
  static void Output(const char* bytes, std::size_t length, void* user) {
    static_cast<Session*>(user)->WriteToProgram(std::string_view(bytes, length));
  }

  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto& session = *static_cast<Session*>(user);
    switch (prop) {
      case VTERM_PROP_ALTSCREEN:
        // Entries and exits are counted on a change of state only, so a program that sets the mode
        // twice in a row adds one entry, not two.
        if (value->boolean != 0 && !session.alt_screen_) ++session.alt_screen_entries_;
        if (value->boolean == 0 && session.alt_screen_) ++session.alt_screen_exits_;
        session.alt_screen_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORVISIBLE:
        session.cursor_visible_ = value->boolean != 0;
        break;
      default:
        break;
    }
    return 1;
  }
};

namespace {

using Clock = std::chrono::steady_clock;

// The emulator keeps a pointer to this table, not a copy, so it must outlive every session; a null
// entry means that event is not reported.
constexpr VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = SessionCallbacks::TermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// ESC [ ? 1049 l and its older forms 1047 and 47, alone or among other private modes.
bool LeavesAltScreen(std::string_view parameters, char final_byte) {
  // For "?25;1049" with a final 'l', the '?' goes first, "25" does not match and is cut off with
  // its semicolon, and "1049" then does. Whole numbers are compared, so "10490" is no match.
  if (final_byte != 'l' || !parameters.starts_with('?')) return false;
  parameters.remove_prefix(1);
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    const std::string_view mode = parameters.substr(0, semicolon);
    if (mode == "1049" || mode == "1047" || mode == "47") return true;
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return false;
}

// Takes errno as it stands at the call, so it has to come straight after the function that failed.
std::system_error SystemError(const std::string& what) {
  return std::system_error(errno, std::generic_category(), what);
}

// The default test comes first because the emulator marks a default colour with a flag of its own,
// beside the one that tells indexed from direct; such a colour may carry an index as well.
int ColorIndex(const VTermColor& color, bool fore) {
  if (fore ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return -2;
}

// The environment of the program: ours, with the terminal's own variables set as an
// operator's UTF-8 terminal has them, and the options' changes on top.
std::vector<std::string> ProgramEnvironment(const Options& options) {
  // An empty value removes the variable. LC_ALL and LC_CTYPE would override LANG, and LINES and
  // COLUMNS could make curses ignore the real size of the terminal.
  std::vector<std::pair<std::string, std::string>> changes = {
      {"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}, {"LC_ALL", ""},
      {"LC_CTYPE", ""},    {"ESCDELAY", ""},           {"LINES", ""},
      {"COLUMNS", ""}};
  // Appended last, so an option wins: with TERM given, the loop below first puts in
  // xterm-256color, then erases that entry and adds the option's.
  changes.insert(changes.end(), options.env.begin(), options.env.end());
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry)
    env.emplace_back(*entry);
  for (const auto& [name, value] : changes) {
    // The "=" belongs to the prefix, so that changing LANG leaves LANGUAGE alone.
    const std::string prefix = name + "=";
    std::erase_if(env, [&prefix](const std::string& e) { return e.starts_with(prefix); });
    if (!value.empty()) env.push_back(prefix + value);
  }
  return env;
}

// The pointers lead into the strings themselves: `strings` must stay alive and unchanged while
// they are used. The closing null is what execve takes as the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A program ended by SIGKILL gives {true, 9}, one that returned 0 gives {false, 0}. WEXITSTATUS
// means something only for a normal exit, hence the signal test first.
ExitStatus Decode(int status) {
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
  return {false, WEXITSTATUS(status)};
}

// The emulator's key for one of the toolkit's keys; none for those the emulator has not.
VTermKey EmulatorKey(forms::Key key) {
  using forms::Key;
  // Counts from kF1, so kF4 becomes 1 + 3, function key 4. This needs the function keys to be
  // consecutive in forms::Key.
  if (forms::IsFunctionKey(key)) {
    return static_cast<VTermKey>(
        VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(Key::kF1)));
  }
  switch (key) {
    case Key::kEnter:
      return VTERM_KEY_ENTER;
    case Key::kEscape:
      return VTERM_KEY_ESCAPE;
    case Key::kTab:
      return VTERM_KEY_TAB;
    case Key::kBackspace:
      return VTERM_KEY_BACKSPACE;
    case Key::kDelete:
      return VTERM_KEY_DEL;
    case Key::kInsert:
      return VTERM_KEY_INS;
    case Key::kUp:
      return VTERM_KEY_UP;
    case Key::kDown:
      return VTERM_KEY_DOWN;
    case Key::kLeft:
      return VTERM_KEY_LEFT;
    case Key::kRight:
      return VTERM_KEY_RIGHT;
    case Key::kHome:
      return VTERM_KEY_HOME;
    case Key::kEnd:
      return VTERM_KEY_END;
    case Key::kPageUp:
      return VTERM_KEY_PAGEUP;
    case Key::kPageDown:
      return VTERM_KEY_PAGEDOWN;
    // Session::Key turns this into an exception, so a test cannot go on believing that a key was
    // sent.
    default:
      return VTERM_KEY_NONE;
  }
}

}  // namespace

std::string BinaryPath(std::string_view name) {
  return std::string(AREAEDIT_BINARY_DIR) + "/" + std::string(name);
}

// Only the path is copied: the TempDir must outlive the session, since its destructor deletes the
// directory.
Options EditorIn(const TempDir& directory) {
  Options options;
  options.program = BinaryPath("areaedit");
  options.directory = directory.Path();
  return options;
}

bool OpenList(Session& s, std::string_view last_line) {
  // Enter waits for the first window, so it is not sent to a program that is still starting.
  if (!s.WaitFor("Pimlo's File Editor")) return false;
  s.Key(Named::kEnter);
  return s.WaitFor(last_line);
}

Session::Session(Options options)
    : rows_(options.rows), cols_(options.cols), latin1_(options.latin1) {
  // Everything that allocates for execve is built before the fork; env and args stay in scope
  // because envp and argv point into them.
  std::vector<std::string> env = ProgramEnvironment(options);
  std::vector<std::string> args = {options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> envp = Pointers(env);
  std::vector<char*> argv = Pointers(args);

  // Passing the size to forkpty lets the program find it right from its first query, with no
  // resize to follow.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw SystemError("forkpty");
  // The child leaves by execve or _exit only. A plain exit or an exception would run the test
  // program's own handlers and flush its buffers a second time.
  if (pid_ == 0) {
    // Comes before the other steps, so a relative stdout_file or program path is resolved in the
    // new directory.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    if (options.stdin_null) {
      const int null = open("/dev/null", O_RDONLY);
      if (null < 0 || dup2(null, STDIN_FILENO) < 0) _exit(126);
    }
    if (!options.stdout_file.empty()) {
      const int file = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(126);
    }
    // Returns only on failure. Standard error is still the terminal, so the message below appears
    // on the session's screen.
    execve(argv[0], argv.data(), envp.data());
    const std::string message = "cannot run " + options.program + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(127);
  }
  // Pump reads until EAGAIN and WriteToProgram relies on it to notice a full buffer; a blocking
  // descriptor would hang both.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Stays -1 where the kernel lacks the call; WaitExit then falls back to short pauses.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));

  vterm_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, SessionCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Without its second buffer the emulator ignores the switch to the alternate screen, and
  // alt_screen_ would stay false. The callbacks are already set, so the reset below can report the
  // starting modes.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Session::~Session() {
  // Once exit_ is set the process has been reaped and its number may belong to another, so it must
  // not be signalled. Otherwise the waitpid keeps a zombie from being left behind.
  if (!exit_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (pidfd_ >= 0) close(pidfd_);
  vterm_free(vterm_);
}

// Writes may be partial, so the loop goes on with what is left. Reading during the pause matters:
// a program blocked on its own full output would not get round to its input. Any other error drops
// the remaining bytes silently.
void Session::WriteToProgram(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The program is not reading; let it catch up while keeping its output flowing.
      Pump(std::chrono::milliseconds(100));
    } else {
      return;
    }
  }
}

Session& Session::Send(std::string_view bytes) {
  WriteToProgram(bytes);
  return *this;
}

Session& Session::Alt(char letter) {
  // Both bytes go out in one write, 0x1B 0x73 for 's', so the program does not take the first for
  // a lone Esc.
  const std::array<char, 2> bytes = {'\033', letter};
  return Send(std::string_view(bytes.data(), bytes.size()));
}

// The modifiers are cast straight to the emulator's type, so the values of Modifier must stay
// equal to its bits: Shift 1, Alt 2, Ctrl 4.
Session& Session::Key(Named key, int modifiers) {
  const VTermKey vkey = EmulatorKey(key);
  if (vkey == VTERM_KEY_NONE) {
    throw std::invalid_argument("no emulator key for " + std::string(forms::KeyName(key)));
  }
  // The emulator encodes the key in the mode the program asked for (cursor keys in
  // application mode after the program's keypad start) and sends it through Output.
  vterm_keyboard_key(vterm_, vkey, static_cast<VTermModifier>(modifiers));
  return *this;
}

std::optional<Session::LineMode> Session::TerminalLineMode() const {
  termios mode{};
  // An ended program does not matter here, as master_ stays open after Pump has seen the close;
  // only HangUp sets it to -1.
  if (master_ < 0 || tcgetattr(master_, &mode) != 0) return std::nullopt;
  return LineMode{(mode.c_lflag & ECHO) != 0, (mode.c_lflag & ICANON) != 0};
}

// The encoding puts the column first and counts from 1: row 5, column 10 is sent as ESC [ < 0 ; 11
// ; 6 M.
Session& Session::Press(int row, int col, int button) {
  return Send("\033[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
              std::to_string(row + 1) + "M");
}

// Differs from a press only in the final letter, a small m; the button number is kept.
Session& Session::Release(int row, int col, int button) {
  return Send("\033[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
              std::to_string(row + 1) + "m");
}

Session& Session::Click(int row, int col) {
  return Press(row, col).Release(row, col);
}

Session& Session::DoubleClick(int row, int col) {
  return Click(row, col).Click(row, col);
}

Session& Session::Wheel(int row, int col, bool down) {
  // The wheel is reported as buttons 64 (up) and 65 (down), which have presses but no releases.
  return Press(row, col, down ? 65 : 64);
}

Session& Session::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator changes size before the kernel signals the program, so the redraw that follows
  // meets a screen of the new size.
  vterm_set_size(vterm_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw SystemError("TIOCSWINSZ");
  return *this;
}

Session& Session::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  closed_ = true;
  return *this;
}

bool Session::Pump(std::chrono::milliseconds wait) {
  if (closed_) return false;
  pollfd fd = {master_, POLLIN, 0};
  // A timeout is no sign of the end, so it returns true and the caller decides whether to go on
  // waiting.
  if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return true;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got > 0) {
      const auto length = static_cast<std::size_t>(got);
      output_.append(buffer.data(), length);
      Feed(std::string_view(buffer.data(), length));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    closed_ = true;  // EIO: every program end of the terminal is closed
    break;
  }
  vterm_screen_flush_damage(screen_);
  return !closed_;
}

// The emulator (libvterm 0.1.4) gets one case of the repeat sequence wrong: a repeat that
// fills a row up to its last column leaves it as if the row had overflowed, so the next character
// starts a new line even with automatic margins off, as curses writes the bottom-right cell.
// Curses repeats a character only right after writing it once; the repeat is spelled out here.
void Session::Feed(std::string_view bytes) {
  // A sequence may be split between reads: after "ESC [ ? 10" the loop stops at the ESC and these
  // bytes stay in unfed_, and "49l" from the next read completes them.
  unfed_.append(bytes);
  std::string fed;
  std::size_t at = 0;
  while (at < unfed_.size()) {
    const auto byte = static_cast<unsigned char>(unfed_[at]);
    if (byte != 0x1B) {
      // In Latin-1 mode 0xE9 becomes the UTF-8 bytes C3 A9, and a repeat that follows repeats the
      // pair.
      if (latin1_ && byte >= 0xA0) {
        last_character_.clear();
        codepage::AppendUtf8(last_character_, byte);  // a Latin-1 byte is its own code point
        fed += last_character_;
        ++at;
        continue;
      }
      // Control bytes leave last_character_ alone. "╚" arrives as E2 95 9A: E2 starts the
      // character anew, and the other two are added to it.
      if (byte >= 0x20 && byte != 0x7F) {
        if ((byte & 0xC0U) == 0x80U) {
          last_character_.push_back(static_cast<char>(byte));  // more of a UTF-8 character
        } else {
          last_character_.assign(1, static_cast<char>(byte));
        }
      }
      fed.push_back(static_cast<char>(byte));
      ++at;
      continue;
    }
    // An escape sequence: ESC, then intermediates, then a final byte; ESC [ parameters and a
    // final byte.
    std::size_t end = at + 1;
    const bool csi = end < unfed_.size() && unfed_[end] == '[';
    if (csi) ++end;
    while (end < unfed_.size() && (csi ? (unfed_[end] >= 0x20 && unfed_[end] < 0x40)
                                       : (unfed_[end] >= 0x20 && unfed_[end] < 0x30))) {
      ++end;
    }
    if (end >= unfed_.size()) break;  // the rest of it is still to come
    const std::string_view sequence(unfed_.data() + at, end - at + 1);
    // For ESC [ ? 1049 l, eight bytes, this is "?1049". A two-byte sequence such as ESC 7 starts
    // the cut exactly at its end, which is allowed and gives an empty view.
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    if (csi && alt_screen_ && LeavesAltScreen(parameters, unfed_[end])) {
      // What the alternate screen shows as it is left, before the emulator switches back.
      vterm_input_write(vterm_, fed.data(), fed.size());
      // These bytes have just been written; kept, they would be drawn a second time at the end.
      fed.clear();
      alt_screen_at_exit_ = Text();
      alt_screen_erased_at_exit_ = true;
      for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < cols_; ++col) {
          const Cell cell = At(row, col);
          // A blank in reverse video still shows as a coloured block, so it does not count as
          // erased.
          if (cell.text != " " || cell.back != -1 || cell.reverse) {
            alt_screen_erased_at_exit_ = false;
          }
        }
      }
    }
    // After "-", ESC [ 3 b adds three more, four in all. Without a number, or with anything but
    // digits, the sequence goes to the emulator as it came.
    if (csi && unfed_[end] == 'b' && !parameters.empty() &&
        parameters.find_first_not_of("0123456789") == std::string_view::npos) {
      for (int n = std::stoi(std::string(parameters)); n > 0; --n)
        fed += last_character_;
    } else {
      fed.append(sequence);
    }
    at = end + 1;
  }
  unfed_.erase(0, at);
  vterm_input_write(vterm_, fed.data(), fed.size());
}

// The condition is tested before anything is read, so it may hold at once on what an earlier step
// drew. It is tested once more when the terminal closes, as the last output may have fulfilled it.
bool Session::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Returns as soon as output arrives; the cap only bounds how long a wait can overrun.
    if (!Pump(std::min(left, std::chrono::milliseconds(250)))) return condition();
  }
}

bool Session::WaitFor(std::string_view utf8, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Shows(utf8); }, timeout);
}

bool Session::WaitGone(std::string_view utf8, std::chrono::milliseconds timeout) {
  // True at once if the text has not been drawn yet, so wait for it to appear before waiting for
  // it to go.
  return WaitUntil([&] { return !Shows(utf8); }, timeout);
}

// The status is kept in exit_, so a later call returns it again without a second waitpid, which
// would fail for a reaped process.
std::optional<ExitStatus> Session::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!exit_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_ = Decode(status);
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    const auto wait = std::min(left, std::chrono::milliseconds(250));
    // Output is read while waiting, since a program blocked on a full terminal would never end.
    // After the close there is nothing to poll there, and the process descriptor wakes the wait
    // instead.
    if (!closed_) {
      Pump(wait);
    } else if (pidfd_ >= 0) {
      pollfd fd = {pidfd_, POLLIN, 0};
      poll(&fd, 1, static_cast<int>(wait.count()));
    } else {
      // No process descriptor on this kernel: look again after a short pause.
      poll(nullptr, 0, 20);
    }
  }
  // The rest of what the program wrote before it ended, up to the terminal's close.
  while (!closed_) {
    pollfd fd = {master_, POLLIN, 0};
    // Does not wait: a child of the program may still hold the terminal open, and then the close
    // would not come.
    if (poll(&fd, 1, 0) <= 0) break;
    Pump(std::chrono::milliseconds(0));
  }
  return exit_;
}

Cell Session::At(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  Cell out;
  // A cell holds a base character and any combining marks, ended by a zero. A position off the
  // screen leaves the cell zeroed, so it reads as a blank.
  for (const std::uint32_t ch : cell.chars) {
    if (ch == 0) break;
    codepage::AppendUtf8(out.text, static_cast<char32_t>(ch));
  }
  if (out.text.empty()) out.text.push_back(' ');
  out.fore = ColorIndex(cell.fg, true);
  out.back = ColorIndex(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.reverse = cell.attrs.reverse != 0;
  out.underline = cell.attrs.underline != 0;
  return out;
}

std::string Session::Row(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col)
    text += At(row, col).text;
  return text;
}

std::string Session::Text() const {
  std::string text;
  for (int row = 0; row < rows_; ++row)
    text += Row(row) + "\n";
  return text;
}

bool Session::Shows(std::string_view utf8) const {
  return Find(utf8).has_value();
}

// Looks through one row at a time from the top, so a text that runs over two rows is not found,
// and the topmost match wins.
std::optional<std::pair<int, int>> Session::Find(std::string_view utf8) const {
  for (int row = 0; row < rows_; ++row) {
    std::string text;
    std::vector<std::size_t> starts;  // byte offset of each cell
    for (int col = 0; col < cols_; ++col) {
      starts.push_back(text.size());
      text += At(row, col).text;
    }
    const std::size_t at = text.find(utf8);
    if (at == std::string::npos) continue;
    // Turns a byte offset into a column. In "║Name" the cells start at 0, 3, 4, 5 and 6; "Name" is
    // found at byte 3, the first start beyond it is index 2, and one less gives column 1.
    const auto cell = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
    return std::pair{row, static_cast<int>(cell)};
  }
  return std::nullopt;
}

bool Session::MouseReporting() const {
  // Modes 9 and 1000-1003 each report mouse buttons; any of them left on is reporting.
  std::array<bool, 5> on{};
  // Goes through the whole output in order, so the last switch of each mode decides.
  for (std::size_t at = output_.find("\033[?"); at != std::string::npos;
       at = output_.find("\033[?", at + 1)) {
    const std::size_t end = output_.find_first_not_of("0123456789;", at + 3);
    if (end == std::string::npos || (output_[end] != 'h' && output_[end] != 'l')) continue;
    std::istringstream modes(output_.substr(at + 3, end - at - 3));
    for (std::string mode; std::getline(modes, mode, ';');) {
      if (mode.empty()) continue;
      const int number = std::stoi(mode);
      // Mode 9 takes slot 0, and 1000 to 1003 take slots 1 to 4. In "?1006;1000h", 1006 gives 7
      // and is passed over, while 1000 turns on slot 1.
      const int slot = number == 9 ? 0 : number - 999;
      if (slot >= 0 && slot < static_cast<int>(on.size())) {
        on[static_cast<std::size_t>(slot)] = output_[end] == 'h';
      }
    }
  }
  return std::find(on.begin(), on.end(), true) != on.end();
}

std::pair<int, int> Session::CursorPosition() const {
  VTermPos position{};
  // Zero-based, like the rows and columns of Find, so the two can be compared directly.
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row, position.col};
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/areaedit-pty-XXXXXX";
  // mkdtemp replaces the X's in the buffer itself, which is why `pattern` is not const and holds
  // the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw SystemError("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports a failure instead of throwing, as a throw from a
  // destructor would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is caught here too, because the stream has already failed by
  // then.
  if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string TempDir::Read(std::string_view name) const {
  // A missing file reads as an empty string, just like an empty one; Exists tells them apart.
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::Exists(std::string_view name) const {
  return std::filesystem::exists(std::filesystem::path(path_) / name);
}

}  // namespace pty
