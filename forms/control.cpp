// SPDX-License-Identifier: MIT
// The common part of every control, captions with access letters, labels and frames.
#include <algorithm>

#include "codepage/ascii.h"
#include "forms/chrome.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

// Only a pointer to the context is kept, so the context must outlive the control. A layout without
// a text colour takes the window's.
Control::Control(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : context_(&context),
      name_(layout.name),
      index_(layout.index),
      kind_(layout.kind),
      container_(layout.container),
      tab_index_(layout.tab_index),
      bounds_{layout.top, layout.left, layout.height, layout.width},
      back_(layout.back),
      fore_(layout.fore.value_or(window_fore)) {}

bool Control::OnKey(const KeyEvent& /*key*/) {
  return false;
}
void Control::OnMouse(const ControlMouse& /*mouse*/) {}
void Control::OnFocus(FocusReason /*reason*/) {}

// The first "&" before another character marks the access letter, "&&" shows one "&", and a lone
// "&" at the end is dropped. "Save && E&xit" becomes "Save & Exit" with letter_at 8.
AccessCaption AccessCaption::Parse(std::string_view written) {
  AccessCaption caption;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '&') {
      caption.text.push_back(written[i]);
    } else if (i + 1 < written.size()) {
      ++i;
      if (written[i] != '&' && caption.letter_at < 0) {
        // Taken before the letter is appended, so the length so far is the letter's own index.
        caption.letter_at = static_cast<int>(caption.text.size());
      }
      caption.text.push_back(written[i]);
    }
  }
  return caption;
}

char AccessCaption::Letter() const {
  if (letter_at < 0) return 0;
  return codepage::AsciiLower(text[static_cast<std::size_t>(letter_at)]);
}

// The label draws with its own copy of the text colour, which SetForeColor changes while the base
// class keeps the original.
Label::Label(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore),
      caption_(layout.caption),
      text_color_(Control::Fore()),
      align_(layout.align) {}

void Label::Draw(Screen& screen, int top, int left, bool /*focused*/) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', text_color_, Back());
  // A negative width would turn into a huge unsigned length and let the whole caption through;
  // here it shows nothing.
  const std::string_view shown =
      std::string_view(caption_).substr(0, static_cast<std::size_t>(std::max(0, b.width)));
  const int offset = align_ == Align::kCenter ? chrome::CentredOffset(b.width, shown) : 0;
  screen.Text(top, left + offset, shown, text_color_, Back());
}

Frame::Frame(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore), caption_(layout.caption) {}

// The fill blanks the whole inside, so controls within the frame must be drawn after it.
void Frame::Draw(Screen& screen, int top, int left, bool /*focused*/) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  chrome::DrawBox(screen, Rect{top, left, b.height, b.width}, false, Fore(), Back());
  // Under 4 columns at most one cell lies between the corners, and the caption's leading blank
  // would take it.
  if (caption_.empty() || b.width < 4) return;
  std::string shown = " " + caption_ + " ";
  // The cut spares the right corner: "Address" in a frame 10 wide has 8 cells and loses its
  // trailing blank.
  shown.resize(std::min(shown.size(), static_cast<std::size_t>(b.width - 2)));
  screen.Text(top, left + 1, shown, Fore(), Back());
}

}  // namespace forms
