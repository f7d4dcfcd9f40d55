// SPDX-License-Identifier: MIT
#include "demo.h"

#include "codepage/codepage.h"
#include "forms/testing/scripted_backend.h"

namespace demo {

using forms::Color;
using forms::ControlKind;
using forms::Event;

// Builds small forms and drives them through a desktop for the tests. DemoForm wires its controls
// to handlers that append to a log, so a test can compare what happened and in which order. The
// fixture defines and shows that form on construction; Play then runs the desktop until the
// session ends, and Cells reads text from the last screen.
forms::ControlLayout Button(std::string_view name, int index, int top, int left, int tab,
                            std::string_view caption) {
  return Row(ControlKind::kCommandButton, name, index, top, left, 3, 12, tab, Color::kCyan,
             forms::kNoColor, caption);
}

// The handlers hold the log by reference, so it must outlive the form; on_button is copied into
// its handler.
forms::FormDefinition DemoForm(std::string_view name, Log& log,
                               const std::function<void(int)>& on_button) {
  using enum Color;
  using enum ControlKind;
  using forms::kNoColor;
  // Controls that share a name are told apart by index, and -1 marks one that stands alone. The
  // buttons are 12 wide and start at columns 1, 14 and 27, which leaves one column between them.
  forms::FormDefinition d{
      .window = {
          .name = name, .title = "Demo", .rect = {2, 5, 20, 60}, .back = kCyan, .fore = kBlack}};
  // clang-format off
  d.controls = {
    //  kind           name    index row col h  w   tab back   fore         caption frame
    Row(kListBox,      "LIST", -1,   1,  1,  8, 30, 0,  kCyan, kYellow,     ""),
    Row(kTextBox,      "NAME", -1,   1,  33, 1, 10, 1,  kCyan, kWhite,      ""),
    Row(kFrame,        "PAIR", -1,   3,  33, 3, 18, -1, kCyan, kNoColor,    "Pair"),
    Row(kOptionButton, "OPT",  0,    0,  0,  1, 9,  2,  kCyan, kLightGreen, "&Yes", "PAIR"),
    Selected(
    Row(kOptionButton, "OPT",  1,    0,  9,  1, 7,  3,  kCyan, kRed,        "No",   "PAIR")),
    Button("CMD", 0, 10, 1, 4, "&Add"),
    Button("CMD", 1, 10, 14, 5, "E&xit"),
    Button("CMD", 2, 10, 27, 6, "&Modal"),
    Row(kLabel,        "INFO", -1,   14, 1,  1, 40, -1, kCyan, kLightCyan,  "ready"),
  };
  // clang-format on

  d.events.push_back({"", Event::kLoad, [&log](int) { log.push_back("load"); }});
  // One entry serves all three CMD buttons. The click is logged before on_button runs, so "CMD(2)
  // click" precedes whatever the callback logs.
  d.events.push_back({"CMD", Event::kClick, [&log, on_button](int index) {
                        log.push_back("CMD(" + std::to_string(index) + ") click");
                        if (on_button) on_button(index);
                      }});
  d.events.push_back(
      {"LIST", Event::kDoubleClick, [&log](int) { log.push_back("LIST dblclick"); }});
  d.events.push_back({"OPT", Event::kClick, [&log](int index) {
                        log.push_back("OPT(" + std::to_string(index) + ") click");
                      }});
  return d;
}

// The name doubles as the title. Nothing is logged here unless on_ok does so itself.
forms::FormDefinition ButtonForm(std::string_view name, forms::Rect rect,
                                 std::function<void(int)> on_ok) {
  return {.window = {.name = name, .title = name, .rect = rect},
          .controls = {Button("OK", -1, 1, 1, 0, "&OK")},
          .events = {{"OK", Event::kClick, std::move(on_ok)}}};
}

// The form must be defined before it can be looked up by name and shown.
DemoTest::DemoTest() {
  desktop.Define(DemoForm("Demo", log));
  window = &desktop.Form("Demo");
  desktop.Show(*window);
}

// SessionEnded is the expected way out: a normal return from Run fails the test, though the checks
// after it still run.
void DemoTest::Play() {
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
}

// The row is cut while each cell is still one byte. After conversion a cell such as 0xB0 takes
// three bytes, and columns would no longer match offsets.
std::string DemoTest::Cells(int row, int col, int count) const {
  return codepage::CodePageToUtf8(backend.LastScreen().RowBytes(row).substr(
      static_cast<std::size_t>(col), static_cast<std::size_t>(count)));
}

}  // namespace demo
