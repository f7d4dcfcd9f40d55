// SPDX-License-Identifier: MIT
// The key decoder from tables: what follows Esc [ or Esc O, and typed characters.
#include "forms/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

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

namespace {

// The decoded events in words, oldest first.
std::string Described(forms::keys::Decoder& decoder) {
  std::string out;
  while (decoder.HasEvents()) {
    const InputEvent event = decoder.Take();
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
  EXPECT_EQ(decoder.Take().text, U"ab");
  decoder.Feed("\tc\033[201~d");
  decoder.Flush();
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(decoder.Take().text, U"\tc");
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(Describe(decoder.Take()), "U+100");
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

TEST(KeyDecoderStream, KeysFromCursesAfterALoneEscCarryAlt) {
  forms::keys::Decoder decoder;
  decoder.Feed(0x1B);
  decoder.FeedKey(forms::keys::KeyPress(Key::kF4));
  decoder.FeedKey(forms::keys::KeyPress(Key::kUp));
  ASSERT_TRUE(decoder.HasEvents());
  EXPECT_EQ(Describe(decoder.Take()), "Alt+F4");
  EXPECT_EQ(Describe(decoder.Take()), "Up");
}

TEST(KeyDecoderStream, MidSequenceWhileAReportOrCharacterIsHalfRead) {
  const std::pair<std::string_view, bool> cases[] = {
      {"", false},       {"\033", false},      {"\033[", false}, {"\033[1;", true},
      {"\033[M", true},  {"\033[M !", true},   {"\xC3", true},   {"\033[<0;1;1", true},
      {"\033[A", false}, {"\033[200~", false},
  };
  for (const auto& [bytes, mid] : cases) {
    forms::keys::Decoder decoder;
    decoder.Feed(bytes);
    EXPECT_EQ(decoder.MidSequence(), mid) << testing::PrintToString(std::string(bytes));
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
    out += Describe(decoder.Take()) + ' ';
  // The undefined byte is a character no code page holds, refused where it is typed.
  EXPECT_EQ(out, "U+233 U+65533 Alt+U+233 Down ");
}

TEST(KeyDecoderStream, EveryExtraSequenceIsAKey) {
  const auto sequences = forms::keys::ExtraKeySequences();
  ASSERT_FALSE(sequences.empty());
  for (const std::string& bytes : sequences) {
    const auto event = forms::keys::DecodeKeySequence(bytes);
    EXPECT_TRUE(event.has_value()) << testing::PrintToString(bytes);
    EXPECT_EQ(DecodeStream(bytes), Describe(event)) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(Describe(forms::keys::DecodeKeySequence("\033[1;7Q")), "Ctrl+Alt+F2");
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
      const InputEvent event = decoder.Take();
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
    EXPECT_EQ(Describe(decoder.Take()), "U+113") << testing::PrintToString(bytes);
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
