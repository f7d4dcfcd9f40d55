// SPDX-License-Identifier: MIT
// The key decoder from tables: what follows Esc [ or Esc O, and typed characters.
#include "forms/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/key_table.h"

namespace {

using forms::InputEvent;
using forms::Key;

// "Up", "Ctrl+Shift+F5", "Alt+Home": the event in words, "none" for no event.
std::string Describe(const std::optional<InputEvent>& event) {
  if (!event) return "none";
  if (event->type != InputEvent::Type::kKey) return "not a key";
  const forms::KeyEvent& k = event->key;
  std::string text;
  if (k.ctrl) text += "Ctrl+";
  if (k.alt) text += "Alt+";
  if (k.shift) text += "Shift+";
  if (k.key == Key::kChar) {
    text += "U+" + std::to_string(static_cast<unsigned>(k.ch));
  } else {
    text += forms::KeyName(k.key);
  }
  return text;
}

struct SequenceCase {
  char introducer;
  std::string body;
  std::string expected;
};

TEST(KeyDecoder, SequencesOfVtStyleTerminals) {
  const SequenceCase cases[] = {
      {'[', "A", "Up"},
      {'[', "B", "Down"},
      {'[', "C", "Right"},
      {'[', "D", "Left"},
      {'[', "H", "Home"},
      {'[', "F", "End"},
      {'O', "A", "Up"},
      {'O', "P", "F1"},
      {'O', "S", "F4"},
      {'[', "1~", "Home"},
      {'[', "4~", "End"},
      {'[', "7~", "Home"},
      {'[', "8~", "End"},
      {'[', "2~", "Insert"},
      {'[', "3~", "Delete"},
      {'[', "5~", "PgUp"},
      {'[', "6~", "PgDn"},
      {'[', "11~", "F1"},
      {'[', "15~", "F5"},
      {'[', "17~", "F6"},
      {'[', "21~", "F10"},
      {'[', "24~", "F12"},
      {'[', "1;2A", "Shift+Up"},
      {'[', "1;3B", "Alt+Down"},
      {'[', "1;5C", "Ctrl+Right"},
      {'[', "1;6D", "Ctrl+Shift+Left"},
      {'[', "1;8H", "Ctrl+Alt+Shift+Home"},
      {'[', "1;5F", "Ctrl+End"},
      {'[', "1;2P", "Shift+F1"},
      {'[', "1;5S", "Ctrl+F4"},
      {'[', "3;5~", "Ctrl+Delete"},
      {'[', "14;3~", "Alt+F4"},
      {'[', "24;2~", "Shift+F12"},
  };
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Describe(forms::keys::DecodeSequence(c.introducer, c.body)), c.expected)
        << "body of " << c.expected;
  }
}

TEST(KeyDecoder, OtherSequencesAreNoKey) {
  const SequenceCase cases[] = {
      {'[', "", "none"},       {'[', "99~", "none"},  {'[', "9;7~", "none"},
      {'[', "1;9A", "none"},   {'[', "1;0A", "none"}, {'[', "2P", "none"},
      {'[', "1;2;3A", "none"}, {'[', "?1h", "none"},  {'[', "x", "none"},
      {'O', "z", "none"},      {'O', "AB", "none"},   {'[', "99999999~", "none"},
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

namespace {

// The decoded events in words, oldest first.
std::string Described(forms::keys::Decoder& decoder) {
  std::string out;
  while (decoder.HasEvents()) {
    const InputEvent event = decoder.NextEvent();
    if (!out.empty()) out += ' ';
    switch (event.type) {
      case InputEvent::Type::kKey:
        out += Describe(event);
        break;
      case InputEvent::Type::kMouse: {
        static constexpr const char* kActions[] = {"press", "release", "wheelup", "wheeldown"};
        out += std::string(kActions[static_cast<int>(event.mouse.action)]) +
               std::to_string(event.mouse.button) + "@" + std::to_string(event.mouse.row) + "," +
               std::to_string(event.mouse.col);
        break;
      }
      case InputEvent::Type::kPaste: {
        out += "paste[";
        for (const char32_t c : event.text)
          out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c);
        out += "]";
        break;
      }
      default:
        out += "other";
    }
  }
  return out;
}

// Every event the bytes make, with a final Flush as when the input runs dry.
std::string DecodeStream(std::string_view bytes) {
  forms::keys::Decoder decoder;
  decoder.Feed(bytes);
  decoder.Flush();
  return Described(decoder);
}

struct StreamCase {
  std::string_view bytes;
  std::string_view expected;
};

TEST(KeyDecoderStream, BytesToEvents) {
  const StreamCase cases[] = {
      {"ab", "U+97 U+98"},
      {"\xC3\xA9", "U+233"},
      {"\xE2\x94\x80", "U+9472"},
      {"\033", "Esc"},
      {"\033\033", "Esc Esc"},
      {"\033x", "Alt+U+120"},
      {"\033\xC3\xA9", "Alt+U+233"},
      {"\033[", "Alt+U+91"},
      {"\033O", "Alt+U+79"},
      {"\033[A\033OB", "Up Down"},
      {"\033[Z", "Shift+Tab"},
      {"\033[1;5A", "Ctrl+Up"},
      {"\033[99;7~z", "U+122"},
      {"\033Ozy", "U+121"},
      {"\r\t\x7f\x03", "Enter Tab Backspace Ctrl+U+99"},
      // Mouse in the SGR form, then in the X10 form, whichever was asked for.
      {"\033[<0;10;5M\033[<0;10;5m", "press1@4,9 release1@4,9"},
      {"\033[<2;1;1M\033[<64;3;3M\033[<65;3;3M", "press3@0,0 wheelup1@2,2 wheeldown1@2,2"},
      {"\033[M !!\033[M#!!", "press1@0,0 release1@0,0"},
      {"\033[M\"+%", "press3@4,10"},
      {"\033[M \033[Az", "Up U+122"},  // a report broken off by the next key
      {"\033[<32;5;5M", ""},           // motion
      {"\033[<0;0;5M", ""},            // column 0 does not exist
      {"\033[<0;1M", ""},
      {"\033[<0;1;2;3M", ""},
      // Off-screen reports come out as they are; the backend drops what is off its screen.
      {"\033[<0;200;90M", "press1@89,199"},
      {"\033[M \xff\xff", "press1@222,222"},
      // Invalid UTF-8 is dropped and what follows is read as usual.
      {"\xC3\033[M !!", "press1@0,0"},
      {"\xC3\033[M !!x", "press1@0,0 U+120"},
      {"\x80\xBFz", "U+122"},
      {"\xC0\xAFz", "U+122"},
      {"\xE0\x80\x80z", "U+122"},
      {"\xED\xA0\x80z", "U+122"},
      {"\xF5z\xFFy", "U+122 U+121"},
      {"\xE2\x94", ""},
      {"\xE2z", "U+122"},
      // A sequence broken off by a control character or another Esc.
      {"\033[1;\rz", "Enter U+122"},
      {"\033[1\033[B", "Down"},
      // Bracketed paste: text, never keys or clicks.
      {"\033[200~a\tb\r\nc\033[201~", "paste[a\tb\r\nc]"},
      {"\033[200~\033[A\033[<0;1;1Mx\033[201~z", "paste[x] U+122"},
      {"\033[200~\xC3\xA9\xC3\033[201~", "paste[U+233]"},
      {"\033[200~\033[201~", ""},
      {"\033[200~abc", "paste[abc]"},
  };
  for (const StreamCase& c : cases) {
    EXPECT_EQ(DecodeStream(c.bytes), c.expected) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoderStream, AnUnterminatedPasteGoesOnAcrossReadsUntilItsEnd) {
  forms::keys::Decoder decoder;
  decoder.Feed("\033[200~ab");
  decoder.Flush();
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(decoder.NextEvent().text, U"ab");
  decoder.Feed("\tc\033[201~d");
  decoder.Flush();
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(decoder.NextEvent().text, U"\tc");
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(Describe(decoder.NextEvent()), "U+100");
  EXPECT_FALSE(decoder.HasEvents());
}

// A paste whose end mark never comes would take every key as text; an Esc on its own ends it.
TEST(KeyDecoderStream, AnEscOnItsOwnEndsAPasteWithoutItsEndMark) {
  forms::keys::Decoder decoder;
  decoder.Feed("\033[200~ab");
  decoder.Flush();
  decoder.Feed("c\033[A");  // keys are still text
  decoder.Flush();
  decoder.Feed("\033");
  decoder.Flush();
  decoder.Feed("x\033");
  decoder.Flush();
  EXPECT_EQ(Described(decoder), "paste[ab] paste[c] U+120 Esc");
}

// While a sequence or a character is half read the rest may be on its way, and the caller
// waits the escape delay before it flushes; a lone Esc waits too, Esc [ is read as Alt+[.
TEST(KeyDecoderStream, AwaitsMoreBytesWhileACharacterOrSequenceIsUnderWay) {
  const std::pair<std::string_view, bool> cases[] = {
      {"", false},       {"\033", true},       {"\033[", true},        {"\033[1;", true},
      {"\033[M", true},  {"\033[M !", true},   {"\xC3", true},         {"\033[<0;1;1", true},
      {"\033[A", false}, {"\033[200~", false}, {"\033[200~ab", false},
  };
  for (const auto& [bytes, awaits] : cases) {
    forms::keys::Decoder decoder;
    decoder.Feed(bytes);
    EXPECT_EQ(decoder.AwaitsMoreBytes(), awaits) << testing::PrintToString(std::string(bytes));
  }
}

TEST(KeyDecoderStream, SingleByteCharacterSetThroughItsTable) {
  std::array<char32_t, 256> latin1{};
  for (std::size_t i = 0; i < latin1.size(); ++i)
    latin1[i] = static_cast<char32_t>(i);
  latin1[0xA4] = 0;  // a byte the set does not define
  forms::keys::Decoder decoder(latin1);
  decoder.Feed("\xE9\xA4\033\xE9\033[B");
  decoder.Flush();
  std::string out;
  while (decoder.HasEvents())
    out += Describe(decoder.NextEvent()) + ' ';
  // The undefined byte is a character no code page holds, refused where it is typed.
  EXPECT_EQ(out, "U+233 U+65533 Alt+U+233 Down ");
}

// Every sequence of the key table, plain and with each set of modifiers, the way VT-style
// terminals send it, whatever a terminal's description lists: decoded alone and in a stream.
TEST(KeyDecoderStream, EveryKeyTableSequenceIsItsKey) {
  std::vector<std::pair<std::string, std::string>> cases = {{"\033[Z", "Shift+Tab"}};
  const std::string_view modifier_names[] = {
      "", "Shift+", "Alt+", "Alt+Shift+", "Ctrl+", "Ctrl+Shift+", "Ctrl+Alt+", "Ctrl+Alt+Shift+"};
  for (const forms::KeyTraits& traits : forms::kKeyTable) {
    const std::string name(traits.name);
    if (traits.final_letter != 0) {
      if (!forms::IsFunctionKey(traits.key)) {
        cases.emplace_back(std::string("\033[") + traits.final_letter, name);
      }
      cases.emplace_back(std::string("\033O") + traits.final_letter, name);
    }
    for (const int number : traits.csi_numbers) {
      if (number != 0) cases.emplace_back("\033[" + std::to_string(number) + '~', name);
    }
    for (int mods = 1; mods <= 7; ++mods) {
      const std::string modified = std::string(modifier_names[mods]) + name;
      const std::string parameter = ';' + std::to_string(mods + 1);
      if (traits.final_letter != 0) {
        cases.emplace_back("\033[1" + parameter + traits.final_letter, modified);
      }
      for (const int number : traits.csi_numbers) {
        if (number != 0) {
          cases.emplace_back("\033[" + std::to_string(number) + parameter + '~', modified);
        }
      }
    }
  }
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(Describe(forms::keys::DecodeKeySequence(bytes)), expected)
        << testing::PrintToString(bytes);
    EXPECT_EQ(DecodeStream(bytes), expected) << testing::PrintToString(bytes);
  }
}

// Random bytes, weighted towards the bytes that start and fill sequences: the decoder never
// fails, every event it makes is well formed, and it is ready for an ordinary key afterwards.
TEST(KeyDecoderStream, RandomBytesNeverDerailTheDecoder) {
  std::mt19937 random(20261224);
  const std::string_view likely = "\033[O<M;0123456789~mABZ\xC3\xA9\x80\r\t";
  for (int round = 0; round < 3000; ++round) {
    forms::keys::Decoder decoder;
    const int length = static_cast<int>(random() % 64);
    std::string bytes;
    for (int i = 0; i < length; ++i) {
      bytes.push_back(random() % 2 == 0 ? likely[random() % likely.size()]
                                        : static_cast<char>(random() % 256));
    }
    decoder.Feed(bytes);
    decoder.Feed("\033[201~");  // ends a paste the bytes may have started
    decoder.Flush();
    while (decoder.HasEvents()) {
      const InputEvent event = decoder.NextEvent();
      if (event.type == InputEvent::Type::kMouse) {
        EXPECT_GE(event.mouse.row, 0);
        EXPECT_GE(event.mouse.col, 0);
        EXPECT_GE(event.mouse.button, 1);
        EXPECT_LE(event.mouse.button, 3);
      } else if (event.type == InputEvent::Type::kKey) {
        EXPECT_NE(event.key.key, Key::kNone);
        if (event.key.key == Key::kChar) {
          EXPECT_LE(event.key.ch, 0x10FFFFU);
        }
      } else {
        EXPECT_EQ(event.type, InputEvent::Type::kPaste) << testing::PrintToString(bytes);
      }
    }
    decoder.Feed("q");
    decoder.Flush();
    ASSERT_TRUE(decoder.HasEvents()) << testing::PrintToString(bytes);
    EXPECT_EQ(Describe(decoder.NextEvent()), "U+113") << testing::PrintToString(bytes);
    EXPECT_FALSE(decoder.HasEvents());
  }
}

// The terminal hands its bytes over in portions of any size: where a portion ends changes no
// event.
TEST(KeyDecoderStream, PortionsOfAnySizeDecodeAsTheWhole) {
  std::mt19937 random(1224);
  const std::string_view pieces[] = {"a",         "\xC3\xA9",      "\033[1;5A",  "\033[<0;12;3M",
                                     "\033[M !!", "\033[200~x\ty", "\033[201~",  "\033OP",
                                     "\033x",     "\xE2\x94\x80",  "\033[15;2~", "\r"};
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
      bytes += pieces[random() % std::size(pieces)];
    forms::keys::Decoder decoder;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 7, bytes.size() - at);
      decoder.Feed(std::string_view(bytes).substr(at, n));
      at += n;
    }
    decoder.Flush();
    EXPECT_EQ(Described(decoder), DecodeStream(bytes)) << testing::PrintToString(bytes);
  }
}

}  // namespace

namespace {

using forms::keys::KeyPress;

// Some of the Linux console's key strings (its F1 to F5 are Esc [ [ A to Esc [ [ E, Shift+Tab
// Esc Tab), and one of rxvt's that the sequences the decoder knows read otherwise (Shift+Left as
// Esc [ d).
std::vector<forms::keys::KeyString> ConsoleKeyStrings() {
  return {{"\033[[A", KeyPress(Key::kF1)},        {"\033[[B", KeyPress(Key::kF2)},
          {"\033[[E", KeyPress(Key::kF5)},        {"\033\t", KeyPress(Key::kTab, true)},
          {"\033[25~", KeyPress(Key::kF1, true)}, {"\033[d", KeyPress(Key::kLeft, true)},
          {"\033[1~", KeyPress(Key::kHome)},      {"\x7f", KeyPress(Key::kDelete)}};
}

// Every event the bytes make through a decoder that knows the key strings, fed in portions of
// `portion` bytes (0: all at once), with a final Flush.
std::string DecodeWithKeyStrings(std::string_view bytes, std::size_t portion = 0) {
  forms::keys::Decoder decoder;
  decoder.SetKeyStrings(ConsoleKeyStrings());
  for (std::size_t at = 0; at < bytes.size(); at += portion == 0 ? bytes.size() : portion)
    decoder.Feed(bytes.substr(at, portion == 0 ? bytes.size() : portion));
  decoder.Flush();
  return Described(decoder);
}

TEST(KeyDecoderKeyStrings, TheTerminalsOwnKeyStringsComeFirst) {
  const StreamCase cases[] = {
      {"\033[[A", "F1"},
      {"ab\033[[Acd\033[[E\033[A", "U+97 U+98 F1 U+99 U+100 F5 Up"},  // inside a burst
      {"\033\t\033[d\033[25~", "Shift+Tab Shift+Left Shift+F1"},
      {"\033\033[[B", "Alt+F2"},  // Esc, then the key
      {"\033[[", ""},             // broken off: dropped, as without the key strings
      {"\033[[Zx", "U+90 U+120"},
      {"\033[[A\033[", "F1 Alt+U+91"},
      {"\033[1;5A\033[<0;3;2M\033[200~\033[[Aq\033[201~", "Ctrl+Up press1@1,2 paste[q]"},
      {"\x7f", "Backspace"},  // a key string must start with Esc
      {"\033\033", "Esc Esc"},
  };
  for (const StreamCase& c : cases) {
    EXPECT_EQ(DecodeWithKeyStrings(c.bytes), c.expected)
        << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(DecodeWithKeyStrings(c.bytes, 1), c.expected)
        << "byte by byte: " << testing::PrintToString(std::string(c.bytes));
  }
}

// The key strings only add keys: random input that holds none of them decodes as without them.
TEST(KeyDecoderKeyStrings, InputWithoutThemDecodesAsWithout) {
  std::mt19937 random(1225);
  const std::string_view likely = "\033[O<M;0123456789~mABZd\t\xC3\xA9\r";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int i = 0; i < 24; ++i)
      bytes.push_back(likely[random() % likely.size()]);
    bool holds_one = false;
    for (const auto& key : ConsoleKeyStrings())
      holds_one = holds_one || bytes.find(key.bytes) != std::string::npos;
    if (holds_one) continue;
    EXPECT_EQ(DecodeWithKeyStrings(bytes), DecodeStream(bytes)) << testing::PrintToString(bytes);
  }
}

}  // namespace
