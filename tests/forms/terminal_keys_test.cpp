// SPDX-License-Identifier: MIT
// The terminal description's key capabilities as the decoder's key strings.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "forms/terminal/keys.h"

namespace {

using forms::Key;

// The key a terminal with these capabilities sends for `bytes`, in words; "none" when no key
// string has them.
std::string KeyFor(const std::map<std::string, std::string>& capabilities, std::string_view bytes) {
  const auto strings = forms::terminal::TerminalKeyStrings([&](const char* name) {
    const auto found = capabilities.find(name);
    return found == capabilities.end() ? std::string() : found->second;
  });
  for (const auto& key : strings) {
    if (key.bytes != bytes) continue;
    const forms::KeyEvent& k = key.event.key;
    std::string text =
        std::string(k.ctrl ? "Ctrl+" : "") + (k.alt ? "Alt+" : "") + (k.shift ? "Shift+" : "");
    return text + std::to_string(static_cast<int>(k.key));
  }
  return "none";
}

std::string Named(Key key, std::string_view modifiers = "") {
  return std::string(modifiers) + std::to_string(static_cast<int>(key));
}

TEST(TerminalKeyStrings, EachCapabilityIsItsKey) {
  const std::map<std::string, std::string> linux_console = {
      {"kf1", "\033[[A"},    {"kf13", "\033[25~"},  {"kcbt", "\033\t"}, {"khome", "\033[1~"},
      {"kf52", "\033[1;3S"}, {"kUP5", "\033[1;5A"}, {"kLFT", "\033[d"}, {"kfnd", "\033[1~"},
      {"kDC8", "\033[3;8~"}, {"kf63", "\033[1;4R"},
  };
  const struct {
    std::string_view bytes;
    std::string expected;
  } cases[] = {
      {"\033[[A", Named(Key::kF1)},
      {"\033[25~", Named(Key::kF1, "Shift+")},       // F13: the second block of twelve adds Shift
      {"\033[1;3S", Named(Key::kF4, "Alt+")},        // F52
      {"\033[1;4R", Named(Key::kF3, "Alt+Shift+")},  // F63, the last
      {"\033\t", Named(Key::kTab, "Shift+")},
      {"\033[1;5A", Named(Key::kUp, "Ctrl+")},
      {"\033[3;8~", Named(Key::kDelete, "Ctrl+Alt+Shift+")},
      {"\033[d", Named(Key::kLeft, "Shift+")},
      {"\033[1~", Named(Key::kHome)},
      {"\033[2~", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyFor(linux_console, c.bytes), c.expected) << testing::PrintToString(c.bytes);
  EXPECT_TRUE(
      forms::terminal::TerminalKeyStrings([](const char*) { return std::string(); }).empty());
}

}  // namespace
