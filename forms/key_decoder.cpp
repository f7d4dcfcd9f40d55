// SPDX-License-Identifier: MIT
#include "forms/key_decoder.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "codepage/ascii.h"
#include "codepage/codepage.h"
#include "forms/key_table.h"

namespace forms::keys {

InputEvent KeyPress(Key key, bool shift, bool ctrl, bool alt) {
  InputEvent event;
  event.type = InputEvent::Type::kKey;
  event.key.key = key;
  event.key.shift = shift;
  event.key.ctrl = ctrl;
  event.key.alt = alt;
  return event;
}

std::optional<InputEvent> TranslateChar(char32_t ch) {
  switch (ch) {
    case U'\r':
    case U'\n':
      return KeyPress(Key::kEnter);
    case U'\t':
      return KeyPress(Key::kTab);
    case U'\b':
    case 0x7F:
      return KeyPress(Key::kBackspace);
    default:
      break;
  }
  if (ch == 0 || (ch >= 0x80 && codepage::IsControlCharacter(ch))) return std::nullopt;
  InputEvent event = KeyPress(Key::kChar);
  if (ch < 0x20) {
    // Ctrl+A .. Ctrl+Z arrive as 1 .. 26, Ctrl+\ ] ^ _ as 28 .. 31.
    event.key.ctrl = true;
    event.key.ch = ch <= 26 ? ch + U'a' - 1 : ch + U'@';
  } else {
    event.key.ch = ch;
  }
  return event;
}

namespace {

// Parameters beyond this are no key and no screen cell; capping them keeps a long run of digits
// from overflowing.
constexpr int kLargestParameter = 100000;

// The parameters of a sequence: decimal numbers separated by ';', an empty one -1 (the
// terminal's default). Their count, or none when there are more than `out` holds or a byte is
// neither a digit nor ';'.
std::optional<std::size_t> ParseParameters(std::string_view text, std::span<int> out) {
  std::size_t count = 0;
  int value = -1;
  for (const char c : text) {
    if (c == ';') {
      if (count + 1 >= out.size()) return std::nullopt;
      out[count++] = value;
      value = -1;
    } else if (codepage::IsAsciiDigit(c)) {
      value = std::min(kLargestParameter, std::max(0, value) * 10 + (c - '0'));
    } else {
      return std::nullopt;
    }
  }
  out[count++] = value;
  return count;
}

}  // namespace

std::optional<InputEvent> DecodeSequence(char introducer, std::string_view body) {
  if (body.empty()) return std::nullopt;
  const char final_byte = body.back();
  if (introducer == 'O') {
    const std::optional<Key> key = body.size() == 1 ? KeyOfFinalLetter(final_byte) : std::nullopt;
    return key ? std::optional(KeyPress(*key)) : std::nullopt;
  }
  // "n" or "n;m": the key's number and its modifiers.
  std::array<int, 2> numbers{-1, -1};
  if (!ParseParameters(body.substr(0, body.size() - 1), numbers)) return std::nullopt;
  if (numbers[1] == 0 || numbers[1] > 8) return std::nullopt;
  const int mods = numbers[1] > 0 ? numbers[1] - 1 : 0;
  std::optional<Key> key;
  if (final_byte == '~') {
    key = KeyOfCsiNumber(numbers[0]);
  } else if (numbers[0] <= 1) {
    // Esc [ A .. Esc [ H; F1 .. F4 only as Esc [ 1 ; m P, since Esc [ P alone is no key.
    key = KeyOfFinalLetter(final_byte);
    if (key && IsFunctionKey(*key) && numbers[0] != 1) key.reset();
  }
  if (!key) return std::nullopt;
  return KeyPress(*key, (mods & 1) != 0, (mods & 4) != 0, (mods & 2) != 0);
}

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longer sequences are no key and no report: their bytes are dropped up to the final byte. The
// longest the decoder reads, an SGR mouse report at the largest cell, is about twenty bytes.
constexpr std::size_t kLongestSequence = 32;
constexpr std::string_view kPasteStart = "200~";
constexpr std::string_view kPasteEnd = "201~";

// Button code of either report form (low bits the button, 64 the wheel, 32 motion).
std::optional<InputEvent> MouseOf(int code, int col, int row, bool release, int last_pressed) {
  if ((code & 32) != 0 || col < 0 || row < 0) return std::nullopt;
  InputEvent event;
  event.type = InputEvent::Type::kMouse;
  event.mouse.row = row;
  event.mouse.col = col;
  const int low = code & 3;
  if ((code & 64) != 0) {
    if (release || low > 1) return std::nullopt;
    event.mouse.action = low == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    return event;
  }
  if ((code & 128) != 0) return std::nullopt;  // the extra buttons 8 to 11
  if (low == 3) {
    event.mouse.action = MouseAction::kRelease;  // the X10 form's release of any button
    event.mouse.button = last_pressed;
    return event;
  }
  event.mouse.action = release ? MouseAction::kRelease : MouseAction::kPress;
  event.mouse.button = low + 1;
  return event;
}

}  // namespace

std::optional<InputEvent> DecodeKeySequence(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != '\033' || (bytes[1] != '[' && bytes[1] != 'O')) {
    return std::nullopt;
  }
  if (bytes == "\033[Z") return KeyPress(Key::kTab, true);
  return DecodeSequence(bytes[1], bytes.substr(2));
}

std::optional<InputEvent> DecodeSgrMouse(std::string_view body) {
  if (body.empty() || (body.back() != 'M' && body.back() != 'm')) return std::nullopt;
  std::array<int, 3> n{};
  if (ParseParameters(body.substr(0, body.size() - 1), n) != n.size()) return std::nullopt;
  if (n[0] < 0 || n[1] < 0 || n[2] < 0) return std::nullopt;
  return MouseOf(n[0], n[1] - 1, n[2] - 1, body.back() == 'm', 1);
}

std::optional<InputEvent> DecodeX10Mouse(std::span<const std::uint8_t, 3> bytes, int last_pressed) {
  return MouseOf(bytes[0] - 32, bytes[1] - 33, bytes[2] - 33, false, last_pressed);
}

Decoder::Decoder() = default;

Decoder::Decoder(const std::array<char32_t, 256>& table) : table_(table), utf8_(false) {}

void Decoder::SetKeyStrings(std::vector<KeyString> key_strings) {
  std::erase_if(key_strings, [](const KeyString& key) {
    return key.bytes.size() < 2 || key.bytes[0] != '\033';
  });
  std::stable_sort(key_strings.begin(), key_strings.end(),
                   [](const KeyString& a, const KeyString& b) { return a.bytes < b.bytes; });
  key_strings_ = std::move(key_strings);
}

void Decoder::Feed(std::string_view bytes) {
  for (const char c : bytes)
    Feed(static_cast<std::uint8_t>(c));
}

void Decoder::Feed(std::uint8_t byte) {
  if (!held_.empty()) {
    Hold(byte);
    return;
  }
  Decode(byte);
  if (byte == kEsc && state_ == State::kEscape && !key_strings_.empty()) held_.push_back('\033');
}

// A byte after an Esc while the bytes since it may still be one of the terminal's key strings.
// A whole key string is that key at once, even where a longer one starts with it.
void Decoder::Hold(std::uint8_t byte) {
  held_.push_back(static_cast<char>(byte));
  const auto at = std::lower_bound(
      key_strings_.begin(), key_strings_.end(), held_,
      [](const KeyString& key, const std::string& bytes) { return key.bytes < bytes; });
  if (at == key_strings_.end() || !at->bytes.starts_with(held_)) {
    Release();
    return;
  }
  if (at->bytes.size() != held_.size()) return;
  held_.clear();
  state_ = State::kGround;  // the Esc that the sequence decoding has seen belongs to the key
  alt_ = false;
  InputEvent event = at->event;
  if (esc_before_ && event.type == InputEvent::Type::kKey) event.key.alt = true;
  esc_before_ = false;
  Emit(std::move(event));
}

// The held bytes are no key string: the sequence decoding takes them, after the Esc it has
// seen already.
void Decoder::Release() {
  const std::string bytes = held_.substr(1);
  held_.clear();
  for (const char c : bytes)
    Feed(static_cast<std::uint8_t>(c));
}

// The Esc of an Esc Esc whose second one led to no key: the Esc key, before what follows.
void Decoder::EscBeforeIsAKey() {
  if (!esc_before_) return;
  esc_before_ = false;
  Emit(KeyPress(Key::kEscape));
}

void Decoder::Decode(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      Ground(byte);
      return;
    case State::kUtf8:
      if (!codepage::IsUtf8Continuation(byte)) {  // the character broke off: drop it, start again
        state_ = State::kGround;
        alt_ = false;
        Ground(byte);
        return;
      }
      partial_ = (partial_ << 6) | (byte & 0x3FU);
      if (--needed_ > 0) return;
      state_ = State::kGround;
      if (!codepage::IsUtf8Character(partial_, lowest_)) {
        alt_ = false;  // overlong forms and surrogates are no characters
        return;
      }
      Character(partial_);
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == kEsc) {
        // Esc Esc: the first gives Alt to a key sequence after the second (a terminal's Alt+F4
        // may be Esc followed by F4's sequence), or else is the Esc key.
        EscBeforeIsAKey();
        esc_before_ = true;
        state_ = State::kEscape;
        alt_ = false;
      } else {
        EscBeforeIsAKey();
        state_ = State::kGround;
        alt_ = true;  // Esc followed by a key is that key with Alt
        Ground(byte);
      }
      return;
    case State::kSs3:
      if (!codepage::IsPrintableAscii(byte)) {  // Alt+O, then something else
        EscBeforeIsAKey();
        state_ = State::kGround;
        alt_ = true;
        Character(U'O');
        Ground(byte);
        return;
      }
      sequence_.push_back(static_cast<char>(byte));
      EndSequence();
      return;
    case State::kCsi:
      if (!codepage::IsPrintableAscii(byte)) {  // a sequence cut short: dropped, the byte stands
        EscBeforeIsAKey();
        sequence_.clear();
        state_ = State::kGround;
        alt_ = false;
        Ground(byte);
        return;
      }
      if (sequence_.size() < kLongestSequence) sequence_.push_back(static_cast<char>(byte));
      if (byte >= 0x40) EndSequence();
      return;
    case State::kX10:
      if (byte < 0x20) {  // the report's bytes are 32 and up: this one starts something else
        sequence_.clear();
        state_ = State::kGround;
        Ground(byte);
        return;
      }
      sequence_.push_back(static_cast<char>(byte));
      if (sequence_.size() == 3) {
        const std::array<std::uint8_t, 3> report = {static_cast<std::uint8_t>(sequence_[0]),
                                                    static_cast<std::uint8_t>(sequence_[1]),
                                                    static_cast<std::uint8_t>(sequence_[2])};
        sequence_.clear();
        state_ = State::kGround;
        alt_ = false;
        if (std::optional<InputEvent> event = DecodeX10Mouse(report, last_pressed_)) Emit(*event);
      }
      return;
  }
}

void Decoder::Ground(std::uint8_t byte) {
  if (byte == kEsc) {
    alt_ = false;
    state_ = State::kEscape;
    return;
  }
  if (!utf8_) {
    // A byte the locale's character set does not define (any byte above 127 in the C locale)
    // is still a key the operator pressed: it comes as U+FFFD, which no code page holds, so
    // a text box refuses it audibly instead of dropping it without a word.
    const char32_t ch = byte != 0 && table_[byte] == 0 ? U'\uFFFD' : table_[byte];
    if (ch != 0) Character(ch);
    alt_ = false;
    return;
  }
  const std::optional<codepage::Utf8Lead> lead = codepage::Utf8LeadOf(byte);
  if (!lead) {
    alt_ = false;  // a byte that starts no character
  } else if (lead->continuation_bytes == 0) {
    Character(byte);
  } else {
    partial_ = lead->bits;
    needed_ = lead->continuation_bytes;
    lowest_ = lead->lowest;
    state_ = State::kUtf8;
  }
}

void Decoder::Character(char32_t ch) {
  const bool alt = alt_;
  alt_ = false;
  if (pasting_) {
    paste_.push_back(ch);
    return;
  }
  std::optional<InputEvent> event = TranslateChar(ch);
  if (!event) return;
  event->key.alt = alt;
  Emit(*event);
}

void Decoder::EndSequence() {
  const State introducer = state_;
  std::string body;
  body.swap(sequence_);
  state_ = State::kGround;
  alt_ = false;
  if (body.size() < kLongestSequence) {
    const std::string bytes = std::string("\033") + (introducer == State::kCsi ? '[' : 'O') + body;
    if (std::optional<InputEvent> event = DecodeKeySequence(bytes)) {
      if (esc_before_) event->key.alt = true;
      esc_before_ = false;
      Emit(*event);
      return;
    }
  }
  EscBeforeIsAKey();
  if (introducer == State::kCsi) {
    if (body == kPasteStart) {
      pasting_ = true;
      return;
    }
    if (body == kPasteEnd) {
      EmitPaste();
      pasting_ = false;
      return;
    }
    if (body == "M") {  // the X10 form: three bytes follow
      state_ = State::kX10;
      return;
    }
    if (body.starts_with('<')) {
      if (std::optional<InputEvent> event = DecodeSgrMouse(std::string_view(body).substr(1))) {
        Emit(*event);
      }
      return;
    }
  }
}

void Decoder::Flush() {
  while (!held_.empty())
    Release();
  EscBeforeIsAKey();
  switch (state_) {
    case State::kEscape:
      if (pasting_) {
        // An Esc on its own inside a paste is the operator's way out of a paste whose end mark
        // never came; a terminal's paste does not end in a lone Esc.
        EmitPaste();
        pasting_ = false;
      } else {
        Emit(KeyPress(Key::kEscape));
      }
      break;
    case State::kCsi:
    case State::kSs3:
      if (sequence_.empty()) {  // Esc [ or Esc O and nothing after it: Alt+[ or Alt+O
        const char32_t introducer = state_ == State::kCsi ? U'[' : U'O';
        state_ = State::kGround;
        alt_ = true;
        Character(introducer);
      }
      break;
    default:
      break;
  }
  sequence_.clear();
  state_ = State::kGround;
  alt_ = false;
  EmitPaste();
}

void Decoder::Emit(InputEvent event) {
  if (pasting_) {
    if (event.type == InputEvent::Type::kKey && event.key.key == Key::kChar && !event.key.alt &&
        !event.key.ctrl) {
      paste_.push_back(event.key.ch);
    }
    return;  // keys and clicks inside a paste are no commands
  }
  if (event.type == InputEvent::Type::kMouse && event.mouse.action == MouseAction::kPress) {
    last_pressed_ = event.mouse.button;
  }
  events_.push_back(std::move(event));
}

void Decoder::EmitPaste() {
  if (paste_.empty()) return;
  InputEvent event;
  event.type = InputEvent::Type::kPaste;
  event.text.swap(paste_);
  events_.push_back(std::move(event));
}

InputEvent Decoder::NextEvent() {
  InputEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace forms::keys
