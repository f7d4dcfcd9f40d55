// SPDX-License-Identifier: MIT
// Loading on first use, modal loops and their return, deferred destruction, the end of the
// input, exceptions through nested loops, and when the desktop draws.
#include "forms/desktop.h"

#include <gtest/gtest.h>

#include <string>

#include "demo.h"
#include "forms/testing/scripted_backend.h"

namespace {

using forms::Desktop;
using forms::Rect;
using forms::Window;

// What a program's EndProgram throws: nothing in the toolkit may catch it.
struct EndProgram {};

class DesktopTest : public ::testing::Test {
 protected:
  // A window named `name` with one OK button (access letter O) running `on_ok`.
  Window& Define(std::string_view name, const std::function<void()>& on_ok,
                 Rect rect = {4, 10, 8, 30}) {
    desktop.Define(demo::ButtonForm(name, rect, [on_ok](int) { on_ok(); }));
    return desktop.Form(name);
  }

  forms::testing::ScriptedBackend backend;
  Desktop desktop{backend};
  demo::Log log;
};

TEST_F(DesktopTest, FormLoadsOnFirstUseAndAgainAfterUnload) {
  desktop.Define(demo::DemoForm("Demo", log));
  EXPECT_FALSE(desktop.IsLoaded("Demo"));
  EXPECT_EQ(desktop.LoadedCount(), 0);
  Window& first = desktop.Form("Demo");
  EXPECT_EQ(log, (demo::Log{"load"}));
  EXPECT_EQ(&desktop.Form("Demo"), &first);
  EXPECT_EQ(log.size(), 1U) << "loaded once";
  EXPECT_TRUE(desktop.IsLoaded("Demo"));
  EXPECT_EQ(desktop.LoadedCount(), 1);
  EXPECT_FALSE(first.Visible());
  first.GetListBox("LIST").AddItem("kept while hidden");
  desktop.Show(first);
  desktop.Hide(first);
  EXPECT_EQ(desktop.Form("Demo").GetListBox("LIST").ListCount(), 1);
  desktop.Unload(first);
  EXPECT_EQ(desktop.LoadedCount(), 0);
  Window& second = desktop.Form("Demo");
  EXPECT_EQ(log.size(), 2U) << "loaded afresh";
  EXPECT_EQ(second.GetListBox("LIST").ListCount(), 0);
}

TEST_F(DesktopTest, UnknownWindowOrControlIsAProgrammingError) {
  EXPECT_THROW(desktop.Form("Nowhere"), std::logic_error);
  Window& w = Define("A", [] {});
  EXPECT_THROW(w.GetListBox("OK"), std::logic_error) << "wrong kind";
  EXPECT_THROW(w.GetButton("OK", 0), std::logic_error) << "not an array";
  EXPECT_NO_THROW(w.GetButton("OK"));
}

TEST_F(DesktopTest, LoadProcedureReachesItsOwnWindowByName) {
  forms::FormDefinition d = demo::ButtonForm("A", Rect{0, 0, 6, 20}, [](int) {});
  d.events.push_back({"", forms::Event::kLoad, [this](int) {
                        desktop.Form("A").SetTitle("set at load");
                        log.push_back(std::to_string(desktop.LoadedCount()));
                      }});
  desktop.Define(d);
  EXPECT_EQ(desktop.Form("A").Title(), "set at load");
  EXPECT_EQ(log, (demo::Log{"1"}));
}

// ShowModal returns once the window is hidden or unloaded, and only after the procedure that
// did it has returned.
TEST_F(DesktopTest, ShowModalReturnsOnHideAndOnUnload) {
  for (const bool unload : {false, true}) {
    log.clear();
    Window* a = nullptr;
    a = &Define(unload ? "U" : "H", [&] {
      if (unload) {
        desktop.Unload(*a);
      } else {
        desktop.Hide(*a);
      }
      log.push_back("procedure ends");
    });
    backend.PushKey("Enter");
    backend.PushKey("Enter");  // left for the caller's loop
    desktop.ShowModal(*a);
    log.push_back("ShowModal returned");
    EXPECT_EQ(log, (demo::Log{"procedure ends", "ShowModal returned"}));
    EXPECT_EQ(backend.Pending(), 1U);
    EXPECT_EQ(desktop.IsLoaded(unload ? "U" : "H"), !unload);
    backend.WaitEvent();
  }
}

TEST_F(DesktopTest, OnlyTheTopModalWindowTakesInput) {
  Window* outer = nullptr;
  Window* inner = nullptr;
  outer = &Define(
      "Outer",
      [&] {
        log.push_back("outer pressed");
        desktop.ShowModal(*inner);
        log.push_back("inner returned");
      },
      Rect{0, 0, 8, 30});
  inner = &Define(
      "Inner",
      [&] {
        log.push_back("inner pressed");
        desktop.Hide(*inner);
      },
      Rect{10, 40, 8, 30});
  desktop.Show(*outer);
  backend.PushKey("A-o");    // outer: shows inner modally
  backend.PushClick(2, 5);   // on outer's button: ignored while inner is modal
  backend.PushKey("Enter");  // inner
  backend.PushClick(2, 5);   // outer again, now that inner is gone
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(log, (demo::Log{"outer pressed", "inner pressed", "inner returned", "outer pressed"}))
      << "the last click shows inner again, whose loop the end of the input leaves";
}

// A window unloaded from its own click procedure lives on until the procedure returns, even
// through a nested modal loop that the procedure runs (the sanitizer checks every access).
TEST_F(DesktopTest, WindowUnloadedFromItsOwnProcedureIsDestroyedAfterIt) {
  Window* first = nullptr;
  Window* second = nullptr;
  first = &Define("First", [&] {
    desktop.Unload(*first);
    EXPECT_EQ(desktop.LoadedCount(), 1);
    desktop.ShowModal(*second);
    log.push_back(first->Name() + " procedure ends");
  });
  second = &Define("Second", [&] { desktop.Unload(*second); });
  desktop.Hide(*second);
  desktop.Show(*first);
  backend.PushKey("Enter");
  backend.PushKey("Enter");
  desktop.Run();  // returns: no window is left loaded
  EXPECT_EQ(log, (demo::Log{"First procedure ends"}));
  EXPECT_EQ(desktop.LoadedCount(), 0);
}

TEST_F(DesktopTest, ExceptionUnwindsEveryLoop) {
  Window* a = nullptr;
  Window* b = nullptr;
  a = &Define("A", [&] {
    desktop.ShowModal(*b);
    log.push_back("A resumed");
  });
  b = &Define("B", [&] {
    forms::MessageBox(desktop, "deepest", forms::MessageButtons::kOk);
    log.push_back("B resumed");
  });
  desktop.Show(*a);
  backend.PushKey("Enter");  // A shows B
  backend.PushKey("Enter");  // B shows the message box
  forms::InputEvent none;    // an unknown key is ignored
  none.key.key = forms::Key::kNone;
  backend.Push(none);
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_TRUE(log.empty());

  // A procedure's own exception passes through the loops just the same.
  Window& c = Define("C", [] { throw EndProgram{}; });
  Window* d = nullptr;
  d = &Define("D", [&] {
    desktop.ShowModal(c);
    log.push_back("D resumed");
  });
  desktop.Show(*d);
  backend.PushKey("Enter");
  backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), EndProgram);
  EXPECT_TRUE(log.empty());
}

// A terminal too small shows a notice instead of the screen: keys, clicks and pastes reach no
// window then, while a resize is still drawn and the end of the input still ends.
TEST_F(DesktopTest, NoInputReachesAWindowWhileTheScreenIsNotShown) {
  int pressed = 0;
  Window& a = Define("A", [&] { ++pressed; });
  desktop.Show(a);
  backend.SetScreenShown(false);
  backend.PushKey("Enter");
  backend.PushKey("A-o");
  backend.PushClick(6, 15);
  forms::InputEvent resize;
  resize.type = forms::InputEvent::Type::kResize;
  backend.Push(resize);
  forms::InputEvent paste;
  paste.type = forms::InputEvent::Type::kPaste;
  paste.text = U"\r";
  backend.Push(paste);
  const int presents = backend.Presents();
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(pressed, 0);
  EXPECT_GT(backend.Presents(), presents);
  backend.SetScreenShown(true);
  backend.PushKey("A-o");
  backend.PushClick(6, 15);
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(pressed, 2) << "as it was once the screen is shown again";
}

TEST_F(DesktopTest, QuitRequestEndsTheSession) {
  desktop.Show(Define("A", [] {}));
  forms::InputEvent quit;
  quit.type = forms::InputEvent::Type::kQuit;
  backend.Push(quit);
  backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(backend.Pending(), 1U);
}

TEST_F(DesktopTest, DrawsOnlyBeforeWaitingForInput) {
  Window* a = nullptr;
  a = &Define("A", [&] {
    for (int i = 0; i < 100; ++i)
      a->GetButton("OK");
  });
  desktop.Show(*a);
  for (int i = 0; i < 3; ++i)
    backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(backend.Presents(), 4);
}

// A title set while work runs is drawn when the last drawing is 40 ms old, never more often.
TEST_F(DesktopTest, ProgressTitlesAreThrottled) {
  Window* a = nullptr;
  a = &Define("A", [&] {
    for (int i = 0; i < 100; ++i)
      a->SetTitle("step " + std::to_string(i));
  });
  desktop.Show(*a);
  backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(backend.Presents(), 2) << "the clock stood still: no drawing during the work";

  backend.SetClockStep(std::chrono::milliseconds{50});
  backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  EXPECT_EQ(backend.Presents(), 2 + 100 + 2) << "50 ms between titles: each is drawn";

  backend.SetClockStep(std::chrono::milliseconds{5});
  backend.PushKey("Enter");
  EXPECT_THROW(desktop.Run(), forms::SessionEnded);
  const int drawn = backend.Presents() - 104 - 2;
  EXPECT_GT(drawn, 5);
  EXPECT_LT(drawn, 20) << "5 ms between titles: at most one drawing in eight";
}

}  // namespace
