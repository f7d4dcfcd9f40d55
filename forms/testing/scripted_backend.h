// SPDX-License-Identifier: MIT
// A backend for tests: events handed out from a queue, every presented screen kept, beeps
// counted, and a clock that moves only when told to.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "forms/backend.h"

namespace forms::testing {

// A key by name, as the Driver takes it: a key table's name ("Enter", "PgUp"), "Space" or one
// character ("é"), after any of the prefixes A- C- S- ("S-Tab", "A-x", "C-F4"); none for a name
// it does not know.
std::optional<KeyEvent> ParseKey(std::string_view name);

// One row of a screen as UTF-8 text.
std::string RowText(const Screen& screen, int row);

class ScriptedBackend : public Backend {
 public:
  // Events are handed out in order; once they run out the input has ended.
  void Push(const InputEvent& event) { events_.push_back(event); }
  // Throws std::invalid_argument for a name ParseKey does not know.
  void PushKey(std::string_view name);
  void PushClick(int row, int col);

  InputEvent WaitEvent() override;
  void Present(const Screen& screen) override;
  void Beep() override { ++beeps_; }
  bool ScreenShown() override { return screen_shown_; }
  // As a terminal that becomes too small (false) or large enough again (true).
  void SetScreenShown(bool shown) { screen_shown_ = shown; }
  std::chrono::milliseconds Now() override;

  // Each reading of the clock moves it on by this much (0: the clock stands still).
  void SetClockStep(std::chrono::milliseconds step) { clock_step_ = step; }

  const Screen& LastScreen() const { return last_; }
  int Presents() const { return presents_; }
  int Beeps() const { return beeps_; }
  std::size_t Pending() const { return events_.size(); }

 private:
  std::deque<InputEvent> events_;
  Screen last_;
  int presents_ = 0;
  int beeps_ = 0;
  bool screen_shown_ = true;
  std::chrono::milliseconds now_{0};
  std::chrono::milliseconds clock_step_{0};
};

}  // namespace forms::testing
