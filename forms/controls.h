// The controls of a window. Each draws itself into the cell screen and handles the keys and
// clicks it takes, returning whether it took them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "forms/layout.h"

namespace forms {

class Control {
 public:
  virtual ~Control() = default;
  const std::string& Name() const;
  int Index() const;

 protected:
  Control() = default;
};

class Label : public Control {
 public:
  const std::string& Caption() const;
  void SetCaption(std::string caption);
  void SetForeColor(Color color);
  Color ForeColor() const;
};

class Frame : public Control {
 public:
  const std::string& Caption() const;
};

class CommandButton : public Control {
 public:
  // The caption as designed, "&Edit"; the "&" is not shown.
  const std::string& Caption() const;
};

class ListBox : public Control {
 public:
  // -1 when no line is selected.
  int ListIndex() const;
  void SetListIndex(int index);
  int ListCount() const;
  // The selected line's text; empty when nothing is selected.
  std::string Text() const;
  std::string Item(int index) const;
  void AddItem(std::string item);
  void RemoveFirst();
};

class TextBox : public Control {
 public:
  const std::string& Text() const;  // code-page bytes
  void SetText(std::string text);
};

class OptionButton : public Control {
 public:
  bool Value() const;  // selected
  // Selects this button and clears the other buttons of its frame.
  void Select();
};

}  // namespace forms
