// SPDX-License-Identifier: MIT
// formsdemo: one window of the forms toolkit on the terminal, with a control of every kind, to
// try the toolkit by hand and for the pseudo-terminal tests.
//
// The window (outer rectangle row 2, column 5, 20 x 60; its client area starts at row 3,
// column 6) holds the list FRUIT, the text box NAME, the frame SIZE with the option pair
// "S&mall" / "&Large", the buttons "&Show", "M&essage" and "E&xit", and the label INFO that
// tells what happened last. Exit, or Close on the window menu, ends it with status 0.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "forms/desktop.h"
#include "forms/layout.h"
#include "forms/terminal/backend.h"
#include "forms/window.h"

namespace {

using forms::Event;

constexpr const char* kFruit[] = {"Apple", "Banana", "Cherry", "Damson",    "Elderberry",
                                  "Fig",   "Grape",  "Hazel",  "Ice apple", "Jujube"};

forms::FormDefinition DemoWindow(forms::Desktop& desktop) {
  using enum forms::Color;
  using enum forms::ControlKind;
  using forms::kNoColor;
  forms::FormDefinition d{.window = {.name = "Demo",
                                     .title = "Forms demo",
                                     .rect = {2, 5, 20, 60},
                                     .back = kCyan,
                                     .fore = kBlack}};
  // clang-format off
  d.controls = {
    //  kind            name     index row col h  w   tab back   fore       caption     frame
    Row(kListBox,       "FRUIT", -1,   1,  1,  8, 30, 0,  kBlue, kWhite,    ""),
    Row(kTextBox,       "NAME",  -1,   1,  33, 1, 20, 1,  kBlue, kYellow,   ""),
    Row(kFrame,         "SIZE",  -1,   3,  33, 3, 22, -1, kCyan, kNoColor,  "Size"),
    Selected(
    Row(kOptionButton,  "OPT",   0,    0,  0,  1, 9,  2,  kCyan, kBlack,    "S&mall",   "SIZE")),
    Row(kOptionButton,  "OPT",   1,    0,  10, 1, 9,  3,  kCyan, kBlack,    "&Large",   "SIZE"),
    Row(kCommandButton, "CMD",   0,    10, 1,  3, 12, 4,  kCyan, kNoColor,  "&Show"),
    Row(kCommandButton, "CMD",   1,    10, 14, 3, 12, 5,  kCyan, kNoColor,  "M&essage"),
    Row(kCommandButton, "CMD",   2,    10, 27, 3, 12, 6,  kCyan, kNoColor,  "E&xit"),
    Row(kLabel,         "INFO",  -1,   14, 1,  1, 56, -1, kCyan, kLightRed, "ready"),
  };
  // clang-format on

  auto window = [&desktop]() -> forms::Window& { return desktop.Form("Demo"); };
  auto tell = [window](std::string text) { window().GetLabel("INFO").SetCaption(std::move(text)); };
  d.events.push_back({"", Event::kLoad, [window](int) {
                        forms::ListBox& fruit = window().GetListBox("FRUIT");
                        for (const char* item : kFruit)
                          fruit.AddItem(item);
                        window().GetTextBox("NAME").SetText("typed text");
                      }});
  d.events.push_back({"CMD", Event::kClick, [&desktop, window, tell](int index) {
                        const std::string selected = window().GetListBox("FRUIT").Text();
                        if (index == 0) {
                          tell("show: " + (selected.empty() ? "nothing" : selected));
                        } else if (index == 1) {
                          forms::MessageBox(desktop,
                                            "Selected: " + selected +
                                                "\rName: " + window().GetTextBox("NAME").Text(),
                                            forms::MessageButtons::kOk, "Message");
                          tell("message closed");
                        } else {
                          desktop.Unload(window());
                        }
                      }});
  d.events.push_back({"FRUIT", Event::kDoubleClick, [window, tell](int) {
                        tell("double click: " + window().GetListBox("FRUIT").Text());
                      }});
  d.events.push_back({"OPT", Event::kClick,
                      [tell](int index) { tell(index == 0 ? "option: small" : "option: large"); }});
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "formsdemo: takes no arguments ('" << argv[1] << "')\n";
    return 2;
  }
  std::unique_ptr<forms::TerminalBackend> terminal;
  try {
    terminal = std::make_unique<forms::TerminalBackend>();
  } catch (const std::exception& error) {
    std::cerr << "formsdemo: " << error.what() << '\n';
    return 1;
  }
  forms::TerminalBackend::HandleEndAndCrashSignals();
  {
    forms::Desktop desktop(*terminal);
    desktop.Define(DemoWindow(desktop));
    desktop.Show(desktop.Form("Demo"));
    try {
      desktop.Run();
    } catch (const forms::SessionEnded&) {
      // The terminal went away or an end was requested: end as Close would.
    }
  }
  return 0;
}
