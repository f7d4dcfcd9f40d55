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

constexpr int kWheelLines = 3;

// The toolkit's own match rule: the line's text after its leading blanks starts with the
// search text, without regard to case.
bool StartsWithTyped(std::string_view line, std::string_view typed) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  return codepage::StartsWithIgnoringAsciiCase(line.substr(start), typed);
}

}  // namespace

ListBox::ListBox(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore) {}

bool ListBox::HasBorder() const {
  return Bounds().height >= 3 && Bounds().width >= 3;
}

int ListBox::VisibleRows() const {
  return std::max(1, HasBorder() ? Bounds().height - 2 : Bounds().height);
}

bool ListBox::HasScrollBar() const {
  return HasBorder() && VisibleRows() >= 2 && ListCount() > VisibleRows();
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
  return selected_ < 0 ? std::string() : items_[static_cast<std::size_t>(selected_)];
}

std::string ListBox::Item(int index) const {
  if (index < 0 || index >= ListCount()) {
    throw std::out_of_range("list item " + std::to_string(index) + " outside a list of " +
                            std::to_string(ListCount()));
  }
  return items_[static_cast<std::size_t>(index)];
}

void ListBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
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
  typed_.clear();  // any other key ends the search text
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

// A printable character adds to the search text, Backspace takes its last character off; a
// pause longer than kSearchPause starts a new text.
bool ListBox::OnSearchKey(const KeyEvent& key) {
  const bool printable = key.key == Key::kChar && key.ch >= 0x20 && key.ch != 0x7F;
  if (!printable && key.key != Key::kBackspace) return false;
  const std::chrono::milliseconds now = EventTime();
  if (now - typed_at_ > kSearchPause) typed_.clear();
  typed_at_ = now;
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
    const std::string& line = items_[static_cast<std::size_t>(i)];
    if (match_ ? match_(line, typed_) : StartsWithTyped(line, typed_)) {
      Select(i);
      return;
    }
  }
  Beep();
}

int ListBox::PartAt(int row, int col) const {
  const Rect b = Bounds();
  const int border = HasBorder() ? 1 : 0;
  const int right = b.width - border - (HasScrollBar() ? 1 : 0);
  if (row < border || row >= b.height - border || col < border || col >= right) return -1;
  const int line = top_ + row - border;
  return line < ListCount() ? line : -1;
}

void ListBox::OnMouse(const ControlMouse& mouse) {
  typed_.clear();
  switch (mouse.action) {
    case MouseAction::kWheelUp:
      ScrollTo(top_ - kWheelLines);
      return;
    case MouseAction::kWheelDown:
      ScrollTo(top_ + kWheelLines);
      return;
    case MouseAction::kRelease:
    case MouseAction::kMove:
      return;
    case MouseAction::kPress:
      break;
  }
  const Rect b = Bounds();
  const int border = HasBorder() ? 1 : 0;
  if (HasScrollBar() && mouse.col == b.width - 1 && mouse.row >= 1 && mouse.row <= b.height - 2) {
    const int track = b.height - 4;
    const int thumb = track > 0 ? 2 + (track - 1) * top_ / std::max(1, MaxTop()) : -1;
    if (mouse.row == 1) {
      ScrollTo(top_ - 1);
    } else if (mouse.row == b.height - 2) {
      ScrollTo(top_ + 1);
    } else if (mouse.row < thumb) {
      ScrollTo(top_ - VisibleRows());
    } else if (mouse.row > thumb) {
      ScrollTo(top_ + VisibleRows());
    }
    return;
  }
  if (mouse.row < border || mouse.row >= b.height - border || mouse.col < border ||
      mouse.col >= b.width - border) {
    return;
  }
  const int line = top_ + mouse.row - border;
  if (line >= ListCount()) return;
  Select(line);
  if (mouse.double_click) Raise(Event::kDoubleClick);
}

// Only the rows in view are drawn, so the cost does not grow with the list.
void ListBox::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  const int border = HasBorder() ? 1 : 0;
  if (border != 0)
    chrome::DrawBox(screen, Rect{top, left, b.height, b.width}, focused, Fore(), Back());
  const int width = b.width - 2 * border;
  for (int r = 0; r < VisibleRows(); ++r) {
    const int i = top_ + r;
    if (i >= ListCount()) break;
    const std::string& item = items_[static_cast<std::size_t>(i)];
    const std::string_view shown =
        std::string_view(item).substr(0, static_cast<std::size_t>(std::max(0, width)));
    const int row = top + border + r;
    if (i == selected_) {
      screen.Fill(row, left + border, 1, width, ' ', SelectedFore(Fore()), Fore());
      screen.Text(row, left + border, shown, SelectedFore(Fore()), Fore());
    } else {
      screen.Text(row, left + border, shown, Fore(), Back());
    }
  }
  if (HasScrollBar()) DrawScrollBar(screen, top, left);
}

std::optional<std::pair<int, int>> ListBox::FocusCell() const {
  const int border = HasBorder() ? 1 : 0;
  const bool in_view = selected_ >= top_ && selected_ < top_ + VisibleRows();
  return std::pair{border + (in_view ? selected_ - top_ : 0), border};
}

void ListBox::DrawScrollBar(Screen& screen, int top, int left) const {
  const Rect b = Bounds();
  const int col = left + b.width - 1;
  screen.Put(top + 1, col, chrome::kUpArrow, Fore(), Back());
  screen.Put(top + b.height - 2, col, chrome::kDownArrow, Fore(), Back());
  const int track = b.height - 4;
  if (track <= 0) return;
  screen.Fill(top + 2, col, track, 1, chrome::kLightShade, Fore(), Back());
  const int thumb = (track - 1) * top_ / std::max(1, MaxTop());
  screen.Put(top + 2 + thumb, col, chrome::kBlock, Fore(), Back());
}

}  // namespace forms
