#include "tests/windows/session.h"

#include <algorithm>
#include <cstdlib>

#include "app/program.h"
#include "areafile/file_services.h"
#include "forms/desktop.h"
#include "windows/program.h"

namespace windows::testing {
namespace {

// The list box's lines: screen column 3 is position 0 of a line.
constexpr int kListFirstRow = 3;
constexpr int kListLastRow = 17;
constexpr int kLineColumn = 3;
constexpr int kListEndColumn = 77;

// The editor's client area starts one cell inside its outer frame at row 2, column 6.
constexpr int kEditorTop = 3;
constexpr int kEditorLeft = 7;
struct BoxPlace {
  int row;
  int col;
  int width;
};
constexpr BoxPlace kEditorBoxes[] = {
    {4, 16, 7},  {1, 16, 49}, {2, 16, 49}, {3, 16, 49}, {4, 58, 7},   // SF_DATA 0 ... 4
    {13, 24, 7}, {13, 32, 7}, {13, 40, 7}, {13, 48, 7}, {13, 56, 7},  // PRIV_SEC 0 ... 4
};
// The frames of the option pairs, in editor order; their interiors start one cell inside.
constexpr std::pair<int, int> kPairFrames[] = {{6, 2}, {6, 25}, {6, 46}, {9, 2}, {9, 25}};

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The start-up frame of the program with the list window's titles written down; otherwise as
// the program's own.
int RunWatchingTitles(forms::Backend& backend, std::function<void(const std::string&)> watch) {
  try {
    forms::Desktop desktop(backend);
    ProgramState state(desktop, areafile::SystemFileServices());
    state.list_title_observer = std::move(watch);
    DefineWindows(state);
    forms::Window& first = desktop.Form(kStartUpForm);
    if (desktop.IsLoaded(kStartUpForm)) desktop.Show(first);
    desktop.Run();
  } catch (const ProgramEnd&) {
  } catch (const forms::SessionEnded&) {
  }
  return 0;
}

// How the list line of an area begins: " 12. ".
std::string LineStart(int area) {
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
  driver_ = std::make_unique<forms::testing::Driver>([](forms::Backend& backend) {
    const app::Outcome outcome = app::RunProgram(backend);
    if (outcome.failure) ADD_FAILURE() << "the program failed: " << outcome.failure->Line();
    return outcome.status;
  });
  return *driver_;
}

forms::testing::Driver& ProgramTest::StartWith(areafile::FileServices& services) {
  std::shared_ptr<TextLog> log = failure_;
  driver_ = std::make_unique<forms::testing::Driver>([log, &services](forms::Backend& backend) {
    const app::Outcome outcome = app::RunProgram(backend, services);
    if (outcome.failure) {
      const std::lock_guard lock(log->mutex);
      log->texts.push_back(outcome.failure->Line());
    }
    return outcome.status;
  });
  return *driver_;
}

std::string ProgramTest::FailureLine() const {
  const std::lock_guard lock(failure_->mutex);
  return failure_->texts.empty() ? std::string() : failure_->texts.back();
}

forms::testing::Driver& ProgramTest::StartWatchingTitles() {
  std::shared_ptr<TextLog> log = titles_;
  driver_ = std::make_unique<forms::testing::Driver>([log](forms::Backend& backend) {
    return RunWatchingTitles(backend, [log](const std::string& title) {
      const std::lock_guard lock(log->mutex);
      log->texts.push_back(title);
    });
  });
  return *driver_;
}

forms::testing::Driver& ProgramTest::OpenList() {
  return Start().Key("Enter");
}

std::vector<std::string> ProgramTest::Titles() const {
  const std::lock_guard lock(titles_->mutex);
  return titles_->texts;
}

std::string ProgramTest::ShownLine(int area) const {
  const std::string start = LineStart(area);
  for (int row = kListFirstRow; row <= kListLastRow; ++row) {
    const std::string text = Cells(row, kLineColumn, kListEndColumn - kLineColumn);
    if (text.starts_with(start)) return text;
  }
  return {};
}

void ProgramTest::SelectLine(int area) {
  const std::string start = LineStart(area);
  for (int row = kListFirstRow; row <= kListLastRow; ++row) {
    if (Cells(row, kLineColumn, kListEndColumn - kLineColumn).starts_with(start)) {
      driver_->Click(row, kLineColumn + 1);
      return;
    }
  }
  ADD_FAILURE() << "the list shows no line of area " << area;
}

namespace {

int NumberAtStart(const std::string& line) {
  return line.size() > 1 && line[0] == ' ' ? std::atoi(line.c_str() + 1) : 0;
}

}  // namespace

int ProgramTest::SelectedArea() const {
  for (int row = kListFirstRow; row <= kListLastRow; ++row) {
    // The selected line is drawn on the list's text colour.
    if (driver_->At(row, kLineColumn).back == forms::Color::kYellow) {
      return NumberAtStart(Cells(row, kLineColumn, kListEndColumn - kLineColumn));
    }
  }
  return 0;
}

int ProgramTest::FirstShownArea() const {
  // The list's top border stands on its first row.
  return NumberAtStart(Cells(kListFirstRow + 1, kLineColumn, kListEndColumn - kLineColumn));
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
  if (!title.empty() && (row = find_below(title)) < 0) return false;
  for (const std::string& line : lines) {
    if ((row = find_below(line)) < 0) return false;
  }
  return true;
}

std::string ProgramTest::EditorBox(int box) const {
  const BoxPlace place = kEditorBoxes[box];
  return Cells(kEditorTop + place.row, kEditorLeft + place.col, place.width);
}

bool ProgramTest::EditorYes(int pair) const {
  const auto [row, col] = kPairFrames[pair];
  // Element 0 at interior column 0 shows its mark in its second cell, element 1 at column 9.
  const int mark_row = kEditorTop + row + 1;
  const int yes_mark = kEditorLeft + col + 1 + 1;
  const int no_mark = kEditorLeft + col + 1 + 9 + 1;
  const bool yes = driver_->At(mark_row, yes_mark).ch != ' ';
  const bool no = driver_->At(mark_row, no_mark).ch != ' ';
  EXPECT_NE(yes, no) << "pair " << pair << " shows both or neither selected";
  return yes;
}

void ProgramTest::Retype(int box, std::string_view text) {
  const BoxPlace place = kEditorBoxes[box];
  driver_->Click(kEditorTop + place.row, kEditorLeft + place.col).Key("End");
  for (int i = 0; i < 70; ++i)
    driver_->Key("Backspace");
  driver_->Type(text);
}

void ProgramTest::TypeAtEnd(int box, std::string_view text) {
  const BoxPlace place = kEditorBoxes[box];
  driver_->Click(kEditorTop + place.row, kEditorLeft + place.col).Key("End");
  driver_->Type(text);
}

int ProgramTest::EditorFocus() const {
  const forms::Caret& caret = driver_->Cells().caret;
  if (!caret.visible) return -1;
  for (int box = 0; box < 10; ++box) {
    const BoxPlace place = kEditorBoxes[box];
    if (caret.row == kEditorTop + place.row && caret.col >= kEditorLeft + place.col &&
        caret.col < kEditorLeft + place.col + place.width) {
      return box;
    }
  }
  return -1;
}

bool ProgramTest::ListFocused() const {
  return driver_->At(kListFirstRow, kLineColumn - 1).ch == 0xC9;
}

std::string ProgramTest::FocusedButton() const {
  // A button three rows high is boxed, in double lines while it has the focus; a window's top
  // line carries its title and buttons, so only a box whose top line is unbroken is a button.
  constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kLine = 0xCD;
  for (int row = 0; row + 2 < forms::Screen::kRows; ++row) {
    for (int col = 0; col < forms::Screen::kCols; ++col) {
      if (driver_->At(row, col).ch != kTopLeft || driver_->At(row + 2, col).ch != kBottomLeft) {
        continue;
      }
      int right = col + 1;
      while (right < forms::Screen::kCols && driver_->At(row, right).ch == kLine)
        ++right;
      if (right >= forms::Screen::kCols || driver_->At(row, right).ch != kTopRight) continue;
      std::string caption = Cells(row + 1, col + 1, right - col - 1);
      caption.erase(0, caption.find_first_not_of(' '));
      return caption;
    }
  }
  return {};
}

}  // namespace windows::testing
