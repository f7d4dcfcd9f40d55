// SPDX-License-Identifier: MIT
#include "tests/windows/session.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "areafile/file_services.h"
#include "forms/desktop.h"
#include "windows/listarea.h"
#include "windows/main.h"
#include "windows/program.h"

namespace windows::testing {
namespace {

// Where a control stands on the screen, from its window's layout table: its window's client
// area starts one cell inside the outer rectangle (at row 1, column 1 when the window opens
// maximized), a frame's interior one cell inside the frame.
struct Place {
  int row;
  int col;
  int height;
  int width;
};

// Both name and index must match; a control outside an array is looked up with index -1. The
// result refers into `form`, which must outlive it. An unknown control throws, so that a test
// never clicks or reads at a made-up place.
const forms::ControlLayout& ControlOf(const forms::FormDefinition& form, std::string_view name,
                                      int index) {
  for (const forms::ControlLayout& control : form.controls) {
    if (control.name == name && control.index == index) return control;
  }
  throw std::logic_error("the layout of " + std::string(form.window.name) + " has no " +
                         std::string(name));
}

// Adds the offsets from the outside in. With a window at row 2, column 5, a frame at 3, 33 and a
// control in it at 0, 10, the place is row 2+1+0+3+1 = 7 and column 5+1+10+33+1 = 50.
Place PlaceOf(const forms::FormDefinition& form, std::string_view name, int index = -1) {
  const forms::ControlLayout& control = ControlOf(form, name, index);
  // A maximized window opens at the screen's corner, so the rectangle in its table must not count.
  const bool maximized = form.window.state == forms::WindowState::kMaximized;
  Place place{(maximized ? 0 : form.window.rect.top) + 1 + control.top,
              (maximized ? 0 : form.window.rect.left) + 1 + control.left, control.height,
              control.width};
  // One level of container is followed: the frame's own position is taken as relative to the
  // client area.
  if (!control.container.empty()) {
    const forms::ControlLayout& frame = ControlOf(form, control.container, -1);
    place.row += frame.top + 1;
    place.col += frame.left + 1;
  }
  return place;
}

// Built on the first call and kept until the process ends, so references and names taken from the
// layout stay valid in the helpers below.
const forms::FormDefinition& ListLayout() {
  static const forms::FormDefinition layout = ListareaLayout();
  return layout;
}
const forms::FormDefinition& EditorLayout() {
  static const forms::FormDefinition layout = MainLayout();
  return layout;
}

// The list box, boxed: its lines stand one cell inside, position 0 of a line at its first
// inner column.
Place ListBox() {
  return PlaceOf(ListLayout(), list::kAreas.name);
}
int ListFirstLineRow() {
  return ListBox().row + 1;
}
// The bottom border is at row + height - 1, the last line just above it: a box 8 high at row 3 has
// its borders on rows 3 and 10 and its lines on rows 4 to 9.
int ListLastLineRow() {
  return ListBox().row + ListBox().height - 2;
}
int LineColumn() {
  return ListBox().col + 1;
}
// One past the last inner column, which is the right border itself; the difference from
// LineColumn() is therefore the width of a line.
int ListEndColumn() {
  return ListBox().col + ListBox().width - 1;
}

Place EditorBoxPlace(forms::ControlName box) {
  return PlaceOf(EditorLayout(), box.name, box.index);
}

// The option arrays of the editor's pairs, in editor order: the order of the layout table.
std::vector<std::string_view> EditorPairs() {
  std::vector<std::string_view> pairs;
  for (const forms::ControlLayout& control : EditorLayout().controls) {
    // Element 0 alone is taken, so that each option array is listed once and not once per button.
    if (control.kind == forms::ControlKind::kOptionButton && control.index == 0) {
      pairs.push_back(control.name);
    }
  }
  return pairs;
}

std::string TrimRight(std::string text) {
  // For a text of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// How the list line of an area begins: " 12. ".
std::string LineStart(int area) {
  // The blank before the number and the dot after it keep area 1 from matching the line of area 12
  // or 21.
  std::string start = " ";
  start.append(std::to_string(area)).append(". ");
  return start;
}

}  // namespace

std::string ProgramTest::Cells(int row, int col, int width) const {
  return TrimRight(driver_->Cells().RowBytes(row).substr(static_cast<std::size_t>(col),
                                                         static_cast<std::size_t>(width)));
}

forms::testing::Driver& ProgramTest::Start() {
  return Launch(areafile::SystemFileServices(), /*may_fail=*/false);
}

// The services are held by reference while the program runs, so they must outlive the driver;
// TearDown ends the driver while the fixture's members still exist.
forms::testing::Driver& ProgramTest::StartWith(areafile::FileServices& services) {
  return Launch(services, /*may_fail=*/true);
}

forms::testing::Driver& ProgramTest::StartWatchingTitles() {
  return Start();
}

forms::testing::Driver& ProgramTest::Launch(areafile::FileServices& services, bool may_fail) {
  // The program's lambda gets its own shares of the logs and does not reach into the fixture for
  // them. Each access takes the log's mutex, because a test may read while the program adds.
  std::shared_ptr<TextLog> titles = titles_;
  std::shared_ptr<TextLog> failure = failure_;
  // A second start in the same test replaces the driver, but the logs are not cleared: Titles then
  // gives the titles of both runs.
  driver_ = std::make_unique<forms::testing::Driver>(
      [titles, failure, may_fail, &services](forms::Backend& backend) {
        const app::Outcome outcome =
            app::RunProgram(backend, services, [titles](const std::string& title) {
              const std::lock_guard lock(titles->mutex);
              titles->texts.push_back(title);
            });
        if (outcome.failure) {
          // An unexpected failure is reported here, yet its line is logged in either case, so
          // FailureLine works after Start too.
          if (!may_fail) ADD_FAILURE() << "the program failed: " << outcome.failure->Line();
          const std::lock_guard lock(failure->mutex);
          failure->texts.push_back(outcome.failure->Line());
        }
        return outcome.status;
      });
  return *driver_;
}

std::string ProgramTest::FailureLine() const {
  const std::lock_guard lock(failure_->mutex);
  return failure_->texts.empty() ? std::string() : failure_->texts.back();
}

forms::testing::Driver& ProgramTest::OpenList() {
  return Start().Key("Enter");
}

std::vector<std::string> ProgramTest::Titles() const {
  const std::lock_guard lock(titles_->mutex);
  return titles_->texts;
}

// Looks only at the rows in view: an area scrolled out of the list gives an empty text, just like
// one that does not exist.
std::string ProgramTest::ShownLine(int area) const {
  const std::string start = LineStart(area);
  for (int row = ListFirstLineRow(); row <= ListLastLineRow(); ++row) {
    std::string text = Cells(row, LineColumn(), ListEndColumn() - LineColumn());
    if (text.starts_with(start)) return text;
  }
  return {};
}

void ProgramTest::SelectLine(int area) {
  const std::string start = LineStart(area);
  for (int row = ListFirstLineRow(); row <= ListLastLineRow(); ++row) {
    if (Cells(row, LineColumn(), ListEndColumn() - LineColumn()).starts_with(start)) {
      driver_->Click(row, LineColumn() + 1);
      return;
    }
  }
  // Nothing has been clicked in this case, and the test goes on with the old selection.
  ADD_FAILURE() << "the list shows no line of area " << area;
}

namespace {

int NumberAtStart(const std::string& line) {
  // atoi stops at the dot, so " 12. Games" gives 12. An empty row comes from Cells as an empty
  // text and gives 0, which callers read as no area.
  return line.size() > 1 && line[0] == ' ' ? std::atoi(line.c_str() + 1) : 0;
}

}  // namespace

int ProgramTest::SelectedArea() const {
  const std::optional<forms::Color> text_colour =
      ControlOf(ListLayout(), list::kAreas.name, list::kAreas.index).fore;
  for (int row = ListFirstLineRow(); row <= ListLastLineRow(); ++row) {
    // The selected line is drawn on the list's text colour.
    if (driver_->At(row, LineColumn()).back == text_colour) {
      return NumberAtStart(Cells(row, LineColumn(), ListEndColumn() - LineColumn()));
    }
  }
  return 0;
}

int ProgramTest::FirstShownArea() const {
  return NumberAtStart(Cells(ListFirstLineRow(), LineColumn(), ListEndColumn() - LineColumn()));
}

int ProgramTest::ColumnOf(std::string_view text) const {
  const auto place = driver_->Find(text);
  return place ? place->second : -1;
}

void ProgramTest::AnswerNo() {
  driver_->Key("A-n");
}

bool ProgramTest::ShowsMessage(std::string_view title,
                               const std::vector<std::string>& lines) const {
  // The title, then each line on a row below the one before: a line that the list also shows
  // is looked for only under the box's title.
  int row = -1;
  const auto find_below = [&](std::string_view text) {
    for (int r = row + 1; r < forms::Screen::kRows; ++r) {
      if (driver_->Cells().RowBytes(r).find(text) != std::string::npos) return r;
    }
    return -1;
  };
  // The assignment moves the start of the search: with the title on row 8, the first line is
  // looked for from row 9. An empty title leaves `row` at -1, so the lines are searched from the
  // top of the screen.
  if (!title.empty() && (row = find_below(title)) < 0) return false;
  for (const std::string& line : lines) {
    if ((row = find_below(line)) < 0) return false;
  }
  return true;
}

std::string ProgramTest::EditorBox(forms::ControlName box) const {
  const Place place = EditorBoxPlace(box);
  return Cells(place.row, place.col, place.width);
}

bool ProgramTest::EditorYes(int pair) const {
  // `at` throws for a pair number the layout does not have, instead of reading past the list.
  const std::string_view options = EditorPairs().at(static_cast<std::size_t>(pair));
  // An option button shows its mark in its second cell; element 0 stands for YES.
  const Place yes_place = PlaceOf(EditorLayout(), options, 0);
  const Place no_place = PlaceOf(EditorLayout(), options, 1);
  const bool yes = driver_->At(yes_place.row, yes_place.col + 1).ch != ' ';
  const bool no = driver_->At(no_place.row, no_place.col + 1).ch != ' ';
  // One button of a pair must be marked and the other blank; if not, the test fails but still gets
  // the state of the YES button.
  EXPECT_NE(yes, no) << "pair " << pair << " shows both or neither selected";
  return yes;
}

void ProgramTest::Retype(forms::ControlName box, std::string_view text) {
  const Place place = EditorBoxPlace(box);
  // The click gives the box the focus but may put the caret inside the text; End is needed because
  // Backspace removes only what stands before the caret.
  driver_->Click(place.row, place.col).Key("End");
  // The old text may have at most 70 characters, or its beginning would stay in front of the new
  // one.
  for (int i = 0; i < 70; ++i)
    driver_->Key("Backspace");
  driver_->Type(text);
}

void ProgramTest::TypeAtEnd(forms::ControlName box, std::string_view text) {
  const Place place = EditorBoxPlace(box);
  driver_->Click(place.row, place.col).Key("End");
  driver_->Type(text);
}

forms::ControlName ProgramTest::EditorFocus() const {
  const forms::Caret& caret = driver_->Cells().caret;
  if (!caret.visible) return {};
  for (const forms::ControlName box : kEditorBoxes) {
    const Place place = EditorBoxPlace(box);
    // The column is checked as well as the row, to tell boxes on the same row apart. A caret just
    // past the last cell does not count as inside.
    if (caret.row == place.row && caret.col >= place.col && caret.col < place.col + place.width) {
      return box;
    }
  }
  return {};
}

bool ProgramTest::ListFocused() const {
  // 0xC9 is the double-line top left corner in the DOS code page, the value FocusedButton calls
  // kTopLeft.
  return driver_->At(ListBox().row, ListBox().col).ch == 0xC9;
}

std::string ProgramTest::FocusedButton() const {
  // A button three rows high is boxed, in double lines while it has the focus; a window's top
  // line carries its title and buttons, so only a box whose top line is unbroken is a button.
  constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kLine = 0xCD;
  for (int row = 0; row + 2 < forms::Screen::kRows; ++row) {
    for (int col = 0; col < forms::Screen::kCols; ++col) {
      // Corners exactly two rows apart pick out boxes three rows high, so a taller double-lined
      // box such as the focused list is passed over.
      if (driver_->At(row, col).ch != kTopLeft || driver_->At(row + 2, col).ch != kBottomLeft) {
        continue;
      }
      int right = col + 1;
      // Runs along the top line to the first cell that is no double line; a title or button in it
      // stops the run early and the corner check below rejects the box.
      while (right < forms::Screen::kCols && driver_->At(row, right).ch == kLine)
        ++right;
      if (right >= forms::Screen::kCols || driver_->At(row, right).ch != kTopRight) continue;
      // The cells strictly between the borders: corners at columns 1 and 12 leave 12 - 1 - 1 = 10
      // cells. Cells has already cut the blanks at the end, so only those in front remain to be
      // removed.
      std::string caption = Cells(row + 1, col + 1, right - col - 1);
      caption.erase(0, caption.find_first_not_of(' '));
      return caption;
    }
  }
  return {};
}

}  // namespace windows::testing
