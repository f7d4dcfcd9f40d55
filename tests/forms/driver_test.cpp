// SPDX-License-Identifier: MIT
#include "forms/testing/driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "demo.h"
#include "forms/desktop.h"
#include "forms/testing/scripted_backend.h"

namespace {

using forms::Key;
using forms::testing::Driver;
using forms::testing::ParseKey;

// Prefixes A-, C- and S- set the modifier flags and can be combined. Character keys arrive as
// kChar with the character in ch, even Space, while named keys leave ch at 0. What follows a
// prefix is the key itself, so "A--" is Alt with a hyphen.
TEST(ParseKey, Names) {
  const struct {
    const char* name;
    Key key;
    char32_t ch;
    bool alt, ctrl, shift;
  } cases[] = {
      {"Enter", Key::kEnter, 0, false, false, false},
      {"Esc", Key::kEscape, 0, false, false, false},
      {"S-Tab", Key::kTab, 0, false, false, true},
      {"PgDn", Key::kPageDown, 0, false, false, false},
      {"A-F4", Key::kF4, 0, true, false, false},
      {"C-F4", Key::kF4, 0, false, true, false},
      {"A-x", Key::kChar, U'x', true, false, false},
      {"C-S-Home", Key::kHome, 0, false, true, true},
      {"A--", Key::kChar, U'-', true, false, false},
      {"A-Space", Key::kChar, U' ', true, false, false},
      {"Space", Key::kChar, U' ', false, false, false},
      {"-", Key::kChar, U'-', false, false, false},
      {"\u00E9", Key::kChar, U'\u00E9', false, false, false},
      {"\u20AC", Key::kChar, U'\u20AC', false, false, false},
  };
  for (const auto& c : cases) {
    const auto key = ParseKey(c.name);
    // A fatal check, since the lines below dereference the optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->key, c.key) << c.name;
    EXPECT_EQ(key->ch, c.ch) << c.name;
    EXPECT_EQ(key->alt, c.alt) << c.name;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.name;
    EXPECT_EQ(key->shift, c.shift) << c.name;
  }
  // Refused are an empty name, an unknown word, a prefix with no key after it, two plain
  // characters and an unknown prefix.
  for (const char* bad : {"", "Bogus", "A-", "ab", "X-y"})
    EXPECT_FALSE(ParseKey(bad)) << bad;
}

// The demo window run as a program: CMD(1) (Exit) returns 7 from the program.
int DemoProgram(forms::Backend& backend) {
  forms::Desktop desktop(backend);
  demo::Log log;
  struct Exit {};
  desktop.Define(demo::DemoForm("Demo", log, [](int index) {
    // The exception leaves the click procedure and passes through Run(), which is how a button
    // press ends the program from inside the event loop.
    if (index == 1) throw Exit{};
  }));
  forms::Window& w = desktop.Form("Demo");
  w.GetListBox("LIST").AddItem("first");
  w.GetListBox("LIST").AddItem("second");
  desktop.Show(w);
  try {
    desktop.Run();
  } catch (const Exit&) {
    // The status tells the endings apart: 7 for the Exit button, 8 for the end of the input, 0
    // when Run() returns by itself.
    return 7;
  } catch (const forms::SessionEnded&) {
    return 8;
  }
  return 0;
}

TEST(Driver, StepsReturnOnceTheProgramWaitsAgain) {
  Driver p(DemoProgram);
  EXPECT_FALSE(p.Finished());
  // The constructor has already waited for the program's first request for input, so one screen is
  // drawn. Each of the two keys below adds one, giving 3.
  EXPECT_EQ(p.Presents(), 1);
  EXPECT_EQ(p.Row(5, 8, 6), "first ");
  p.Key("Down").Key("Down");
  EXPECT_EQ(p.At(6, 8).back, forms::Color::kYellow) << "second line selected";
  EXPECT_EQ(p.Presents(), 3);
  p.Type("F\u20AC");  // F finds the first line; the euro sign has no byte: a beep
  EXPECT_EQ(p.Beeps(), 1);
  EXPECT_EQ(p.At(5, 8).back, forms::Color::kYellow) << "first line selected";
  // CMD(1) starts at column 20; its border and three blanks put the E at column 24.
  EXPECT_EQ(p.Find("Exit"), (std::pair{14, 24}));
  // The shade character takes three bytes in UTF-8, hence the length of 3.
  EXPECT_EQ(p.Text().substr(0, 3), "\u2591");
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 7);
  p.Key("Enter");  // after the end: nothing happens
}

TEST(Driver, EndInputEndsTheSession) {
  Driver p(DemoProgram);
  p.EndInput();
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 8);
}

TEST(Driver, ExceptionOutOfTheProgramIsThrownAgainByExitStatus) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  Driver p([](forms::Backend&) -> int { throw std::runtime_error("boom"); });
  ASSERT_TRUE(p.Finished());
  EXPECT_THROW(p.ExitStatus(), std::runtime_error);
}

TEST(Driver, UnknownKeyNameIsRefused) {
  Driver p(DemoProgram);
  EXPECT_THROW(p.Key("Bogus"), std::invalid_argument);
}

TEST(Driver, DoubleClickAndWheel) {
  int status = -1;
  {
    Driver p([&](forms::Backend& backend) {
      forms::Desktop desktop(backend);
      demo::Log log;
      desktop.Define(demo::DemoForm("Demo", log));
      forms::Window& w = desktop.Form("Demo");
      for (int i = 0; i < 20; ++i)
        w.GetListBox("LIST").AddItem("line " + std::to_string(i));
      desktop.Show(w);
      try {
        desktop.Run();
      } catch (const forms::SessionEnded&) {
      }
      // Loading already wrote a log line, so back() has an element. A status of -2 means the last
      // event was not the double click.
      status = log.back() == "LIST dblclick" ? w.GetListBox("LIST").ListIndex() : -2;
      return 0;
    });
    p.Wheel(6, 10, true).Click(6, 10).Click(6, 10);
    EXPECT_EQ(p.Row(5, 8, 7), "line 3 ");
    p.DoubleClick(7, 10);
  }
  // Read only after the block, because the program sets status once the driver's destruction has
  // ended its input.
  EXPECT_EQ(status, 5);
}

}  // namespace

namespace {

// A gate that a program waits at until the test opens it. Shared, so that a program the driver
// leaves running still has it.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;

  void Open() {
    const std::lock_guard lock(mutex);
    open = true;
    opened.notify_all();
  }
  void Pass() {
    std::unique_lock lock(mutex);
    // The wait releases the mutex so that Open() can take it. Testing the flag also lets a program
    // through that arrives after the gate was opened, when no notification will come.
    opened.wait(lock, [this] { return open; });
  }
};

TEST(Driver, AStepFailsWithAClearMessageWhenTheProgramDoesNotComeBackForInput) {
  const auto gate = std::make_shared<Gate>();
  // Takes one event, then works on until the gate opens, and ends without asking again.
  Driver p(
      [gate](forms::Backend& backend) {
        // This first wait lets the constructor return; the Enter below then releases the program
        // into the gate, where the step times out.
        backend.WaitEvent();
        gate->Pass();
        return 3;
      },
      std::chrono::milliseconds(100));
  try {
    p.Key("Enter");
    ADD_FAILURE() << "the step returned";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "the program did not come back to wait for input within 100 ms of Key(\"Enter\")");
  }
  EXPECT_FALSE(p.Finished());
  // The gate must open before the status is asked for, as the program cannot return 3 while it is
  // held there.
  gate->Open();
  p.EndInput();
  EXPECT_EQ(p.ExitStatus(), 3);
}

TEST(Driver, AProgramThatNeverAsksForInputFailsItsStart) {
  const auto gate = std::make_shared<Gate>();
  const auto works_on = [gate](forms::Backend&) {
    gate->Pass();
    return 0;
  };
  // A constructor that throws leaves no Driver to act on, so the gate is the test's only hold on
  // the program.
  EXPECT_THROW(Driver(works_on, std::chrono::milliseconds(100)), std::runtime_error);
  gate->Open();  // the program left running ends on its own
}

}  // namespace
