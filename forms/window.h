// SPDX-License-Identifier: MIT
// A window of the desktop: title, border with window menu, minimize and maximize buttons,
// state, colours, and the controls built from its layout.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "forms/controls.h"
#include "forms/layout.h"

namespace forms {

class Desktop;

class Window {
 public:
  // A transient window is the toolkit's own (a message box): not counted as loaded.
  Window(Desktop& desktop, const FormDefinition& definition, bool transient = false);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const;
  const std::string& Title() const;
  // Setting the title while long work runs draws it, throttled, so progress is visible.
  void SetTitle(std::string title);

  WindowState State() const;
  void SetState(WindowState state);
  bool Visible() const;

  // Controls by their name in the layout and array index (-1 for a single control). Asking for a
  // control the layout does not have is a programming error and throws std::logic_error.
  Label& GetLabel(std::string_view name, int index = -1);
  CommandButton& GetButton(std::string_view name, int index = -1);
  ListBox& GetListBox(std::string_view name, int index = -1);
  TextBox& GetTextBox(std::string_view name, int index = -1);
  OptionButton& GetOption(std::string_view name, int index = -1);
  // The same by the constant that names the control.
  Label& GetLabel(ControlName c) { return GetLabel(c.name, c.index); }
  CommandButton& GetButton(ControlName c) { return GetButton(c.name, c.index); }
  ListBox& GetListBox(ControlName c) { return GetListBox(c.name, c.index); }
  TextBox& GetTextBox(ControlName c) { return GetTextBox(c.name, c.index); }
  OptionButton& GetOption(ControlName c) { return GetOption(c.name, c.index); }

  void SetFocus(Control& control);
  Control* Focused() const;

  class Impl;

 private:
  // The desktop works on the inside (forms/window_impl.h).
  friend class Desktop;
  friend class WindowPin;
  Impl& GetImpl() { return *impl_; }

  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
