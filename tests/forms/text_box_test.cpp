// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo.h"
#include "forms/controls.h"
#include "forms/desktop.h"

namespace {

class TextBoxTest : public demo::DemoTest {
 protected:
  // The window is up and takes the input before each case sets the text, which puts the caret
  // at its start with nothing selected.
  TextBoxTest() {
    window->SetFocus(Box());
    Play();
  }
  forms::TextBox& Box() { return window->GetTextBox("NAME"); }
  void Keys(const std::vector<const char*>& keys) {
    for (const char* key : keys)
      backend.PushKey(key);
    Play();
  }
};

// Each case starts from "abcd" with the caret before "a".
TEST_F(TextBoxTest, EditingKeys) {
  const struct {
    std::vector<const char*> keys;
    const char* text;
    int caret;
  } cases[] = {
      {{"x"}, "xabcd", 1},
      {{"End", "x"}, "abcdx", 5},
      {{"Right", "Right", "Backspace"}, "acd", 1},
      {{"Backspace"}, "abcd", 0},
      {{"Delete"}, "bcd", 0},
      {{"End", "Delete"}, "abcd", 4},
      {{"End", "Left", "Left", "Space"}, "ab cd", 3},
      {{"End", "Home", "Right", "Delete", "Z"}, "aZcd", 2},
      {{"Right", "Right", "Right", "Right", "Right"}, "abcd", 4},
      {{"Left"}, "abcd", 0},
      {{"é", "ß"},
       "\x82\xE1"
       "abcd",
       2},
  };
  for (const auto& c : cases) {
    Box().SetText("abcd");
    Keys(c.keys);
    EXPECT_EQ(Box().Text(), c.text) << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_EQ(Box().CaretPosition(), c.caret) << c.keys.size() << " keys, first " << c.keys[0];
  }
}

TEST_F(TextBoxTest, CaretIsShownWhereItStands) {
  Box().SetText("abcd");
  Keys({"Right", "Right"});
  const auto caret = backend.LastScreen().caret;
  EXPECT_TRUE(caret.visible);
  EXPECT_EQ(caret.row, 4);
  EXPECT_EQ(caret.col, 41);
}

TEST_F(TextBoxTest, EnteredByTabTheWholeTextIsSelectedAndTypingReplacesIt) {
  Box().SetText("old text");
  window->SetFocus(window->GetListBox("LIST"));
  Keys({"Tab"});
  EXPECT_TRUE(Box().AllSelected());
  EXPECT_EQ(backend.LastScreen().At(4, 39).back, forms::Color::kWhite) << "shown selected";
  Keys({"n", "e", "w"});
  EXPECT_EQ(Box().Text(), "new");

  Box().SetText("old text");
  window->SetFocus(window->GetListBox("LIST"));
  Keys({"Tab", "Backspace"});
  EXPECT_EQ(Box().Text(), "");

  Box().SetText("old text");
  window->SetFocus(window->GetListBox("LIST"));
  Keys({"Tab", "Left", "x"});  // an arrow ends the selection
  EXPECT_EQ(Box().Text(), "xold text");
}

// Any way but a click: the program's SetFocus, the window shown. A box over the window (a
// message box, the keys' help) leaves the caret and the selection as they were when it closes.
TEST_F(TextBoxTest, FocusByAnyWayButAClickSelectsTheWholeText) {
  Box().SetText("old");
  window->SetFocus(window->GetListBox("LIST"));
  window->SetFocus(Box());
  EXPECT_TRUE(Box().AllSelected());

  Keys({"Home", "Right"});
  ASSERT_FALSE(Box().AllSelected());
  backend.PushKey("Enter");
  forms::MessageBox(desktop, "Over the box", forms::MessageButtons::kOk);
  Keys({"F1", "Esc", "n"});
  EXPECT_EQ(Box().Text(), "onld");
  EXPECT_EQ(Box().CaretPosition(), 2);

  Keys({"F1", "Esc"});
  EXPECT_FALSE(Box().AllSelected());
  window->SetFocus(Box());
  Keys({"F1", "Esc", "m"});
  EXPECT_EQ(Box().Text(), "m") << "a selection stays through the help too";

  Keys({"End"});
  desktop.Hide(*window);
  window->SetFocus(Box());
  desktop.Show(*window);
  Keys({"x"});
  EXPECT_EQ(Box().Text(), "x");
}

TEST_F(TextBoxTest, LongTextScrollsSideways) {
  // The box is 10 cells wide at row 4, column 39.
  Box().SetText("0123456789ABCDEFGHIJ");
  Keys({"End"});
  EXPECT_EQ(Cells(4, 39, 10), "BCDEFGHIJ ");
  EXPECT_EQ(backend.LastScreen().caret.col, 48);
  Keys({"Home"});
  EXPECT_EQ(Cells(4, 39, 10), "0123456789");
  EXPECT_EQ(backend.LastScreen().caret.col, 39);
  Keys({"End", "Backspace", "Backspace", "Backspace"});
  EXPECT_EQ(Box().Text(), "0123456789ABCDEFG");
  EXPECT_EQ(Cells(4, 39, 10), "89ABCDEFG ");
}

TEST_F(TextBoxTest, NoLengthLimit) {
  const std::string pasted(500, 'p');
  for (const char c : pasted)
    backend.PushKey(std::string(1, c));
  Play();
  EXPECT_EQ(Box().Text(), pasted);
  EXPECT_EQ(Cells(4, 39, 10), "ppppppppp ");
}

TEST_F(TextBoxTest, ClickPutsTheCaret) {
  Box().SetText("abcdef");
  window->SetFocus(window->GetListBox("LIST"));
  backend.PushClick(4, 42);
  Keys({"X"});
  EXPECT_EQ(Box().Text(), "abcXdef");
  backend.PushClick(4, 47);  // beyond the end of the text
  Keys({"Y"});
  EXPECT_EQ(Box().Text(), "abcXdefY");
}

TEST_F(TextBoxTest, CharacterWithoutACodePageByteIsRefusedWithABeep) {
  Box().SetText("ab");
  Keys({"\u20AC", "\u4E2D"});
  EXPECT_EQ(Box().Text(), "ab");
  EXPECT_EQ(backend.Beeps(), 2);
}

TEST_F(TextBoxTest, ControlCharactersAndUnknownKeysAreIgnored) {
  Box().SetText("ab");
  forms::InputEvent control;
  control.key = forms::KeyEvent{forms::Key::kChar, U'\x07'};
  backend.Push(control);
  Keys({"F7", "Insert", "C-q", "Up"});
  EXPECT_EQ(Box().Text(), "ab");
  EXPECT_EQ(backend.Beeps(), 0);
}

}  // namespace

namespace {

forms::InputEvent PasteOf(std::u32string text) {
  forms::InputEvent event;
  event.type = forms::InputEvent::Type::kPaste;
  event.text = std::move(text);
  return event;
}

// Each case starts from "abcd" with the caret after "ab"; a Tab in a paste is one blank, so is
// a line break between two lines (CR LF counting once), and the breaks at the end are nothing.
TEST_F(TextBoxTest, PasteIsTypedTextWithTabsAndLineBreaksAsBlanks) {
  const struct {
    std::u32string pasted;
    const char* text;
    int caret;
    int beeps;
  } cases[] = {
      {U"xy", "abxycd", 4, 0},
      {U"x\ty", "abx ycd", 5, 0},
      {U"one\r\ntwo\nthree\r", "abone two threecd", 15, 0},
      {U"first\nsecond\r\n\n", "abfirst secondcd", 14, 0},
      {U"a\n\nb", "aba  bcd", 6, 0},
      {U"\r\n", "abcd", 2, 0},
      {U"\x01\x1b\x7f\u0085z", "abzcd", 3, 0},
      {U"\u00e9\u4e00\u00df",
       "ab\x82\xE1"
       "cd",
       4, 1},
      {U"\u4e00\u4e01", "abcd", 2, 1},
  };
  for (const auto& c : cases) {
    Box().SetText("abcd");
    Keys({"Right", "Right"});
    const int beeps = backend.Beeps();
    backend.Push(PasteOf(c.pasted));
    Play();
    EXPECT_EQ(Box().Text(), c.text) << c.text;
    EXPECT_EQ(Box().CaretPosition(), c.caret) << c.text;
    EXPECT_EQ(backend.Beeps() - beeps, c.beeps) << c.text;
  }
  EXPECT_EQ(window->Focused(), &Box());
}

TEST_F(TextBoxTest, PasteReplacesTheTextSelectedByTab) {
  Box().SetText("old");
  window->SetFocus(window->GetListBox("LIST"));
  Keys({"Tab"});
  ASSERT_TRUE(Box().AllSelected());
  backend.Push(PasteOf(U"new\t1"));
  Play();
  EXPECT_EQ(Box().Text(), "new 1");
  EXPECT_FALSE(Box().AllSelected());
}

// A paste while a button or the list has the focus does nothing at all: no press, no letter
// taken as an access key, no line chosen.
TEST_F(TextBoxTest, PasteAnywhereElseIsIgnored) {
  Box().SetText("abcd");
  log.clear();  // the window's load
  forms::ListBox& list = window->GetListBox("LIST");
  window->SetFocus(list);
  const int line = list.ListIndex();
  backend.Push(PasteOf(U"x\r\n\tm"));
  Play();
  EXPECT_EQ(list.ListIndex(), line);
  EXPECT_EQ(window->Focused(), &list);
  window->SetFocus(window->GetButton("CMD", 0));
  backend.Push(PasteOf(U"\r a\tx"));
  Play();
  EXPECT_EQ(log, demo::Log{});
  EXPECT_EQ(window->Focused(), &window->GetButton("CMD", 0));
  EXPECT_EQ(Box().Text(), "abcd");
}

}  // namespace
