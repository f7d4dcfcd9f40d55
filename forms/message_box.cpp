// SPDX-License-Identifier: MIT
// The message box: an ordinary modal window of centred labels and one or two buttons.
#include "forms/message_box.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/layout.h"

namespace forms {
namespace {

// The box's buttons, the array of OK, or of Yes and No.
constexpr std::string_view kButton = "Button";
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
// What the screen holds beside the box's border, its blank rows and its row of buttons.
constexpr int kMaxLines = Screen::kRows - 7;
// The longest line a box can show: the screen's width inside the box's border.
constexpr int kMaxLineWidth = Screen::kCols - 2;

// A line longer than the box can be is split at its last blank that leaves the first part
// short enough (the blank itself goes), or cut where no blank does.
void AddWrapped(std::vector<std::string>& lines, std::string_view line) {
  while (static_cast<int>(line.size()) > kMaxLineWidth) {
    const std::size_t blank = line.rfind(' ', static_cast<std::size_t>(kMaxLineWidth));
    const std::size_t cut = blank == std::string_view::npos || blank == 0
                                ? static_cast<std::size_t>(kMaxLineWidth)
                                : blank;
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
  }
  lines.emplace_back(line);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      AddWrapped(lines, line);
      line.clear();
    } else if (c != '\n') {
      line.push_back(c);
    }
  }
  AddWrapped(lines, line);
  if (lines.size() > static_cast<std::size_t>(kMaxLines)) {
    lines.resize(static_cast<std::size_t>(kMaxLines));
  }
  return lines;
}

}  // namespace

MessageAnswer MessageBox(Desktop& desktop, std::string_view text, MessageButtons buttons,
                         std::string_view title) {
  return ShowMessageBox(desktop, text, buttons, title, {});
}

MessageAnswer ShowMessageBox(Desktop& desktop, std::string_view text, MessageButtons buttons,
                             std::string_view title, std::function<void()> on_help) {
  const std::vector<std::string> lines = SplitLines(text);
  const bool ok_only = buttons == MessageButtons::kOk;
  const std::vector<std::string_view> captions =
      ok_only ? std::vector<std::string_view>{"&OK"} : std::vector<std::string_view>{"&Yes", "&No"};
  const int row_width = ok_only ? kButtonWidth : 2 * kButtonWidth + kButtonGap;
  int longest = 0;
  for (const auto& line : lines)
    longest = std::max(longest, static_cast<int>(line.size()));
  const int width = std::clamp(
      std::max({longest, row_width, static_cast<int>(title.size()) + 8}) + 6, 24, Screen::kCols);
  const int client_width = width - 2;
  // The lines keep a blank column on each side unless the longest needs the room.
  const int margin = longest <= client_width - 2 ? 1 : 0;
  const int count = static_cast<int>(lines.size());
  const int height = count + 7;

  MessageAnswer answer = ok_only ? MessageAnswer::kOk : MessageAnswer::kYes;
  Window* box = nullptr;
  const auto answer_with = [&](int button) {
    if (!ok_only) answer = button == 0 ? MessageAnswer::kYes : MessageAnswer::kNo;
    desktop.Unload(*box);
  };
  // Esc does not answer Yes/No, and neither does Close; in an OK box both press OK.
  // Filled in field by field: GCC 12 at -O3 takes the on_close function of a designated
  // initializer for uninitialised on the path that unwinds it.
  FormDefinition definition;
  WindowLayout& window = definition.window;
  window.title = title;
  window.rect = {(Screen::kRows - height) / 2, (Screen::kCols - width) / 2, height, width};
  window.min_max_buttons = false;
  window.closable = ok_only;
  window.on_close = [&] { box->GetButton(kButton, 0).Press(); };
  window.on_help = std::move(on_help);
  window.cancel_button = ok_only ? kButton : "";
  window.cancel_index = 0;
  definition.events.push_back({kButton, Event::kClick, answer_with});
  for (int i = 0; i < count; ++i) {
    definition.controls.push_back(
        Centred(Row(ControlKind::kLabel, "Line", i, 1 + i, margin, 1, client_width - 2 * margin, -1,
                    Color::kLightGrey, Color::kBlack, lines[static_cast<std::size_t>(i)])));
  }
  const int first = (client_width - row_width) / 2;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const int index = static_cast<int>(i);
    definition.controls.push_back(Row(ControlKind::kCommandButton, kButton, index, count + 2,
                                      first + index * (kButtonWidth + kButtonGap), 3, kButtonWidth,
                                      index, Color::kLightGrey, kNoColor, captions[i]));
  }

  box = &desktop.LoadTransient(definition);
  UnloadOnExit guard(desktop, *box);
  desktop.ShowModal(*box);
  return answer;
}

}  // namespace forms
