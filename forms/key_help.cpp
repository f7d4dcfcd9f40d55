// SPDX-License-Identifier: MIT
#include "forms/key_help.h"

#include <algorithm>
#include <string_view>

#include "codepage/ascii.h"
#include "forms/desktop.h"
#include "forms/message_box.h"

namespace forms {
namespace {

// The keys stand in a column of this width, what they do after it.
constexpr std::size_t kKeyColumn = 20;
// Access letters are listed a few to a line, up to this width.
constexpr std::size_t kLineWidth = 60;

std::string Entry(std::string_view keys, std::string_view what) {
  std::string line(keys);
  line.resize(std::max(line.size() + 1, kKeyColumn), ' ');
  return line.append(what);
}

bool Holds(const Window::Impl& window, ControlKind kind) {
  return std::any_of(window.Controls().begin(), window.Controls().end(),
                     [kind](const auto& c) { return c->Kind() == kind && c->CanFocus(); });
}

// "Alt+E Edit  Alt+A Alpha ...", in the order of the layout, a few to a line.
std::vector<std::string> AccessLetterLines(const Window::Impl& window) {
  std::vector<std::string> lines;
  std::string line;
  for (const auto& control : window.Controls()) {
    if (control->AccessLetter() == 0) continue;
    std::string item = std::string("Alt+") + codepage::AsciiUpper(control->AccessLetter()) + " " +
                       std::string(codepage::WithoutTrailingBlanks(control->AccessCaptionText()));
    if (!line.empty() && line.size() + 2 + item.size() > kLineWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += "  " + item;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Two buttons of one array that the focus can reach: the arrows move between them.
bool HoldsAButtonRow(const Window::Impl& window) {
  const auto& controls = window.Controls();
  for (auto a = controls.begin(); a != controls.end(); ++a) {
    if ((*a)->Kind() != ControlKind::kCommandButton || !(*a)->IsTabStop()) continue;
    const bool partner = std::any_of(std::next(a), controls.end(), [&](const auto& b) {
      return b->Kind() == ControlKind::kCommandButton && b->IsTabStop() &&
             b->Name() == (*a)->Name();
    });
    if (partner) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> KeyHelpLines(const Window::Impl& window) {
  std::vector<std::string> lines;
  if (window.TabStops().size() > 1) {
    lines.push_back(Entry("Tab, Shift+Tab", "the next, the previous control"));
  }
  const std::vector<std::string> letters = AccessLetterLines(window);
  if (!letters.empty()) {
    lines.push_back(Entry("Alt+letter", "the control of that letter:"));
    lines.insert(lines.end(), letters.begin(), letters.end());
    lines.push_back(Entry("Letter alone", "the same, while a button has the focus"));
  }
  if (Holds(window, ControlKind::kCommandButton)) {
    lines.push_back(Entry("Enter, Space", "press the button that has the focus"));
  }
  if (HoldsAButtonRow(window)) {
    lines.push_back(Entry("Arrows on a button", "the next, the previous button"));
  }
  if (window.Cancel() != nullptr) {
    lines.push_back(Entry("Esc", "press " + std::string(codepage::WithoutTrailingBlanks(
                                                window.Cancel()->AccessCaptionText()))));
  }
  if (Holds(window, ControlKind::kListBox)) {
    lines.push_back(Entry("Arrows, PgUp, PgDn", "move in a list; Home, End: its ends"));
    lines.push_back(Entry("Typing in a list", "finds a line; after a pause, anew"));
  }
  if (Holds(window, ControlKind::kTextBox)) {
    lines.push_back(Entry("Left, Right", "move in a text; Home, End: its ends"));
    lines.push_back(Entry("Backspace, Delete", "erase; typing replaces a selected text"));
  }
  if (Holds(window, ControlKind::kOptionButton)) {
    lines.push_back(Entry("Arrows", "choose the other option of a pair"));
  }
  lines.push_back(Entry("Alt+Space", "the window menu"));
  if (window.closable) lines.push_back(Entry("Alt+F4", "close the window"));
  lines.push_back(Entry("F1", "this help"));
  return lines;
}

// The lines are padded to one length: the box centres each line, so that they stand as one
// left-aligned block.
void ShowKeyHelp(Desktop& desktop, const Window::Impl& window) {
  std::vector<std::string> lines = KeyHelpLines(window);
  std::size_t longest = 0;
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  std::string text;
  for (std::string& line : lines) {
    line.resize(longest, ' ');
    if (!text.empty()) text += '\r';
    text += line;
  }
  // F1 in the help itself brings up no second one.
  ShowMessageBox(desktop, text, MessageButtons::kOk, "Keys", [] {});
}

void Window::Impl::ShowHelp() {
  if (on_help_) {
    on_help_();
  } else {
    ShowKeyHelp(desktop, *this);
  }
}

}  // namespace forms
