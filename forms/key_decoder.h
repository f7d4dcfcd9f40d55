// SPDX-License-Identifier: MIT
// Terminal input turned into toolkit events, as pure functions: no terminal, no curses. The
// terminal backend feeds every byte it reads through here; tests and the fuzzer feed byte tables.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/input.h"

namespace forms::keys {

// A key event with the given modifiers.
InputEvent KeyPress(Key key, bool shift = false, bool ctrl = false, bool alt = false);

// A typed character or a control character from raw mode (Enter, Tab, Backspace, Ctrl+letter).
// None for NUL and the C1 control characters. Esc is the caller's.
std::optional<InputEvent> TranslateChar(char32_t ch);

// The keys of VT-style terminals' sequences: `introducer` is '[' or 'O' (what followed Esc) and
// `body` what came after it up to and including the final byte ("1;5A", "3~", "P"). Modifier
// parameters are one more than the sum of Shift 1, Alt 2 and Ctrl 4. None for every other
// sequence.
std::optional<InputEvent> DecodeSequence(char introducer, std::string_view body);

// A whole sequence as bytes, Esc included ("\033[1;5A"); none when it is no key.
std::optional<InputEvent> DecodeKeySequence(std::string_view bytes);

// A mouse report in the SGR form: what followed Esc [ < up to and including the final M
// (press) or m (release), e.g. "0;10;5M". Columns and rows come 1-based and leave 0-based.
// None for motion reports and malformed ones.
std::optional<InputEvent> DecodeSgrMouse(std::string_view body);

// A mouse report in the X10 form: the three bytes after Esc [ M (button + 32, column + 33, row
// + 33). A release names no button; `last_pressed` is given instead.
std::optional<InputEvent> DecodeX10Mouse(std::span<const std::uint8_t, 3> bytes, int last_pressed);

// One key string of a terminal's description (terminfo's kcuu1, kf1...) and the key it stands
// for.
struct KeyString {
  std::string bytes;
  InputEvent event;
};

// The byte stream of a terminal: characters (UTF-8, or a single-byte character set through a
// table), Esc and Alt+key, the key strings of the terminal's description, the VT and xterm
// sequences, mouse reports in either form, and bracketed pastes. Bytes that make no sense are
// dropped; the decoder never fails.
class Decoder {
 public:
  // Characters in UTF-8.
  Decoder();
  // Characters of a single-byte set: `table[byte]` is the Unicode character, 0 for none (such
  // a byte is typed as U+FFFD).
  explicit Decoder(const std::array<char32_t, 256>& table);

  // The terminal's own key strings, matched before the sequences the decoder knows, as the
  // terminal's description is the better word on its own keys. Only those starting with Esc
  // count (a single byte such as a Backspace of 0x7F is a character already).
  void SetKeyStrings(std::vector<KeyString> key_strings);

  // One byte as the terminal sent it.
  void Feed(std::uint8_t byte);
  void Feed(std::string_view bytes);
  // Nothing more is at hand: a waiting Esc is the Esc key (Esc [ and Esc O are Alt+[ and
  // Alt+O), an unfinished character or sequence is dropped, and the paste read so far is handed
  // out (the paste itself goes on until its end mark, or until an Esc on its own).
  void Flush();
  // True while a character, an Esc or a sequence is under way (a paste does not count): the
  // rest may be on its way, and the caller waits the escape delay for it before it calls Flush.
  bool AwaitsMoreBytes() const { return state_ != State::kGround; }

  // Decoded events, oldest first.
  bool HasEvents() const { return !events_.empty(); }
  InputEvent NextEvent();

 private:
  enum class State : std::uint8_t { kGround, kUtf8, kEscape, kCsi, kSs3, kX10 };
  void Decode(std::uint8_t byte);
  void Hold(std::uint8_t byte);
  void Release();
  void EscBeforeIsAKey();
  void Ground(std::uint8_t byte);
  void Character(char32_t ch);
  void EndSequence();
  void Emit(InputEvent event);
  void EmitPaste();

  std::array<char32_t, 256> table_{};
  bool utf8_ = true;
  State state_ = State::kGround;
  bool alt_ = false;                    // an Esc came before the character or key under way
  bool esc_before_ = false;             // Esc Esc: a key sequence after it is that key with Alt
  char32_t partial_ = 0;                // UTF-8: the bits so far
  int needed_ = 0;                      // UTF-8: continuation bytes still to come
  char32_t lowest_ = 0;                 // UTF-8: the smallest value the length may encode
  std::string sequence_;                // after Esc [ or Esc O, or the X10 report's bytes
  std::vector<KeyString> key_strings_;  // sorted by their bytes
  // From an Esc on, the bytes that may still become one of the key strings; the sequence
  // decoding above sees them only once they cannot.
  std::string held_;
  int last_pressed_ = 1;  // X10 releases name no button
  bool pasting_ = false;
  std::u32string paste_;
  std::deque<InputEvent> events_;
};

}  // namespace forms::keys
