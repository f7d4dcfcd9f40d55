// SPDX-License-Identifier: MIT
#include <algorithm>

#include "codepage/ascii.h"
#include "codepage/codepage.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace forms {

// Holds one line of text as code page bytes, one per character, and edits it through a caret and a
// select-all flag. Edits from keys and pastes change text_ first and then go through MoveCaret,
// which clamps the caret and lets KeepCaretVisible adjust the scroll. Both caret_ and scroll_ are
// byte offsets into text_, so code that shortens the text must move the caret too. Drawing only
// reads this state.
TextBox::TextBox(ControlContext& context, const ControlLayout& layout, Color window_fore)
    : Control(context, layout, window_fore), text_(layout.caption) {}

void TextBox::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = 0;
  scroll_ = 0;
  all_selected_ = false;
}

void TextBox::Append(std::string_view text) {
  // The caret and scroll need no change, because offsets into the old text stay valid when it only
  // grows.
  text_ += text;
}

void TextBox::Paste(std::u32string_view text) {
  // The box holds one line: the line breaks at the end of the paste go, the others part the
  // lines by one blank, a carriage return and line feed together being one break.
  while (!text.empty() && (text.back() == U'\n' || text.back() == U'\r'))
    text.remove_suffix(1);
  std::string bytes;
  bool refused = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t ch = text[i];
    if (ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
    if (ch == U'\t' || ch == U'\r' || ch == U'\n') ch = U' ';
    // Tabs and line breaks have become blanks by now, so they are not dropped here.
    if (codepage::IsControlCharacter(ch)) continue;
    if (const auto byte = codepage::UnicodeToCodePage(ch)) {
      bytes.push_back(static_cast<char>(*byte));
    } else {
      refused = true;
    }
  }
  // A paste that leaves nothing to insert keeps both the text and the selection.
  if (!bytes.empty()) {
    if (all_selected_) ReplaceSelection();
    text_.insert(static_cast<std::size_t>(caret_), bytes);
    MoveCaret(caret_ + static_cast<int>(bytes.size()));
    all_selected_ = false;
  }
  // One beep for the whole paste; the characters that could be converted are inserted all the
  // same.
  if (refused) Beep();
}

void TextBox::OnFocus(FocusReason reason) {
  all_selected_ = reason != FocusReason::kMouse;
  if (all_selected_) MoveCaret(Length());
}

bool TextBox::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  switch (key.key) {
    case Key::kChar: {
      if (codepage::IsControlCharacter(key.ch)) return false;  // control characters are no text
      const auto byte = codepage::UnicodeToCodePage(key.ch);
      if (byte) {
        // Type drops the selection itself, so returning before the common reset below is fine; a
        // refused character leaves the selection in place.
        Type(*byte);
      } else {
        Beep();
      }
      return true;
    }
    case Key::kLeft:
      // With everything selected, Left and Right go to the ends of the text instead of moving one
      // step.
      MoveCaret(all_selected_ ? 0 : caret_ - 1);
      break;
    case Key::kRight:
      MoveCaret(all_selected_ ? Length() : caret_ + 1);
      break;
    case Key::kHome:
      MoveCaret(0);
      break;
    case Key::kEnd:
      MoveCaret(Length());
      break;
    case Key::kBackspace:
      if (all_selected_) {
        ReplaceSelection();
      } else if (caret_ > 0) {
        text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
        MoveCaret(caret_ - 1);
      }
      break;
    case Key::kDelete:
      if (all_selected_) {
        ReplaceSelection();
      } else if (caret_ < Length()) {
        text_.erase(static_cast<std::size_t>(caret_), 1);
        // The caret keeps its offset, but the text is shorter, so the scroll may have to follow.
        MoveCaret(caret_);
      }
      break;
    default:
      return false;
  }
  all_selected_ = false;
  return true;
}

void TextBox::OnMouse(const ControlMouse& mouse) {
  if (mouse.action != MouseAction::kPress) return;
  all_selected_ = false;
  // The column counts from the box's left edge; adding the scroll gives the text offset, and a
  // press past the end is clamped to the end.
  MoveCaret(scroll_ + mouse.col);
}

void TextBox::Type(std::uint8_t byte) {
  if (all_selected_) ReplaceSelection();
  text_.insert(static_cast<std::size_t>(caret_), 1, static_cast<char>(byte));
  MoveCaret(caret_ + 1);
}

void TextBox::ReplaceSelection() {
  text_.clear();
  all_selected_ = false;
  MoveCaret(0);
}

void TextBox::MoveCaret(int position) {
  caret_ = std::clamp(position, 0, Length());
  KeepCaretVisible();
}

// The caret stays inside the box; the text scrolls sideways under it, and the box shows as much
// text as it can when the caret is near the end.
void TextBox::KeepCaretVisible() {
  const int width = std::max(1, Bounds().width);
  if (caret_ < scroll_) scroll_ = caret_;
  if (caret_ >= scroll_ + width) scroll_ = caret_ - width + 1;
  // The limit leaves one cell for the caret after the last character: with width 10 and length 30
  // the scroll stops at 21, which puts a caret at 30 in the last cell, 9.
  scroll_ = std::clamp(scroll_, 0, std::max(0, Length() - width + 1));
  scroll_ = std::min(scroll_, caret_);
}

void TextBox::Draw(Screen& screen, int top, int left, bool focused) const {
  const Rect b = Bounds();
  screen.Fill(top, left, b.height, b.width, ' ', Fore(), Back());
  // substr throws when its start lies beyond the end, hence the limit to the text's length.
  const std::string_view shown = std::string_view(text_).substr(
      static_cast<std::size_t>(std::min(scroll_, Length())), static_cast<std::size_t>(b.width));
  if (focused && all_selected_) {
    // Swapped colours mark the selection, on the text only and not on the blank rest of the box.
    screen.Text(top, left, shown, Back(), Fore());
  } else {
    screen.Text(top, left, shown, Fore(), Back());
  }
}

std::optional<std::pair<int, int>> TextBox::CaretAt() const {
  return std::pair{0, caret_ - scroll_};
}

}  // namespace forms
