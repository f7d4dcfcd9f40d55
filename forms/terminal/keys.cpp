// SPDX-License-Identifier: MIT
#include "forms/terminal/keys.h"

#include <array>
#include <string_view>

namespace forms::terminal {
namespace {

using keys::KeyPress;

struct NamedKey {
  const char* name;
  Key key;
  bool shift;
};

// The primary name of a key comes first: where two names have one string, the first one's key
// is taken.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"kcuu1", Key::kUp, false},
    {"kcud1", Key::kDown, false},
    {"kcuf1", Key::kRight, false},
    {"kcub1", Key::kLeft, false},
    {"khome", Key::kHome, false},
    {"kend", Key::kEnd, false},
    {"kpp", Key::kPageUp, false},
    {"knp", Key::kPageDown, false},
    {"kich1", Key::kInsert, false},
    {"kdch1", Key::kDelete, false},
    {"kcbt", Key::kTab, true},
    {"kent", Key::kEnter, false},
    {"kri", Key::kUp, true},
    {"kind", Key::kDown, true},
    {"kLFT", Key::kLeft, true},
    {"kRIT", Key::kRight, true},
    {"kHOM", Key::kHome, true},
    {"kEND", Key::kEnd, true},
    {"kPRV", Key::kPageUp, true},
    {"kNXT", Key::kPageDown, true},
    {"kDC", Key::kDelete, true},
    {"kIC", Key::kInsert, true},
    // What vt220 descriptions call the keys above Insert and Delete, and the keypad's corners.
    {"kfnd", Key::kHome, false},
    {"kslt", Key::kEnd, false},
    {"ka1", Key::kHome, false},
    {"kc1", Key::kEnd, false},
    {"ka3", Key::kPageUp, false},
    {"kc3", Key::kPageDown, false},
}};

// Function keys with modifiers have higher numbers: each further block of twelve adds Shift,
// Ctrl, Ctrl+Shift, Alt, Alt+Shift (Alt+F4 is F52). The numbers end at 63, so Alt+Shift reaches
// F3.
constexpr int kLastFunctionKey = 63;

InputEvent FunctionKey(int number) {
  const int block = (number - 1) / 12;
  const auto key = static_cast<Key>(static_cast<int>(Key::kF1) + (number - 1) % 12);
  const bool shift = block == 1 || block == 3 || block == 5;
  const bool ctrl = block == 2 || block == 3;
  const bool alt = block == 4 || block == 5;
  return KeyPress(key, shift, ctrl, alt);
}

// The extended names of modified cursor keys: "kUP5" is Ctrl+Up, the digit being one more than
// the sum of Shift 1, Alt 2 and Ctrl 4.
struct ModifiedKey {
  std::string_view prefix;
  Key key;
};
constexpr std::array<ModifiedKey, 10> kModifiedKeys = {{{"kUP", Key::kUp},
                                                        {"kDN", Key::kDown},
                                                        {"kLFT", Key::kLeft},
                                                        {"kRIT", Key::kRight},
                                                        {"kHOM", Key::kHome},
                                                        {"kEND", Key::kEnd},
                                                        {"kPRV", Key::kPageUp},
                                                        {"kNXT", Key::kPageDown},
                                                        {"kDC", Key::kDelete},
                                                        {"kIC", Key::kInsert}}};

}  // namespace

std::vector<keys::KeyString> TerminalKeyStrings(
    const std::function<std::string(const char* name)>& capability) {
  std::vector<keys::KeyString> strings;
  auto add = [&](const std::string& name, const InputEvent& event) {
    std::string bytes = capability(name.c_str());
    if (!bytes.empty()) strings.push_back({std::move(bytes), event});
  };
  for (const NamedKey& named : kNamedKeys)
    add(named.name, KeyPress(named.key, named.shift));
  for (int number = 1; number <= kLastFunctionKey; ++number)
    add("kf" + std::to_string(number), FunctionKey(number));
  for (const ModifiedKey& modified : kModifiedKeys) {
    for (int mods = 1; mods <= 7; ++mods) {
      add(std::string(modified.prefix) + static_cast<char>('1' + mods),
          KeyPress(modified.key, (mods & 1) != 0, (mods & 4) != 0, (mods & 2) != 0));
    }
  }
  return strings;
}

}  // namespace forms::terminal
