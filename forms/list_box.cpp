// SPDX-License-Identifier: MIT
#include <algorithm>
#include <stdexcept>
#include <string>

#include "codepage/ascii.h"
#include "codepage/codepage.h"
#include "forms/chrome.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {
namespace {

// The selected line is drawn on the list's text colour: its text is black on light grey and
// the eight bright colours, white on the seven dim ones.
Color SelectedFore(Color list_fore) {
  const auto value = static_cast<int>(list_fore);
  return (value >= 7) ? Color::kBlack : Color::kWhite;
}

// A turn of the wheel scrolls as far as terminals scroll their own history for one.
constexpr int kWheelLines = 3;

// The toolkit's own match rule: the line's text after its leading blanks starts with the
// search text, without regard to case.
bool StartsWithTyped(std::string_view line, std::string_view typed) {
  return codepage::StartsWithIgnoringAsciiCase(codepage::WithoutLeadingBlanks(line), typed);
}

}  // namespace

ListBox::ListBox(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore) {}

// A box of three rows and columns or more has a border; the scroll bar, when the lines do not
// all fit, takes the right border's column between its corners. A line is the whole width
// inside the border.
ListBox::Geometry ListBox::Measure() const {
  const Rect b = Bounds();
  Geometry g;
  g.border = (b.height >= 3 && b.width >= 3) ? 1 : 0;
  g.lines = Rect{g.border, g.border, std::max(1, b.height - 2 * g.border),
                 std::max(0, b.width - 2 * g.border)};
  g.scroll_bar = g.border != 0 && g.lines.height >= 2 && ListCount() > g.lines.height;
  if (!g.scroll_bar) return g;
  g.bar_col = b.width - 1;
  g.up_row = 1;
  g.down_row = b.height - 2;
  const int track = b.height - 4;
  if (track > 0) {
    g.track = Rect{2, g.bar_col, track, 1};
    const int max_top = std::max(0, ListCount() - g.lines.height);
    g.thumb_row = 2 + (track - 1) * top_ / std::max(1, max_top);
  }
  return g;
}

int ListBox::VisibleRows() const {
  return Measure().lines.height;
}

int ListBox::MaxTop() const {
  return std::max(0, ListCount() - VisibleRows());
}

void ListBox::ScrollTo(int top) {
  top_ = std::clamp(top, 0, MaxTop());
}

void ListBox::Select(int index) {
  if (items_.empty()) return;
  selected_ = std::clamp(index, 0, ListCount() - 1);
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + VisibleRows()) top_ = selected_ - VisibleRows() + 1;
}

void ListBox::SetTopIndex(int top) {
  ScrollTo(top);
}

void ListBox::SetListIndex(int index) {
  if (index == -1) {
    selected_ = -1;
    return;
  }
  if (index < 0 || index >= ListCount()) {
    throw std::out_of_range("list index " + std::to_string(index) + " outside a list of " +
                            std::to_string(ListCount()));
  }
  Select(index);
}

std::string ListBox::Text() const {
  return selected_ < 0 ? std::string() : std::string(items_[static_cast<std::size_t>(selected_)]);
}

std::string ListBox::Item(int index) const {
  if (index < 0 || index >= ListCount()) {
    throw std::out_of_range("list item " + std::to_string(index) + " outside a list of " +
                            std::to_string(ListCount()));
  }
  return std::string(items_[static_cast<std::size_t>(index)]);
}

void ListBox::AddItem(std::string_view item) {
  items_.push_back(item);
}

void ListBox::ReserveItems(std::size_t lines, std::size_t characters) {
  items_.reserve_more(lines, characters);
}

void ListBox::RemoveFirst() {
  if (items_.empty()) throw std::out_of_range("removing the first item of an empty list");
  items_.pop_front();
  if (selected_ >= 0) --selected_;
  if (top_ > 0) --top_;
  top_ = std::min(top_, MaxTop());
}

bool ListBox::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  if (OnSearchKey(key)) return true;
  return OnNavigationKey(key);
}

// With no line selected, the arrows and the page keys start from the first line in view.
bool ListBox::OnNavigationKey(const KeyEvent& key) {
  const int page = VisibleRows();
  const bool none = selected_ < 0;
  switch (key.key) {
    case Key::kUp:
      Select(none ? top_ : selected_ - 1);
      return true;
    case Key::kDown:
      Select(none ? top_ : selected_ + 1);
      return true;
    case Key::kPageUp:
      Select(none ? top_ : selected_ - page);
      return true;
    case Key::kPageDown:
      Select(none ? top_ + page - 1 : selected_ + page);
      return true;
    case Key::kHome:
      Select(0);
      return true;
    case Key::kEnd:
      Select(ListCount() - 1);
      return true;
    default:
      return false;
  }
}

// A printable character adds to the search text, Backspace takes its last character off. A
// pause longer than kSearchPause starts a new text, and so does any key, click or paste in
// between that was no search key of this list (an Alt key, a command, a message box, a focus
// change), wherever it went.
bool ListBox::OnSearchKey(const KeyEvent& key) {
  const bool printable = key.key == Key::kChar && !codepage::IsControlCharacter(key.ch);
  if (!printable && key.key != Key::kBackspace) return false;
  const std::chrono::milliseconds now = EventTime();
  const std::uint64_t event = EventNumber();
  if (now - typed_at_ > kSearchPause || event != typed_event_ + 1) typed_.clear();
  typed_at_ = now;
  typed_event_ = event;
  if (key.key == Key::kBackspace) {
    // The shorter text is looked for again from where the search started: a line that matches
    // the longer text need not match the shorter one first (digits "24" select area 24, "2"
    // area 2).
    if (typed_.empty()) return true;
    typed_.pop_back();
    if (!typed_.empty()) FindTyped(typed_from_);
    return true;
  }
  const auto byte = codepage::UnicodeToCodePage(key.ch);
  if (!byte) {
    Beep();
    return true;
  }
  if (typed_.empty()) typed_from_ = std::max(selected_, 0);
  typed_.push_back(static_cast<char>(*byte));
  FindTyped(std::max(selected_, 0));
  return true;
}

void ListBox::FindTyped(int from) {
  const int count = ListCount();
  for (int k = 0; k < count; ++k) {
    const int i = (from + k) % count;
    const std::string_view line = items_[static_cast<std::size_t>(i)];
    if (match_ ? match_(line, typed_) : StartsWithTyped(line, typed_)) {
      Select(i);
      return;
    }
  }
  Beep();
}

int ListBox::PartAt(int row, int col) const {
  const Rect lines = Measure().lines;
  if (row < lines.top || row >= lines.top + lines.height || col < lines.left ||
      col >= lines.left + lines.width) {
    return -1;
  }
  const int line = top_ + row - lines.top;
  return line < ListCount() ? line : -1;
}

void ListBox::OnMouse(const ControlMouse& mouse) {
  switch (mouse.action) {
    case MouseAction::kWheelUp:
      ScrollTo(top_ - kWheelLines);
      return;
    case MouseAction::kWheelDown:
      ScrollTo(top_ + kWheelLines);
      return;
    case MouseAction::kRelease:
      return;
    case MouseAction::kPress:
      break;
  }
  const Geometry g = Measure();
  if (g.scroll_bar && mouse.col == g.bar_col && mouse.row >= g.up_row && mouse.row <= g.down_row) {
    if (mouse.row == g.up_row) {
      ScrollTo(top_ - 1);
    } else if (mouse.row == g.down_row) {
      ScrollTo(top_ + 1);
    } else if (mouse.row < g.thumb_row) {
      ScrollTo(top_ - g.lines.height);
    } else if (mouse.row > g.thumb_row) {
      ScrollTo(top_ + g.lines.height);
    }
    return;
  }
  const int line = PartAt(mouse.row, mouse.col);
  if (line < 0) return;
  Select(line);
  if (mouse.double_click) Raise(Event::kDoubleClick);
}

// Only the rows in view are drawn, so the cost does not grow with the list.
void ListBox::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  const Geometry g = Measure();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  if (g.border != 0)
    chrome::DrawBox(screen, Rect{top, left, b.height, b.width}, focused, Fore(), Back());
  const int width = g.lines.width;
  for (int r = 0; r < g.lines.height; ++r) {
    const int i = top_ + r;
    if (i >= ListCount()) break;
    const std::string_view shown =
        items_[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(width));
    const int row = top + g.lines.top + r;
    const int col = left + g.lines.left;
    if (i == selected_) {
      screen.Fill(row, col, 1, width, ' ', SelectedFore(Fore()), Fore());
      screen.Text(row, col, shown, SelectedFore(Fore()), Fore());
    } else {
      screen.Text(row, col, shown, Fore(), Back());
    }
  }
  if (g.scroll_bar) DrawScrollBar(screen, g, top, left);
}

std::optional<std::pair<int, int>> ListBox::FocusCell() const {
  const Rect lines = Measure().lines;
  const bool in_view = selected_ >= top_ && selected_ < top_ + lines.height;
  return std::pair{lines.top + (in_view ? selected_ - top_ : 0), lines.left};
}

void ListBox::DrawScrollBar(Screen& screen, const Geometry& g, int top, int left) const {
  const int col = left + g.bar_col;
  screen.Put(top + g.up_row, col, chrome::kUpArrow, Fore(), Back());
  screen.Put(top + g.down_row, col, chrome::kDownArrow, Fore(), Back());
  if (g.track.height <= 0) return;
  screen.Fill(top + g.track.top, col, g.track.height, 1, chrome::kLightShade, Fore(), Back());
  screen.Put(top + g.thumb_row, col, chrome::kBlock, Fore(), Back());
}

}  // namespace forms
