// SPDX-License-Identifier: MIT
// A keystroke in the largest list: Down handled by the focused list box, then the whole screen
// composed and handed to a backend that copies it, as the terminal backend reads it.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench/floor_table.h"
#include "forms/desktop.h"
#include "forms/layout.h"

namespace {

constexpr int kLines = 32767;

// Copies every screen it is handed, as the terminal backend reads it. Its input has ended.
class CopyingBackend : public forms::Backend {
 public:
  forms::InputEvent WaitEvent() override {
    forms::InputEvent ended;
    ended.type = forms::InputEvent::Type::kInputEnded;
    return ended;
  }
  void Present(const forms::Screen& screen) override {
    last_ = screen;
    benchmark::DoNotOptimize(last_);
  }
  void Beep() override {}
  std::chrono::milliseconds Now() override { return std::chrono::milliseconds{0}; }

 private:
  forms::Screen last_;
};

// Types Down for as long as the benchmark runs, starting again at the top of the list before
// the last line; then its input ends. The desktop handles each key and draws the screen before
// it asks for the next one.
class DownKeys : public CopyingBackend {
 public:
  explicit DownKeys(benchmark::State& state) : state_(state) {}
  void Type(forms::ListBox& list) { list_ = &list; }

  forms::InputEvent WaitEvent() override {
    if (!state_.KeepRunning()) return CopyingBackend::WaitEvent();
    if (list_->ListIndex() == kLines - 1) list_->SetListIndex(0);
    forms::InputEvent down;
    down.key.key = forms::Key::kDown;
    return down;
  }

 private:
  benchmark::State& state_;
  forms::ListBox* list_ = nullptr;
};

// Types a letter that no line starts with, each a search of its own: the whole list is looked
// through before the beep.
class UnmatchedLetters : public CopyingBackend {
 public:
  explicit UnmatchedLetters(benchmark::State& state) : state_(state) {}

  forms::InputEvent WaitEvent() override {
    if (!state_.KeepRunning()) return CopyingBackend::WaitEvent();
    forms::InputEvent letter;
    letter.key.key = forms::Key::kChar;
    letter.key.ch = U'z';
    time_ += std::chrono::seconds(2);  // longer than a typing pause
    letter.time = time_;
    return letter;
  }

 private:
  benchmark::State& state_;
  std::chrono::milliseconds time_{0};
};

forms::FormDefinition ListWindow() {
  using enum forms::Color;
  return {.window = {.name = "List",
                     .title = "A long list",
                     .rect = {0, 9, 24, 62},
                     .state = forms::WindowState::kMaximized,
                     .back = kRed},
          .controls = {forms::Row(forms::ControlKind::kListBox, "LIST", -1, 2, 1, 14, 76, 0, kCyan,
                                  kYellow, "")}};
}

void FillTheLargestList(forms::ListBox& list) {
  for (int i = 0; i < kLines; ++i) {
    std::string line(" ");
    line.append(std::to_string(i + 1)).append(". Area description").append(30, ' ');
    line.append("T  >=   F   T   F    10");
    list.AddItem(std::move(line));
  }
}

void BM_DownKeyInTheLargestList(benchmark::State& state) {
  DownKeys backend(state);
  forms::Desktop desktop(backend);
  desktop.Define(ListWindow());
  forms::Window& window = desktop.Form("List");
  forms::ListBox& list = window.GetListBox("LIST");
  FillTheLargestList(list);
  desktop.Show(window);
  backend.Type(list);
  try {
    desktop.Run();
  } catch (const forms::SessionEnded&) {
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DownKeyInTheLargestList)->Unit(benchmark::kMicrosecond);

void BM_UnmatchedLetterTypedInTheLargestList(benchmark::State& state) {
  UnmatchedLetters backend(state);
  forms::Desktop desktop(backend);
  desktop.Define(ListWindow());
  forms::Window& window = desktop.Form("List");
  FillTheLargestList(window.GetListBox("LIST"));
  desktop.Show(window);
  try {
    desktop.Run();
  } catch (const forms::SessionEnded&) {
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnmatchedLetterTypedInTheLargestList)->Unit(benchmark::kMicrosecond);

void BM_AppendAndRemoveFirstInTheLargestList(benchmark::State& state) {
  CopyingBackend backend;
  forms::Desktop desktop(backend);
  desktop.Define(ListWindow());
  forms::ListBox& list = desktop.Form("List").GetListBox("LIST");
  for (int i = 0; i < kLines - 1; ++i)
    list.AddItem("line");
  for (auto _ : state) {
    list.AddItem("line");
    list.RemoveFirst();
  }
}
BENCHMARK(BM_AppendAndRemoveFirstInTheLargestList)->Unit(benchmark::kNanosecond);

// A keystroke drawn within 2 ms, whatever the list's length.
constexpr bench::Figure kFigures[] = {
    {"BM_DownKeyInTheLargestList", nullptr, "Down key in a 32767-line list, drawn", 0, 2.0},
    {"BM_UnmatchedLetterTypedInTheLargestList", nullptr,
     "unmatched letter in a 32767-line list, drawn", 0, 2.0},
};

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintFigures(argc, argv, kFigures);
}
