// SPDX-License-Identifier: MIT
#include "forms/terminal/keys.h"

#include <string>
#include <string_view>

#include "forms/key_table.h"

namespace forms::terminal {
namespace {

using keys::KeyPress;

// Function keys with modifiers have higher numbers: each further block of twelve adds Shift,
// Ctrl, Ctrl+Shift, Alt, Alt+Shift (Alt+F4 is F52). The numbers end at 63, so Alt+Shift reaches
// F3.
constexpr int kFirstModifiedFunctionKey = 13;
constexpr int kLastFunctionKey = 63;

InputEvent FunctionKey(int number) {
  const int block = (number - 1) / 12;
  const auto key = static_cast<Key>(static_cast<int>(Key::kF1) + (number - 1) % 12);
  const bool shift = block == 1 || block == 3 || block == 5;
  const bool ctrl = block == 2 || block == 3;
  const bool alt = block == 4 || block == 5;
  return KeyPress(key, shift, ctrl, alt);
}

}  // namespace

std::vector<keys::KeyString> TerminalKeyStrings(
    const std::function<std::string(const char* name)>& capability) {
  std::vector<keys::KeyString> strings;
  auto add = [&](const std::string& name, const InputEvent& event) {
    std::string bytes = capability(name.c_str());
    if (!bytes.empty()) strings.push_back({std::move(bytes), event});
  };
  // The plain names come first: where two names have one string, the first one's key is
  // taken.
  for (const KeyTraits& traits : kKeyTable) {
    if (!traits.capability.empty()) {
      add(std::string(traits.capability), KeyPress(traits.key));
    }
  }
  for (const KeyTraits& traits : kKeyTable) {
    if (!traits.shifted_capability.empty()) {
      add(std::string(traits.shifted_capability), KeyPress(traits.key, true));
    }
  }
  for (const KeyTraits& traits : kKeyTable) {
    for (const std::string_view other : traits.other_capabilities) {
      if (!other.empty()) add(std::string(other), KeyPress(traits.key));
    }
  }
  for (int number = kFirstModifiedFunctionKey; number <= kLastFunctionKey; ++number)
    add("kf" + std::to_string(number), FunctionKey(number));
  for (const KeyTraits& traits : kKeyTable) {
    if (traits.modified_prefix.empty()) continue;
    for (int mods = 1; mods <= 7; ++mods) {
      add(std::string(traits.modified_prefix) + static_cast<char>('1' + mods),
          KeyPress(traits.key, (mods & 1) != 0, (mods & 4) != 0, (mods & 2) != 0));
    }
  }
  return strings;
}

}  // namespace forms::terminal
