// SPDX-License-Identifier: MIT
// The controls of a window. Each draws itself into the cell screen and handles the keys and
// clicks it takes, returning whether it took them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/input.h"
#include "forms/layout.h"
#include "forms/list_lines.h"

namespace forms {

class Control;
class OptionButton;
class Screen;

// What a control may ask of the window that holds it: the event being handled, the bell, its
// own events and, for an option button, its partners. Nothing of the desktop beyond that.
class ControlContext {
 public:
  // When the event being handled arrived, on the backend's monotonic clock.
  virtual std::chrono::milliseconds EventTime() const = 0;
  // The input event being handled, counted from the start: keys, clicks and pastes, each one
  // more than the one before, whichever window or control took it.
  virtual std::uint64_t EventNumber() const = 0;
  virtual void Beep() = 0;
  // Runs the procedure bound to the control's event, if any, with the control's index.
  virtual void Raise(const Control& control, Event event) = 0;
  // The option buttons of the frame that holds the option, in drawing order.
  virtual std::vector<OptionButton*> Partners(const Control& option) const = 0;
  // Gives the focus to another control of the window, as the arrows of an option pair do.
  virtual void FocusOn(Control& control) = 0;

 protected:
  ControlContext() = default;
  ~ControlContext() = default;
  ControlContext(const ControlContext&) = default;
  ControlContext& operator=(const ControlContext&) = default;
};

// How a control came to have the focus. kProgram: the program put it there, or its window
// became the one that takes the input (shown, or uncovered by a closing program window; a
// toolkit box closing over it changes nothing). A text box that gets the focus any way but by
// a click selects its whole text.
enum class FocusReason { kProgram, kTab, kMouse, kAccessLetter };

// A mouse press or wheel turn at a cell of the control, counted from its top-left corner. The
// release after a press goes to the control that took the press, wherever the pointer is: its
// cell may lie outside the control.
struct ControlMouse {
  MouseAction action = MouseAction::kPress;
  int row = 0;
  int col = 0;
  bool double_click = false;
};

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }

  // What the window needs of every control.
  ControlKind Kind() const { return kind_; }
  int TabIndex() const { return tab_index_; }
  const std::string& ContainerName() const { return container_; }
  // The control's cells within its window's client area, frames resolved.
  Rect Bounds() const { return bounds_; }
  void SetBounds(Rect bounds) { bounds_ = bounds; }

  virtual bool CanFocus() const { return false; }
  // Whether Tab stops here (an option button stops only when it is its pair's selected one).
  virtual bool IsTabStop() const { return CanFocus() && tab_index_ >= 0; }
  // Whether the control takes the focus only by Tab and Shift+Tab (and as the first tab stop):
  // its access letter and a click then act on it and leave the focus where it was.
  virtual bool FocusByTabOnly() const { return false; }
  // Whether plain typed letters are the control's own (so they are no access letters).
  virtual bool TakesLetters() const { return false; }
  // The lower-case access letter marked by "&" in the caption; 0 when there is none.
  virtual char AccessLetter() const { return 0; }
  // The caption that carries the access letter, as shown (without the "&").
  virtual std::string_view AccessCaptionText() const { return {}; }
  // What the access letter does: a button is pressed, an option selected.
  virtual void Activate() {}

  // Draws the control with its top-left cell at (top, left) of the screen.
  virtual void Draw(Screen& screen, int top, int left, bool focused) const = 0;
  virtual bool OnKey(const KeyEvent& key);
  virtual void OnMouse(const ControlMouse& mouse);
  virtual void OnFocus(FocusReason reason);
  // Text pasted into the terminal while the control has the focus; whether it took it.
  virtual bool OnPaste(std::u32string_view /*text*/) { return false; }
  // Which part of the control a cell belongs to; two presses on the same part make a double
  // click. The whole control is one part unless it says otherwise.
  virtual int PartAt(int /*row*/, int /*col*/) const { return 0; }
  // Where the caret stands, from the control's top-left cell, while it has the focus.
  virtual std::optional<std::pair<int, int>> CaretAt() const { return std::nullopt; }
  // Where the terminal's cursor stands, shown or not, while the control has the focus, so that
  // screen readers and braille displays follow the focus: the caret where there is one.
  virtual std::optional<std::pair<int, int>> FocusCell() const { return CaretAt(); }

 protected:
  Control(ControlContext& context, const ControlLayout& layout, Color window_fore);

  ControlContext& Context() const { return *context_; }
  // Runs the procedure bound to this control's event, if any.
  void Raise(Event event) { context_->Raise(*this, event); }
  void Beep() const { context_->Beep(); }
  std::chrono::milliseconds EventTime() const { return context_->EventTime(); }
  std::uint64_t EventNumber() const { return context_->EventNumber(); }
  Color Back() const { return back_; }
  Color Fore() const { return fore_; }

 private:
  ControlContext* context_;
  std::string name_;
  int index_;
  ControlKind kind_;
  std::string container_;
  int tab_index_;
  Rect bounds_;
  Color back_;
  Color fore_;
};

// A caption as the layout writes it, "E&xit": the text shown, "Exit", and where its access letter
// stands.
struct AccessCaption {
  std::string text;
  int letter_at = -1;  // -1: no access letter
  static AccessCaption Parse(std::string_view written);
  char Letter() const;  // lower case; 0 when there is none
};

class Label : public Control {
 public:
  Label(ControlContext& context, const ControlLayout& layout, Color window_fore);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  void SetForeColor(Color color) { text_color_ = color; }
  Color ForeColor() const { return text_color_; }

  void Draw(Screen& screen, int top, int left, bool focused) const override;

 private:
  std::string caption_;
  Color text_color_;
  Align align_;
};

class Frame : public Control {
 public:
  Frame(ControlContext& context, const ControlLayout& layout, Color window_fore);
  const std::string& Caption() const { return caption_; }

  void Draw(Screen& screen, int top, int left, bool focused) const override;

 private:
  std::string caption_;
};

class CommandButton : public Control {
 public:
  CommandButton(ControlContext& context, const ControlLayout& layout, Color window_fore);
  // The caption as the layout writes it, "&Edit"; the "&" is not shown.
  const std::string& Caption() const { return caption_; }
  // Presses the button: its Click procedure runs. A click presses it when the mouse button is
  // released over it; it shows pressed while the mouse button is held on it.
  void Press() { Raise(Event::kClick); }

  bool CanFocus() const override { return true; }
  // So that the keyboard stays where the operator works (a list, a box) after a command.
  bool FocusByTabOnly() const override { return true; }
  char AccessLetter() const override { return shown_.Letter(); }
  std::string_view AccessCaptionText() const override { return shown_.text; }
  void Activate() override { Press(); }
  void Draw(Screen& screen, int top, int left, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  void OnMouse(const ControlMouse& mouse) override;
  // The access letter, or the caption's first letter when it has none.
  std::optional<std::pair<int, int>> FocusCell() const override;

 private:
  // Where the caption starts, from the button's top-left cell, and how much of it fits.
  struct CaptionPlace {
    int row = 0;
    int col = 0;
    std::string_view shown;
  };
  CaptionPlace PlaceCaption() const;

  std::string caption_;
  AccessCaption shown_;
  bool held_ = false;  // a mouse press on the button waits for its release; drawn pushed in
};

// One line of a popup menu: its caption with its access letter, lit while it has the focus.
// Enter, its letter or a press chooses it (its Click runs); the arrows move between the
// entries as the popup's tab stops. A disabled entry is grey, takes no key and is no tab stop.
class MenuEntry : public Control {
 public:
  MenuEntry(ControlContext& context, const ControlLayout& layout, Color window_fore);

  bool CanFocus() const override { return true; }
  bool IsTabStop() const override { return enabled_ && Control::IsTabStop(); }
  // A choice closes the popup: the focus has nowhere to stay.
  bool FocusByTabOnly() const override { return true; }
  char AccessLetter() const override { return enabled_ ? shown_.Letter() : 0; }
  std::string_view AccessCaptionText() const override { return shown_.text; }
  void Activate() override { Raise(Event::kClick); }
  void Draw(Screen& screen, int top, int left, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  void OnMouse(const ControlMouse& mouse) override;
  // The first character of the caption, where a screen reader reads the lit entry.
  std::optional<std::pair<int, int>> FocusCell() const override { return std::pair{0, 1}; }

 private:
  AccessCaption shown_;
  bool enabled_;
};

class ListBox : public Control {
 public:
  ListBox(ControlContext& context, const ControlLayout& layout, Color window_fore);
  // -1 when no line is selected.
  int ListIndex() const { return selected_; }
  // -1 clears the selection; any other index outside the list throws std::out_of_range.
  void SetListIndex(int index);
  int ListCount() const { return static_cast<int>(items_.size()); }
  // The selected line's text; empty when nothing is selected.
  std::string Text() const;
  // Throws std::out_of_range outside the list.
  std::string Item(int index) const;
  void AddItem(std::string_view item);
  // A line written in place, for filling a long list without copying each line: `write(at)`
  // may write up to `room` characters from `at` and returns the end of the line.
  template <typename Write>
  void AddItemWritten(std::size_t room, Write&& write) {
    items_.push_back_written(room, std::forward<Write>(write));
  }
  // Room for `lines` more lines of `characters` in all, for a list about to be filled.
  void ReserveItems(std::size_t lines, std::size_t characters);
  // Throws std::out_of_range on an empty list. A selection below the first line moves up with
  // its line; a selected first line leaves nothing selected.
  void RemoveFirst();

  // The first line shown, and how many lines the box shows at once. Setting the first line
  // clamps it so that the box stays as full as the list allows; the selection stays.
  int TopIndex() const { return top_; }
  void SetTopIndex(int top);
  int VisibleRows() const;

  // Find as you type: printable characters typed within kSearchPause of each other make one
  // search text, and the selection moves to the first line at or after the selected one
  // (wrapping) that the rule accepts. The rule is given the line and the search text, both in
  // code-page bytes; the toolkit's own accepts a line whose text after its leading blanks
  // starts with the search text, without regard to case.
  using MatchRule = std::function<bool(std::string_view line, std::string_view typed)>;
  static constexpr std::chrono::milliseconds kSearchPause{1000};
  void SetMatchRule(MatchRule rule) { match_ = std::move(rule); }

  bool CanFocus() const override { return true; }
  bool TakesLetters() const override { return true; }
  // The line under the cell; -1 for the border and the scroll bar.
  int PartAt(int row, int col) const override;
  void Draw(Screen& screen, int top, int left, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  void OnMouse(const ControlMouse& mouse) override;
  // The first character of the selected line; the first line's when none is in view.
  std::optional<std::pair<int, int>> FocusCell() const override;

 private:
  // Where the parts of the box stand, from its top-left cell: one geometry for drawing it and
  // for telling what a click hits.
  struct Geometry {
    int border = 0;  // 1 when the box is boxed
    Rect lines;      // the lines in view, each the whole width inside the border
    bool scroll_bar = false;
    int bar_col = -1;  // the scroll bar's column, on the right border
    int up_row = -1;   // its arrows
    int down_row = -1;
    Rect track;  // between the arrows; empty when there is no room
    int thumb_row = -1;
  };
  Geometry Measure() const;
  int MaxTop() const;
  void ScrollTo(int top);
  void Select(int index);  // clamped into the list, then brought into view
  bool OnNavigationKey(const KeyEvent& key);
  bool OnSearchKey(const KeyEvent& key);
  void FindTyped(int from);
  void DrawScrollBar(Screen& screen, const Geometry& g, int top, int left) const;

  ListLines items_;
  int selected_ = -1;
  int top_ = 0;
  MatchRule match_;
  std::string typed_;   // the search text so far, in code-page bytes
  int typed_from_ = 0;  // the line the search text's search started from
  std::chrono::milliseconds typed_at_{0};
  std::uint64_t typed_event_ = 0;  // the input event that last added to the search text
};

class TextBox : public Control {
 public:
  TextBox(ControlContext& context, const ControlLayout& layout, Color window_fore);
  const std::string& Text() const { return text_; }  // code-page bytes
  // Replaces the text; the caret goes to its start and nothing is selected.
  void SetText(std::string text);
  // Adds text at the end, the caret and the selection left where they are: a program that
  // completes what the operator typed does not move the place where the next key lands.
  void Append(std::string_view text);
  // Inserts pasted text at the caret as if typed: a Tab and a line break between two lines
  // become one blank each, line breaks at the end and other control characters nothing, and
  // characters the code page cannot hold are left out with one beep for the whole paste.
  void Paste(std::u32string_view text);
  bool OnPaste(std::u32string_view text) override {
    Paste(text);
    return true;
  }

  // Caret position in the text, and whether the whole text is selected.
  int CaretPosition() const { return caret_; }
  bool AllSelected() const { return all_selected_; }

  bool CanFocus() const override { return true; }
  bool TakesLetters() const override { return true; }
  void Draw(Screen& screen, int top, int left, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  void OnMouse(const ControlMouse& mouse) override;
  void OnFocus(FocusReason reason) override;
  std::optional<std::pair<int, int>> CaretAt() const override;

 private:
  void Type(std::uint8_t byte);
  void MoveCaret(int position);
  void ReplaceSelection();  // typing or deleting over the selected whole text
  void KeepCaretVisible();
  int Length() const { return static_cast<int>(text_.size()); }

  std::string text_;
  int caret_ = 0;
  int scroll_ = 0;
  bool all_selected_ = false;
};

class OptionButton : public Control {
 public:
  OptionButton(ControlContext& context, const ControlLayout& layout, Color window_fore);
  bool Value() const { return value_; }  // selected
  // Selects this button and clears the other buttons of its frame.
  void Select();

  bool CanFocus() const override { return true; }
  bool IsTabStop() const override;
  char AccessLetter() const override { return shown_.Letter(); }
  std::string_view AccessCaptionText() const override { return shown_.text; }
  void Activate() override { Choose(); }
  void Draw(Screen& screen, int top, int left, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  void OnMouse(const ControlMouse& mouse) override;
  std::optional<std::pair<int, int>> CaretAt() const override { return std::pair{0, 1}; }

 private:
  // Selects this button as the operator does: it takes the focus and its Click runs.
  void Choose();

  AccessCaption shown_;
  bool value_;
};

}  // namespace forms
