// SPDX-License-Identifier: MIT
// The whole program on the scripted backend, in a scratch directory holding the test's board.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "areafile/file_services.h"
#include "forms/testing/driver.h"
#include "tests/windows/board.h"
#include "windows/main.h"

namespace forms {
// How a test failure shows a control: SF_DATA(1).
inline void PrintTo(const ControlName& control, std::ostream* out) {
  *out << control.name << '(' << control.index << ')';
}
}  // namespace forms

namespace windows::testing {

// The editor's ten boxes, in the order they stand on the window.
inline constexpr std::array<forms::ControlName, 10> kEditorBoxes{
    editor::kDescription,       editor::kFilePath,          editor::kUploadPath,
    editor::kAccessLevel,       editor::kAreaNumber,        editor::PrivilegedLevel(0),
    editor::PrivilegedLevel(1), editor::PrivilegedLevel(2), editor::PrivilegedLevel(3),
    editor::PrivilegedLevel(4)};

class ProgramTest : public ::testing::Test {
 protected:
  // Ends a program still running while the fixture (and any file services it holds) is whole.
  void TearDown() override { driver_.reset(); }

  // Puts the board into the scratch directory as VIVUDUZ.DAT.
  void WriteBoard(const std::vector<Area>& areas) { WriteFile("VIVUDUZ.DAT", BoardBytes(areas)); }
  Bytes Board() const { return ReadFile("VIVUDUZ.DAT"); }

  // Starts the program as the operator does.
  forms::testing::Driver& Start();
  // Starts it on these file services; a failure's report line is kept (see FailureLine).
  forms::testing::Driver& StartWith(areafile::FileServices& services);
  std::string FailureLine() const;
  // Starts the program as Start does; every start writes down the list window's titles (see
  // Titles), this name says a test reads them.
  forms::testing::Driver& StartWatchingTitles();
  // Starts the program and presses OK in the About window.
  forms::testing::Driver& OpenList();
  forms::testing::Driver& Program() { return *driver_; }

  // The list window's titles so far, oldest first.
  std::vector<std::string> Titles() const;

  // Clicks on the list line of that area, which must be shown.
  void SelectLine(int area);
  // The list line of that area as shown, from its number to the end of the list box.
  std::string ShownLine(int area) const;
  // The area number of the list line shown selected, and of the first line in view; 0 for none.
  int SelectedArea() const;
  int FirstShownArea() const;
  // The screen column of a text shown on the screen; -1 when it is not shown.
  int ColumnOf(std::string_view text) const;

  // Message boxes: the answer No, and whether a box shows these lines under this title.
  void AnswerNo();
  bool ShowsMessage(std::string_view title, const std::vector<std::string>& lines) const;
  // The text of one of the editor's boxes (editor::kDescription, editor::PrivilegedLevel(2)).
  std::string EditorBox(forms::ControlName box) const;
  // Whether an option pair shows element 0 (YES, "=") selected; the pairs in editor order.
  bool EditorYes(int pair) const;
  // Replaces the text of an editor's box as the operator does.
  void Retype(forms::ControlName box, std::string_view text);
  // Types after the text already in an editor's box.
  void TypeAtEnd(forms::ControlName box, std::string_view text);
  // Which of the editor's boxes holds the caret; an empty name for none.
  forms::ControlName EditorFocus() const;
  // Whether the list box of the list window has the focus (it is boxed in double lines then).
  bool ListFocused() const;
  // The caption of the button that has the focus in the window on top, as shown.
  std::string FocusedButton() const;

  std::string Row(int row) const { return driver_->Row(row); }
  // The code-page bytes of `width` cells of a row from `col`, blanks at the end removed.
  std::string Cells(int row, int col, int width) const;

  ScratchDirectory directory_;

 private:
  // Starts the program through the program's own entry point on these services, writing down
  // the list window's titles and a failure's report line; a failure fails the test unless the
  // test allows one.
  forms::testing::Driver& Launch(areafile::FileServices& services, bool may_fail);

  struct TextLog {
    mutable std::mutex mutex;
    std::vector<std::string> texts;
  };
  std::shared_ptr<TextLog> titles_ = std::make_shared<TextLog>();
  std::shared_ptr<TextLog> failure_ = std::make_shared<TextLog>();
  std::unique_ptr<forms::testing::Driver> driver_;
};

}  // namespace windows::testing
