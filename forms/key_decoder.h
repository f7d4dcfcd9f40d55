// Terminal input turned into toolkit events, as pure functions: no terminal, no curses. The
// terminal backend feeds what curses did not recognise through here; tests feed byte tables.
#pragma once

#include <optional>
#include <string_view>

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
std::optional<InputEvent> DecodeSequence(char32_t introducer, std::u32string_view body);

}  // namespace forms::keys
