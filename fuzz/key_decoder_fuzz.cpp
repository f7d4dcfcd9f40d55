// SPDX-License-Identifier: MIT
// Any bytes from the terminal, in portions the input itself chooses, through a decoder that
// also knows a terminal description's key strings (the Linux console's, some of which the VT
// sequences read otherwise, and ones that start like a paste mark or a mouse report): the
// decoder never fails, every event is well formed, and an ordinary key afterwards is that key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "forms/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<forms::keys::KeyString> KeyStrings() {
  using forms::Key;
  using forms::keys::KeyPress;
  return {{"\033[[A", KeyPress(Key::kF1)},        {"\033[[E", KeyPress(Key::kF5)},
          {"\033\t", KeyPress(Key::kTab, true)},  {"\033[25~", KeyPress(Key::kF1, true)},
          {"\033[d", KeyPress(Key::kLeft, true)}, {"\033[20~", KeyPress(Key::kF9)},
          {"\033[<", KeyPress(Key::kF2)},         {"\033[M", KeyPress(Key::kF3)},
          {"\033OP", KeyPress(Key::kF1)},         {"\033OPQ", KeyPress(Key::kF4)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<forms::keys::KeyString> key_strings = KeyStrings();
  forms::keys::Decoder decoder;
  // Half the inputs, by their first byte, also go through the key strings.
  if (size > 0 && (data[0] & 0x80) != 0) decoder.SetKeyStrings(key_strings);
  std::size_t at = 0;
  while (at < size) {
    // The first byte of each portion says how long it is and whether the input runs dry after.
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x3F, size - at);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length));
    at += length;
    if ((control & 0x40) != 0) decoder.Flush();
    while (decoder.HasEvents()) {
      const forms::InputEvent event = decoder.NextEvent();
      if (event.type == forms::InputEvent::Type::kMouse) {
        Check(event.mouse.row >= 0 && event.mouse.col >= 0);
        Check(event.mouse.button >= 1 && event.mouse.button <= 3);
      } else if (event.type == forms::InputEvent::Type::kKey) {
        Check(event.key.key != forms::Key::kNone);
        Check(event.key.ch <= 0x10FFFF);
      } else {
        Check(event.type == forms::InputEvent::Type::kPaste && !event.text.empty());
      }
    }
  }
  decoder.Feed("\033[201~");
  decoder.Flush();
  while (decoder.HasEvents())
    decoder.NextEvent();
  decoder.Feed("q");
  decoder.Flush();
  Check(decoder.HasEvents());
  const forms::InputEvent key = decoder.NextEvent();
  Check(key.type == forms::InputEvent::Type::kKey && key.key.ch == U'q' && !key.key.alt);
  Check(!decoder.HasEvents());
  return 0;
}
