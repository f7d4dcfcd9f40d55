// SPDX-License-Identifier: MIT
// The cells of the screen on the terminal: glyphs, colours, the surroundings of a centred
// screen, the notice of a terminal too small, and the cursor.
#include <algorithm>
#include <array>
#include <string>

#include "forms/chrome.h"
#include "forms/terminal/impl.h"

namespace forms {
namespace {

constexpr int kMinRows = kMinTerminalRows;
constexpr int kMinCols = Screen::kCols;

// The palette's eight dim colours in the terminal's (ANSI) numbering.
constexpr std::array<short, 8> kAnsiOfPalette = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                 COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};

// Rough brightness of a palette colour, to choose reverse video on a terminal without colours.
int Brightness(int color) {
  constexpr std::array<int, 8> kDim = {0, 1, 4, 5, 2, 3, 4, 6};
  return kDim[static_cast<std::size_t>(color & 7)] + ((color & 8) != 0 ? 4 : 0);
}

}  // namespace

void TerminalBackend::Impl::Present(const Screen& screen) {
  last_ = screen;
  have_screen_ = true;
  Draw();
}

void TerminalBackend::Impl::Draw() {
  const int rows = getmaxy(stdscr);
  const int cols = getmaxx(stdscr);
  if (clear_needed_) {
    werase(stdscr);
    clearok(curscr, TRUE);  // the terminal may show anything after a resize or a resume
    clear_needed_ = false;
  }
  placement_ = PlaceScreen(rows, cols);
  if (!placement_.fits) {
    DrawNotice(rows, cols);
  } else if (have_screen_) {
    DrawSurroundings(rows, cols);
    DrawCells();
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Impl::DrawNotice(int rows, int cols) {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const std::array<std::string, 3> lines = {
      "The terminal is " + std::to_string(cols) + " x " + std::to_string(rows) + ".",
      "At least " + std::to_string(kMinCols) + " x " + std::to_string(kMinRows) + " is needed:",
      "please enlarge it."};
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int width = static_cast<int>(lines[i].size());
    const int left = std::max(0, (cols - width) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), cols - left);
  }
  ShowCaret(false);
}

// On a terminal larger than the screen, the cells around it show the desktop's background.
void TerminalBackend::Impl::DrawSurroundings(int rows, int cols) {
  if (rows == placement_.rows && cols == Screen::kCols) return;
  cchar_t shade{};
  const TerminalGlyph& glyph = glyphs_->For(chrome::kLightShade);
  const Style style = StyleFor(chrome::kDesktopFore, chrome::kDesktopBack);
  const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyph.ch), L'\0'};
  const attr_t line_drawing = glyph.kind == TerminalGlyph::Kind::kLineDrawing ? A_ALTCHARSET : 0;
  setcchar(&shade, text.data(), style.attr | line_drawing, style.pair, nullptr);
  for (int row = 0; row < rows; ++row) {
    const bool beside = row >= placement_.top && row < placement_.top + placement_.rows;
    for (int col = 0; col < cols; ++col) {
      if (beside && col == placement_.left) col += Screen::kCols;
      if (col < cols) mvwadd_wchnstr(stdscr, row, col, &shade, 1);
    }
  }
}

void TerminalBackend::Impl::DrawCells() {
  std::array<cchar_t, Screen::kCols> line{};
  for (int row = 0; row < placement_.rows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = last_.At(row, col);
      const TerminalGlyph& glyph = glyphs_->For(cell.ch);
      const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyph.ch), L'\0'};
      const Style style = StyleFor(cell.fore, cell.back);
      // A line-drawing letter is drawn from the terminal's line-drawing set.
      const attr_t line_drawing =
          glyph.kind == TerminalGlyph::Kind::kLineDrawing ? A_ALTCHARSET : 0;
      setcchar(&line[static_cast<std::size_t>(col)], text.data(), style.attr | line_drawing,
               style.pair, nullptr);
    }
    // Writes the row without moving the cursor, so the bottom-right cell cannot scroll.
    mvwadd_wchnstr(stdscr, placement_.top + row, placement_.left, line.data(), Screen::kCols);
  }
  // The cursor stands on the focused control whether or not it is shown, for screen readers.
  const Caret& caret = last_.caret;
  const bool on_screen =
      caret.row >= 0 && caret.row < placement_.rows && caret.col >= 0 && caret.col < Screen::kCols;
  if (on_screen) wmove(stdscr, placement_.top + caret.row, placement_.left + caret.col);
  ShowCaret(on_screen && caret.visible);
}

void TerminalBackend::Impl::ShowCaret(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (wanted == caret_shown_) return;
  curs_set(wanted);
  caret_shown_ = wanted;
}

TerminalBackend::Impl::Style TerminalBackend::Impl::StyleFor(Color fore, Color back) {
  const int f = static_cast<int>(fore);
  const int b = static_cast<int>(back);
  Style style;
  if (colors_ == 0) {
    if (Brightness(b) > Brightness(f)) style.attr = A_REVERSE;
    // Access letters are marked by the accent colour of their background alone; without
    // colours they are underlined instead.
    if (fore != back && fore == chrome::AccentOn(back)) style.attr |= A_UNDERLINE;
    return style;
  }
  auto ansi_fore = kAnsiOfPalette[static_cast<std::size_t>(f & 7)];
  auto ansi_back = kAnsiOfPalette[static_cast<std::size_t>(b & 7)];
  if (colors_ == 16) {
    if ((f & 8) != 0) ansi_fore = static_cast<short>(ansi_fore + 8);
    if ((b & 8) != 0) ansi_back = static_cast<short>(ansi_back + 8);
  } else if ((f & 8) != 0) {
    style.attr = A_BOLD;  // eight colours: a bright text colour is bold, a bright back is dim
  }
  style.pair = PairFor(ansi_fore, ansi_back);
  return style;
}

short TerminalBackend::Impl::PairFor(short fore, short back) {
  short& pair = pairs_[static_cast<std::size_t>(fore * 16 + back)];
  if (pair == 0) {
    // Pairs are made as colours are first used; a terminal with very few pairs shows the
    // colours it has no pair left for in its default colours.
    if (next_pair_ >= COLOR_PAIRS) return 0;
    pair = static_cast<short>(next_pair_++);
    init_pair(pair, fore, back);
  }
  return pair;
}

}  // namespace forms
