// The message box: an ordinary modal window of centred labels and one or two buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/desktop.h"
#include "forms/desktop_impl.h"
#include "forms/window_impl.h"

namespace forms {
namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kMaxLines = Screen::kRows - 7;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\r') {
      lines.emplace_back();
    } else if (c != '\n') {
      lines.back().push_back(c);
    }
  }
  if (lines.size() > static_cast<std::size_t>(kMaxLines)) {
    lines.resize(static_cast<std::size_t>(kMaxLines));
  }
  return lines;
}

// Takes the box down however its loop was left.
class UnloadOnExit {
 public:
  UnloadOnExit(Desktop& desktop, Window& window) : desktop_(desktop), window_(window) {}
  ~UnloadOnExit() { desktop_.Unload(window_); }
  UnloadOnExit(const UnloadOnExit&) = delete;
  UnloadOnExit& operator=(const UnloadOnExit&) = delete;

 private:
  Desktop& desktop_;
  Window& window_;
};

}  // namespace

MessageAnswer MessageBox(Desktop& desktop, std::string_view text, MessageButtons buttons,
                         std::string_view title) {
  const std::vector<std::string> lines = SplitLines(text);
  const bool ok_only = buttons == MessageButtons::kOk;
  const int row_width = ok_only ? kButtonWidth : 2 * kButtonWidth + kButtonGap;
  int longest = 0;
  for (const auto& line : lines)
    longest = std::max(longest, static_cast<int>(line.size()));
  const int width = std::clamp(
      std::max({longest, row_width, static_cast<int>(title.size()) + 8}) + 6, 24, Screen::kCols);
  const int client_width = width - 2;
  const int count = static_cast<int>(lines.size());
  const int height = count + 7;

  FormDefinition definition;
  definition.window.title = title;
  definition.window.rect =
      Rect{(Screen::kRows - height) / 2, (Screen::kCols - width) / 2, height, width};
  for (int i = 0; i < count; ++i) {
    ControlLayout label;
    label.kind = ControlKind::kLabel;
    label.name = "Line";
    label.index = i;
    label.top = 1 + i;
    label.left = 1;
    label.width = client_width - 2;
    label.fore = Color::kBlack;
    label.caption = lines[static_cast<std::size_t>(i)];
    label.align = Align::kCenter;
    definition.controls.push_back(label);
  }
  const int first = (client_width - row_width) / 2;
  const std::vector<std::string_view> captions =
      ok_only ? std::vector<std::string_view>{"&OK"} : std::vector<std::string_view>{"&Yes", "&No"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    ControlLayout button;
    button.kind = ControlKind::kCommandButton;
    button.name = "Button";
    button.index = static_cast<int>(i);
    button.top = count + 2;
    button.left = first + static_cast<int>(i) * (kButtonWidth + kButtonGap);
    button.height = 3;
    button.width = kButtonWidth;
    button.tab_index = static_cast<int>(i);
    button.caption = captions[i];
    definition.controls.push_back(button);
  }

  MessageAnswer answer = ok_only ? MessageAnswer::kOk : MessageAnswer::kYes;
  Window* self = nullptr;
  definition.events.push_back({"Button", Event::kClick, [&](int index) {
                                 if (!ok_only) {
                                   answer = index == 0 ? MessageAnswer::kYes : MessageAnswer::kNo;
                                 }
                                 desktop.Unload(*self);
                               }});

  Window& window = desktop.GetImpl().LoadTransient(definition);
  self = &window;
  UnloadOnExit guard(desktop, window);
  Window::Impl& w = window.GetImpl();
  w.has_min_max = false;
  w.closable = ok_only;  // Esc does not answer Yes/No, and neither does Close
  if (ok_only) {
    CommandButton& ok = window.GetButton("Button", 0);
    w.cancel = &ok;
    w.on_close = [&ok] { ok.Press(); };
  }
  desktop.ShowModal(window);
  return answer;
}

}  // namespace forms
