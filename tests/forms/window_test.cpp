// SPDX-License-Identifier: MIT
// The window's own parts: title bar, border, window menu, minimize, maximize, close, clipping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "demo.h"
#include "forms/controls.h"
#include "forms/testing/golden.h"

namespace {

using forms::WindowState;

class WindowTest : public demo::DemoTest {
 protected:
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      backend.PushKey(key);
    Play();
  }
  void Clicks(std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& [row, col] : cells)
      backend.PushClick(row, col);
    Play();
  }
};

TEST_F(WindowTest, TitleBarAndBorder) {
  Play();
  EXPECT_EQ(Cells(2, 5, 60),
            "[\u2261]" + std::string(23, ' ') + "Demo" + std::string(24, ' ') + "[\u25BC][\u25B2]");
  EXPECT_EQ(backend.LastScreen().At(2, 30).back, forms::Color::kBlue) << "active title bar";
  EXPECT_EQ(Cells(3, 5, 1), "\u2551");
  EXPECT_EQ(Cells(21, 5, 3), "\u255A\u2550\u2550");
  EXPECT_EQ(Cells(3, 64, 1), "\u2551");
  EXPECT_EQ(Cells(22, 5, 3), "\u2591\u2591\u2591") << "the desktop below the window";
}

TEST_F(WindowTest, SetTitleIsShown) {
  window->SetTitle("Another title");
  Play();
  EXPECT_EQ(Cells(2, 26, 15), " Another title ");
  EXPECT_EQ(window->Title(), "Another title");
}

TEST_F(WindowTest, MaximizeAndRestoreWithTheMouse) {
  Clicks({{2, 63}});
  EXPECT_EQ(window->State(), WindowState::kMaximized);
  EXPECT_EQ(Cells(0, 74, 6), "[\u25BC][\u2195]");
  EXPECT_EQ(Cells(1, 0, 1), "\u2551");
  EXPECT_EQ(Cells(24, 0, 1), "\u255A");
  // The controls keep their place in the client area, which now starts at row 1, column 1.
  EXPECT_EQ(Cells(11, 2, 12),
            "\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510");
  Clicks({{0, 78}});
  EXPECT_EQ(window->State(), WindowState::kNormal);
  EXPECT_EQ(Cells(2, 5, 3), "[\u2261]");
}

TEST_F(WindowTest, DoubleClickOnTheTitleMaximizes) {
  forms::InputEvent press;
  press.type = forms::InputEvent::Type::kMouse;
  press.mouse = forms::MouseEvent{forms::MouseAction::kPress, 2, 20, 1};
  backend.Push(press);
  press.time = std::chrono::milliseconds{100};
  backend.Push(press);
  Play();
  EXPECT_EQ(window->State(), WindowState::kMaximized);
  // Anywhere along the title bar, now on the top row: the second press need not hit the first
  // one's cell.
  press.mouse.row = 0;
  press.mouse.col = 30;
  press.time = std::chrono::milliseconds{5000};
  backend.Push(press);
  press.mouse.col = 33;
  press.time += std::chrono::milliseconds{100};
  backend.Push(press);
  Play();
  EXPECT_EQ(window->State(), WindowState::kNormal);
}

TEST_F(WindowTest, MinimizedWindowIsAStripThatAClickOrKeyRestores) {
  window->SetState(WindowState::kMaximized);
  Clicks({{0, 75}});
  EXPECT_EQ(window->State(), WindowState::kMinimized);
  EXPECT_EQ(Cells(23, 0, 8), "[\u2261] Demo");
  EXPECT_EQ(Cells(1, 0, 5), "\u2591\u2591\u2591\u2591\u2591") << "nothing else is drawn";
  Keys({"Tab", "A-x", "Esc"});  // the controls are out of reach meanwhile
  EXPECT_EQ(window->State(), WindowState::kMinimized);
  EXPECT_EQ(log, (demo::Log{"load"}));
  Keys({"Enter"});
  EXPECT_EQ(window->State(), WindowState::kMaximized) << "back to the state it had";

  window->SetState(WindowState::kMinimized);
  Clicks({{23, 10}});
  EXPECT_EQ(window->State(), WindowState::kMaximized);
}

TEST_F(WindowTest, WindowMenuFromTheKeyboard) {
  Keys({"A-Space"});
  EXPECT_EQ(Cells(4, 5, 10), "\u2502 Restore ");
  EXPECT_EQ(Cells(7, 5, 21), "\u2502 Close        Alt+F4");
  Keys({"A-Space", "Esc"});  // each script opens the menu: the end of a script closes it
  EXPECT_EQ(Cells(4, 5, 2), "\u2551 ") << "closed again";
  Keys({"A--", "x"});
  EXPECT_EQ(window->State(), WindowState::kMaximized);
  Keys({"A-Space", "Enter"});  // Restore is the first enabled entry now
  EXPECT_EQ(window->State(), WindowState::kNormal);
  Keys({"A-Space", "Down", "Enter"});  // past the disabled Restore to Minimize, then Maximize
  EXPECT_EQ(window->State(), WindowState::kMaximized);
  Keys({"A-Space", "n", "A-Space", "r"});
  EXPECT_EQ(window->State(), WindowState::kMaximized);
}

TEST_F(WindowTest, CloseUnloadsTheWindow) {
  for (const char* path : {"A-F4", "C-F4", "menu-c", "menu-enter", "menu-click"}) {
    if (!desktop.IsLoaded("Demo")) {
      window = &desktop.Form("Demo");
      desktop.Show(*window);
    }
    const std::string how = path;
    if (how == "menu-c") {
      backend.PushKey("A-Space");
      backend.PushKey("c");
    } else if (how == "menu-enter") {
      backend.PushKey("A-Space");
      backend.PushKey("Up");
      backend.PushKey("Enter");
    } else if (how == "menu-click") {
      backend.PushClick(2, 6);   // the menu box
      backend.PushClick(7, 10);  // Close
    } else {
      backend.PushKey(path);
    }
    desktop.Run();  // returns once no window is loaded
    EXPECT_FALSE(desktop.IsLoaded("Demo")) << path;
    EXPECT_EQ(desktop.LoadedCount(), 0) << path;
  }
}

// The open menu takes every key and press: a paste or a typed letter reaches no control under
// it, and F1 closes it before the help comes up.
TEST_F(WindowTest, TheOpenMenuTakesTheInputUntilItCloses) {
  window->SetFocus(window->GetTextBox("NAME"));
  backend.PushKey("A-Space");
  forms::InputEvent paste;
  paste.type = forms::InputEvent::Type::kPaste;
  paste.text = U"pasted";
  backend.Push(paste);
  Keys({"q", "Esc", "t"});
  EXPECT_EQ(window->GetTextBox("NAME").Text(), "t");
  EXPECT_EQ(window->State(), WindowState::kNormal);
  Keys({"A-Space", "F1", "Esc", "u"});
  EXPECT_EQ(window->GetTextBox("NAME").Text(), "tu") << "neither box is up any more";
  Keys({"A-Space", "F1"});
  EXPECT_EQ(Cells(4, 0, 80).find("Restore"), std::string::npos) << "the menu is gone";
  bool help = false;
  for (int row = 0; row < forms::Screen::kRows; ++row)
    help = help || Cells(row, 0, 80).find("Alt+Space") != std::string::npos;
  EXPECT_TRUE(help);
}

// The window menu and the keys' help box over the demo window, each screen whole: the menu at
// its first entry and one further down, over a maximized window, above a minimized window's
// strip, and the help that F1 brings up in its place.
TEST_F(WindowTest, GoldenScreensOfTheWindowMenuAndTheHelp) {
  const struct {
    const char* golden;
    std::vector<const char*> keys;
  } cases[] = {
      {"menu_open", {"A-Space"}},
      {"menu_down", {"A-Space", "Down", "Down"}},
      {"menu_maximized", {"A-Space", "x", "A-Space"}},
      {"menu_minimized", {"A-Space", "n", "A-Space"}},
      {"help_from_menu", {"A-Space", "F1"}},
  };
  for (const auto& c : cases) {
    window->SetState(WindowState::kNormal);
    for (const char* key : c.keys)
      backend.PushKey(key);
    Play();
    const std::string golden = std::string(FORMS_TESTDATA_DIR "/") + c.golden + ".txt";
    EXPECT_EQ(forms::testing::CompareWithGolden(backend.LastScreen(), golden), "") << c.golden;
  }
}

// A binding that could never run fails when its window loads, naming what is wrong.
TEST_F(WindowTest, ABindingThatCouldNeverRunFailsWhenTheWindowLoads) {
  const struct {
    const char* control;
    forms::Event event;
    const char* said;
  } cases[] = {
      {"OKK", forms::Event::kClick, "Click of OKK in window Bound: no such control"},
      {"OK", forms::Event::kDoubleClick, "DoubleClick of OK in window Bound: the control never"},
      {"", forms::Event::kClick, "Click of the window in window Bound: no window event"},
  };
  for (const auto& c : cases) {
    forms::FormDefinition d = demo::ButtonForm("Bound", forms::Rect{0, 0, 6, 20}, [](int) {});
    d.events.push_back({c.control, c.event, [](int) {}});
    desktop.Define(d);
    try {
      desktop.Form("Bound");
      ADD_FAILURE() << c.said << ": loaded";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()).find(c.said), 0U) << e.what();
    }
    EXPECT_FALSE(desktop.IsLoaded("Bound"));
  }
}

TEST_F(WindowTest, ClickOutsideTheMenuClosesIt) {
  Clicks({{2, 6}, {20, 50}});
  EXPECT_EQ(Cells(4, 5, 2), "\u2551 ");
  EXPECT_TRUE(desktop.IsLoaded("Demo"));
}

TEST_F(WindowTest, ControlsAreClippedToTheClientArea) {
  desktop.Define(demo::ButtonForm("Small", forms::Rect{18, 60, 4, 8}, [](int) {}));
  forms::Window& small = desktop.Form("Small");
  desktop.Show(small);
  Play();
  // The 12-cell button shows its first five cells inside the 6-cell client area (the window
  // stands over the demo window from column 60 to 67).
  EXPECT_EQ(Cells(19, 61, 6), "      ");
  EXPECT_EQ(Cells(20, 59, 10), " \u2551 \u2554\u2550\u2550\u2550\u2550\u2551\u2591");
  EXPECT_EQ(Cells(22, 60, 6), "\u2591\u2591\u2591\u2591\u2591\u2591");
}

TEST_F(WindowTest, InactiveWindowHasAGreyTitleBar) {
  desktop.Define(demo::ButtonForm("Other", forms::Rect{0, 0, 6, 20}, [](int) {}));
  desktop.Show(desktop.Form("Other"));
  Play();
  EXPECT_EQ(backend.LastScreen().At(2, 30).back, forms::Color::kDarkGrey);
  EXPECT_EQ(backend.LastScreen().At(0, 10).back, forms::Color::kBlue);
  // Without a modal window a click brings the other window to the top.
  Clicks({{2, 30}});
  EXPECT_EQ(backend.LastScreen().At(2, 30).back, forms::Color::kBlue);
}

TEST_F(WindowTest, LabelsAndFrameCaptions) {
  forms::Label& info = window->GetLabel("INFO");
  EXPECT_EQ(info.Caption(), "ready");
  EXPECT_EQ(info.ForeColor(), forms::Color::kLightCyan);
  info.SetCaption("changed");
  info.SetForeColor(forms::Color::kWhite);
  Play();
  EXPECT_EQ(Cells(17, 7, 9), "changed  ");
  EXPECT_EQ(backend.LastScreen().At(17, 7).fore, forms::Color::kWhite);
  EXPECT_EQ(backend.LastScreen().At(17, 7).back, forms::Color::kCyan);
  EXPECT_EQ(Cells(6, 39, 8), "\u250C Pair \u2500");
  EXPECT_EQ(window->GetButton("CMD", 1).Caption(), "E&xit");
}

TEST_F(WindowTest, CentredLabelsShareOneCentre) {
  forms::FormDefinition d{.window = {.name = "Centred", .rect = {0, 0, 6, 40}}};
  for (int i = 0; i < 3; ++i) {
    d.controls.push_back(
        forms::Centred(forms::Row(forms::ControlKind::kLabel, "L", i, i, 1, 1, 21, -1,
                                  forms::Color::kLightGrey, forms::kNoColor, "")));
  }
  desktop.Define(d);
  forms::Window& w = desktop.Form("Centred");
  w.GetLabel("L", 0).SetCaption("abc");
  w.GetLabel("L", 1).SetCaption("abcdefg");
  w.GetLabel("L", 2).SetCaption(std::string(30, 'x'));  // wider than the label: cut
  desktop.Show(w);
  Play();
  EXPECT_EQ(Cells(1, 2, 21), std::string(9, ' ') + "abc" + std::string(9, ' '));
  EXPECT_EQ(Cells(2, 2, 21), std::string(7, ' ') + "abcdefg" + std::string(7, ' '));
  EXPECT_EQ(Cells(3, 1, 23), std::string(" ").append(21, 'x').append(" "));
}

}  // namespace

// The window menu covers the top-left of the window and takes the keys: the caret of a text box
// under it must not blink through it.
TEST_F(WindowTest, OpenWindowMenuHidesTheCaret) {
  // Field by field: GCC 12 at -O3 takes the window's on_close function of a designated
  // initializer for uninitialised on the path that unwinds it.
  forms::FormDefinition d;
  d.window.name = "Boxed";
  d.window.rect = {0, 0, 10, 40};
  d.controls.push_back(forms::Row(forms::ControlKind::kTextBox, "BOX", -1, 2, 2, 1, 20, 0,
                                  forms::Color::kLightGrey, forms::kNoColor, ""));
  desktop.Define(d);
  forms::Window& w = desktop.Form("Boxed");
  desktop.Show(w);
  Play();
  const forms::Caret shown = backend.LastScreen().caret;
  ASSERT_TRUE(shown.visible);
  ASSERT_EQ(shown.row, 3);
  ASSERT_EQ(shown.col, 3);
  Keys({"A-Space"});
  ASSERT_EQ(Cells(3, 0, 3), "\u2502 M") << "the menu stands over the text box";
  EXPECT_FALSE(backend.LastScreen().caret.visible);
  // The cursor, not shown, stands on the lit entry, for screen readers; Down moves both.
  const forms::Caret lit = backend.LastScreen().caret;
  EXPECT_EQ(Cells(lit.row, lit.col, 8), "Minimize");
  // The menu is a modal box that the end of each script's input closes: each script opens it.
  Keys({"A-Space", "Down"});
  const forms::Caret next = backend.LastScreen().caret;
  EXPECT_FALSE(next.visible);
  EXPECT_EQ(Cells(next.row, next.col, 8), "Maximize");
  Keys({"A-Space", "Esc"});
  EXPECT_TRUE(backend.LastScreen().caret.visible);
}

namespace {

// A window whose layout takes away the minimize and maximize buttons and Close.
TEST_F(WindowTest, LayoutOptionsTakeAwayTheTitleButtonsAndClose) {
  forms::FormDefinition d = demo::ButtonForm("Fixed", forms::Rect{0, 0, 6, 30}, [](int) {});
  d.window.min_max_buttons = false;
  d.window.closable = false;
  desktop.Define(d);
  forms::Window& fixed = desktop.Form("Fixed");
  desktop.Show(fixed);
  Play();
  EXPECT_EQ(Cells(0, 0, 30).find("[\u25BC]"), std::string::npos);
  Clicks({{0, 28}, {0, 25}});  // where maximize and minimize would be
  EXPECT_EQ(fixed.State(), WindowState::kNormal);
  Keys({"A-F4", "C-F4", "A-Space", "c"});
  EXPECT_TRUE(desktop.IsLoaded("Fixed"));
}

TEST_F(WindowTest, EscPressesTheCancelButtonAndCloseRunsTheLayoutsHook) {
  std::vector<std::string> seen;
  forms::FormDefinition d =
      demo::ButtonForm("Ask", forms::Rect{0, 0, 6, 30}, [&seen](int) { seen.push_back("OK"); });
  d.window.cancel_button = "OK";
  d.window.on_close = [&seen] { seen.push_back("close"); };
  desktop.Define(d);
  desktop.Show(desktop.Form("Ask"));
  Keys({"Esc", "A-F4"});
  EXPECT_EQ(seen, (std::vector<std::string>{"OK", "close"}));
  EXPECT_TRUE(desktop.IsLoaded("Ask")) << "the hook decides what Close does";
}

TEST_F(WindowTest, ACancelButtonTheLayoutDoesNotHaveIsAProgrammingError) {
  forms::FormDefinition d = demo::ButtonForm("Wrong", forms::Rect{0, 0, 6, 30}, [](int) {});
  d.window.cancel_button = "CANCEL";
  desktop.Define(d);
  EXPECT_THROW(desktop.Form("Wrong"), std::logic_error);
}

}  // namespace
