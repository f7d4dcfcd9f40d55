#include "demo.h"

#include "codepage/codepage.h"
#include "forms/testing/scripted_backend.h"

namespace demo {

using forms::Color;
using forms::ControlKind;
using forms::ControlLayout;
using forms::Event;

forms::ControlLayout Button(std::string_view name, int index, int top, int left, int tab,
                            std::string_view caption) {
  ControlLayout c;
  c.kind = ControlKind::kCommandButton;
  c.name = name;
  c.index = index;
  c.top = top;
  c.left = left;
  c.height = 3;
  c.width = 12;
  c.tab_index = tab;
  c.back = Color::kCyan;
  c.caption = caption;
  return c;
}

forms::FormDefinition DemoForm(std::string_view name, Log& log,
                               std::function<void(int)> on_button) {
  forms::FormDefinition d;
  d.window.name = name;
  d.window.title = "Demo";
  d.window.rect = forms::Rect{2, 5, 20, 60};
  d.window.back = Color::kCyan;
  d.window.fore = Color::kBlack;

  ControlLayout list;
  list.kind = ControlKind::kListBox;
  list.name = "LIST";
  list.top = 1;
  list.left = 1;
  list.height = 8;
  list.width = 30;
  list.tab_index = 0;
  list.back = Color::kCyan;
  list.fore = Color::kYellow;
  d.controls.push_back(list);

  ControlLayout text;
  text.kind = ControlKind::kTextBox;
  text.name = "NAME";
  text.top = 1;
  text.left = 33;
  text.width = 10;
  text.tab_index = 1;
  text.back = Color::kCyan;
  text.fore = Color::kWhite;
  d.controls.push_back(text);

  ControlLayout frame;
  frame.kind = ControlKind::kFrame;
  frame.name = "PAIR";
  frame.top = 3;
  frame.left = 33;
  frame.height = 3;
  frame.width = 18;
  frame.back = Color::kCyan;
  frame.caption = "Pair";
  d.controls.push_back(frame);

  for (int i = 0; i < 2; ++i) {
    ControlLayout option;
    option.kind = ControlKind::kOptionButton;
    option.name = "OPT";
    option.index = i;
    option.container = "PAIR";
    option.left = i == 0 ? 0 : 9;
    option.width = i == 0 ? 9 : 7;
    option.tab_index = 2 + i;
    option.back = Color::kCyan;
    option.fore = i == 0 ? Color::kLightGreen : Color::kRed;
    option.caption = i == 0 ? "&Yes" : "No";
    option.selected = i == 1;
    d.controls.push_back(option);
  }

  d.controls.push_back(Button("CMD", 0, 10, 1, 4, "&Add"));
  d.controls.push_back(Button("CMD", 1, 10, 14, 5, "E&xit"));
  d.controls.push_back(Button("CMD", 2, 10, 27, 6, "&Modal"));

  ControlLayout label;
  label.kind = ControlKind::kLabel;
  label.name = "INFO";
  label.top = 14;
  label.left = 1;
  label.width = 40;
  label.back = Color::kCyan;
  label.fore = Color::kLightCyan;
  label.caption = "ready";
  d.controls.push_back(label);

  d.events.push_back({"", Event::kLoad, [&log](int) { log.push_back("load"); }});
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

forms::FormDefinition ButtonForm(std::string_view name, forms::Rect rect,
                                 std::function<void(int)> on_ok) {
  forms::FormDefinition d;
  d.window.name = name;
  d.window.title = name;
  d.window.rect = rect;
  d.controls.push_back(Button("OK", -1, 1, 1, 0, "&OK"));
  d.events.push_back({"OK", Event::kClick, std::move(on_ok)});
  return d;
}

DemoTest::DemoTest() {
  desktop.Define(DemoForm("Demo", log));
  window = &desktop.Form("Demo");
  desktop.Show(*window);
}

void DemoTest::Play() {
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
}

std::string DemoTest::Cells(int row, int col, int count) const {
  return codepage::CodePageToUtf8(backend.LastScreen().RowBytes(row).substr(
      static_cast<std::size_t>(col), static_cast<std::size_t>(count)));
}

}  // namespace demo
