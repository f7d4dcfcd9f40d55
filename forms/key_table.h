// SPDX-License-Identifier: MIT
// Every key the toolkit knows, once: its name in scripts and test output, how VT-style
// terminals send it, and the terminfo capabilities that name it. The decoder, the terminal's
// key strings, the scripted driver and the tests read their keys from here, so a new key is one
// enumerator and one row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "forms/input.h"

namespace forms {

struct KeyTraits {
  Key key = Key::kNone;
  std::string_view name{};  // "PgUp", "F1": the name in scripts and test output
  // Esc O <letter>, Esc [ <letter> and Esc [ 1 ; <modifiers> <letter>; 0 for none. The function
  // keys' letters come only after Esc O or with the 1 ; <modifiers>.
  char final_letter = 0;
  // Esc [ <number> ~, with Esc [ <number> ; <modifiers> ~; 0 for none. Home and End have a
  // second number that older terminals send.
  std::array<int, 2> csi_numbers{};
  std::string_view capability{};          // terminfo's name of the key
  std::string_view shifted_capability{};  // ... of the key with Shift
  // The extended names of the key with modifiers, this prefix and a digit: "kUP5" is Ctrl+Up.
  std::string_view modified_prefix{};
  // What vt220 descriptions call the keys above Insert and Delete, and the keypad's corners.
  std::array<std::string_view, 2> other_capabilities{};
};

// In the order of the enumerators, which the checks below hold it to.
inline constexpr std::array<KeyTraits, static_cast<std::size_t>(Key::kCount)> kKeyTable = {{
    {.key = Key::kNone, .name = "None"},
    {.key = Key::kChar, .name = "Char"},
    {.key = Key::kEnter, .name = "Enter", .capability = "kent"},
    {.key = Key::kEscape, .name = "Esc"},
    {.key = Key::kTab, .name = "Tab", .shifted_capability = "kcbt"},
    {.key = Key::kBackspace, .name = "Backspace"},
    {.key = Key::kDelete,
     .name = "Delete",
     .csi_numbers = {3},
     .capability = "kdch1",
     .shifted_capability = "kDC",
     .modified_prefix = "kDC"},
    {.key = Key::kInsert,
     .name = "Insert",
     .csi_numbers = {2},
     .capability = "kich1",
     .shifted_capability = "kIC",
     .modified_prefix = "kIC"},
    {.key = Key::kUp,
     .name = "Up",
     .final_letter = 'A',
     .capability = "kcuu1",
     .shifted_capability = "kri",
     .modified_prefix = "kUP"},
    {.key = Key::kDown,
     .name = "Down",
     .final_letter = 'B',
     .capability = "kcud1",
     .shifted_capability = "kind",
     .modified_prefix = "kDN"},
    {.key = Key::kLeft,
     .name = "Left",
     .final_letter = 'D',
     .capability = "kcub1",
     .shifted_capability = "kLFT",
     .modified_prefix = "kLFT"},
    {.key = Key::kRight,
     .name = "Right",
     .final_letter = 'C',
     .capability = "kcuf1",
     .shifted_capability = "kRIT",
     .modified_prefix = "kRIT"},
    {.key = Key::kHome,
     .name = "Home",
     .final_letter = 'H',
     .csi_numbers = {1, 7},
     .capability = "khome",
     .shifted_capability = "kHOM",
     .modified_prefix = "kHOM",
     .other_capabilities = {"kfnd", "ka1"}},
    {.key = Key::kEnd,
     .name = "End",
     .final_letter = 'F',
     .csi_numbers = {4, 8},
     .capability = "kend",
     .shifted_capability = "kEND",
     .modified_prefix = "kEND",
     .other_capabilities = {"kslt", "kc1"}},
    {.key = Key::kPageUp,
     .name = "PgUp",
     .csi_numbers = {5},
     .capability = "kpp",
     .shifted_capability = "kPRV",
     .modified_prefix = "kPRV",
     .other_capabilities = {"ka3"}},
    {.key = Key::kPageDown,
     .name = "PgDn",
     .csi_numbers = {6},
     .capability = "knp",
     .shifted_capability = "kNXT",
     .modified_prefix = "kNXT",
     .other_capabilities = {"kc3"}},
    {.key = Key::kF1, .name = "F1", .final_letter = 'P', .csi_numbers = {11}, .capability = "kf1"},
    {.key = Key::kF2, .name = "F2", .final_letter = 'Q', .csi_numbers = {12}, .capability = "kf2"},
    {.key = Key::kF3, .name = "F3", .final_letter = 'R', .csi_numbers = {13}, .capability = "kf3"},
    {.key = Key::kF4, .name = "F4", .final_letter = 'S', .csi_numbers = {14}, .capability = "kf4"},
    {.key = Key::kF5, .name = "F5", .csi_numbers = {15}, .capability = "kf5"},
    {.key = Key::kF6, .name = "F6", .csi_numbers = {17}, .capability = "kf6"},
    {.key = Key::kF7, .name = "F7", .csi_numbers = {18}, .capability = "kf7"},
    {.key = Key::kF8, .name = "F8", .csi_numbers = {19}, .capability = "kf8"},
    {.key = Key::kF9, .name = "F9", .csi_numbers = {20}, .capability = "kf9"},
    {.key = Key::kF10, .name = "F10", .csi_numbers = {21}, .capability = "kf10"},
    {.key = Key::kF11, .name = "F11", .csi_numbers = {23}, .capability = "kf11"},
    {.key = Key::kF12, .name = "F12", .csi_numbers = {24}, .capability = "kf12"},
}};

constexpr bool KeyTableFollowsTheEnum() {
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    if (static_cast<std::size_t>(kKeyTable[i].key) != i || kKeyTable[i].name.empty()) return false;
  }
  return true;
}
static_assert(KeyTableFollowsTheEnum(), "one row per key, in the order of the enumerators");

// A letter or a number that named two keys would make the decoder's choice arbitrary.
constexpr bool KeyTableSequencesAreUnique() {
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
    for (std::size_t j = i + 1; j < kKeyTable.size(); ++j) {
      const KeyTraits& a = kKeyTable[i];
      const KeyTraits& b = kKeyTable[j];
      if (a.final_letter != 0 && a.final_letter == b.final_letter) return false;
      for (const int n : a.csi_numbers) {
        if (n != 0 &&
            std::find(b.csi_numbers.begin(), b.csi_numbers.end(), n) != b.csi_numbers.end()) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(KeyTableSequencesAreUnique(), "each final letter and number names one key");

// The function keys follow each other: a terminal's higher function-key numbers are counted
// from F1 in blocks of twelve.
static_assert(static_cast<int>(Key::kF12) - static_cast<int>(Key::kF1) == 11);

constexpr bool IsFunctionKey(Key key) {
  return key >= Key::kF1 && key <= Key::kF12;
}

constexpr const KeyTraits& TraitsOf(Key key) {
  return kKeyTable[static_cast<std::size_t>(key)];
}

constexpr std::string_view KeyName(Key key) {
  return TraitsOf(key).name;
}

// The key of Esc [ <letter> or Esc O <letter>.
constexpr std::optional<Key> KeyOfFinalLetter(char letter) {
  for (const KeyTraits& traits : kKeyTable) {
    if (traits.final_letter != 0 && traits.final_letter == letter) return traits.key;
  }
  return std::nullopt;
}

// The key of Esc [ <number> ~.
constexpr std::optional<Key> KeyOfCsiNumber(int number) {
  for (const KeyTraits& traits : kKeyTable) {
    for (const int n : traits.csi_numbers) {
      if (n != 0 && n == number) return traits.key;
    }
  }
  return std::nullopt;
}

// The key of a name of the table ("PgUp"); none for an unknown name and for "None" and "Char",
// which name no key of the keyboard.
constexpr std::optional<Key> KeyNamed(std::string_view name) {
  for (const KeyTraits& traits : kKeyTable) {
    if (traits.key != Key::kNone && traits.key != Key::kChar && traits.name == name) {
      return traits.key;
    }
  }
  return std::nullopt;
}

}  // namespace forms
