// The key decoder from tables: what follows Esc [ or Esc O, and typed characters.
#include "forms/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::InputEvent;
using forms::Key;

// "Up", "Ctrl+Shift+F5", "Alt+Home": the event in words, "none" for no event.
std::string Describe(const std::optional<InputEvent>& event) {
  if (!event) return "none";
  if (event->type != InputEvent::Type::kKey) return "not a key";
  static constexpr const char* kNames[] = {
      "None", "Char",  "Enter", "Esc", "Tab",  "Backspace", "Delete", "Insert", "Up", "Down",
      "Left", "Right", "Home",  "End", "PgUp", "PgDn",      "F1",     "F2",     "F3", "F4",
      "F5",   "F6",    "F7",    "F8",  "F9",   "F10",       "F11",    "F12"};
  const forms::KeyEvent& k = event->key;
  std::string text;
  if (k.ctrl) text += "Ctrl+";
  if (k.alt) text += "Alt+";
  if (k.shift) text += "Shift+";
  if (k.key == Key::kChar) {
    text += "U+" + std::to_string(static_cast<unsigned>(k.ch));
  } else {
    text += kNames[static_cast<int>(k.key)];
  }
  return text;
}

struct SequenceCase {
  char32_t introducer;
  std::u32string body;
  std::string expected;
};

TEST(KeyDecoder, SequencesOfVtStyleTerminals) {
  const SequenceCase cases[] = {
      {U'[', U"A", "Up"},
      {U'[', U"B", "Down"},
      {U'[', U"C", "Right"},
      {U'[', U"D", "Left"},
      {U'[', U"H", "Home"},
      {U'[', U"F", "End"},
      {U'O', U"A", "Up"},
      {U'O', U"P", "F1"},
      {U'O', U"S", "F4"},
      {U'[', U"1~", "Home"},
      {U'[', U"4~", "End"},
      {U'[', U"7~", "Home"},
      {U'[', U"8~", "End"},
      {U'[', U"2~", "Insert"},
      {U'[', U"3~", "Delete"},
      {U'[', U"5~", "PgUp"},
      {U'[', U"6~", "PgDn"},
      {U'[', U"11~", "F1"},
      {U'[', U"15~", "F5"},
      {U'[', U"17~", "F6"},
      {U'[', U"21~", "F10"},
      {U'[', U"24~", "F12"},
      {U'[', U"1;2A", "Shift+Up"},
      {U'[', U"1;3B", "Alt+Down"},
      {U'[', U"1;5C", "Ctrl+Right"},
      {U'[', U"1;6D", "Ctrl+Shift+Left"},
      {U'[', U"1;8H", "Ctrl+Alt+Shift+Home"},
      {U'[', U"1;5F", "Ctrl+End"},
      {U'[', U"1;2P", "Shift+F1"},
      {U'[', U"1;5S", "Ctrl+F4"},
      {U'[', U"3;5~", "Ctrl+Delete"},
      {U'[', U"14;3~", "Alt+F4"},
      {U'[', U"24;2~", "Shift+F12"},
  };
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Describe(forms::keys::DecodeSequence(c.introducer, c.body)), c.expected)
        << "body of " << c.expected;
  }
}

TEST(KeyDecoder, OtherSequencesAreNoKey) {
  const SequenceCase cases[] = {
      {U'[', U"", "none"},       {U'[', U"99~", "none"},  {U'[', U"9;7~", "none"},
      {U'[', U"1;9A", "none"},   {U'[', U"1;0A", "none"}, {U'[', U"2P", "none"},
      {U'[', U"1;2;3A", "none"}, {U'[', U"?1h", "none"},  {U'[', U"x", "none"},
      {U'O', U"z", "none"},      {U'O', U"AB", "none"},   {U'[', U"99999999~", "none"},
  };
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Describe(forms::keys::DecodeSequence(c.introducer, c.body)), c.expected);
  }
}

TEST(KeyDecoder, TypedAndControlCharacters) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'a', "U+97"},     {U'\u00e9', "U+233"}, {U'\r', "Enter"},    {U'\n', "Enter"},
      {U'\t', "Tab"},     {U'\b', "Backspace"}, {0x7F, "Backspace"}, {1, "Ctrl+U+97"},
      {26, "Ctrl+U+122"}, {28, "Ctrl+U+92"},    {31, "Ctrl+U+95"},   {0, "none"},
      {0x85, "none"},     {0x9F, "none"},       {0xA0, "U+160"},
  };
  for (const auto& [ch, expected] : cases) {
    EXPECT_EQ(Describe(forms::keys::TranslateChar(ch)), expected) << static_cast<unsigned>(ch);
  }
}

}  // namespace
