// SPDX-License-Identifier: MIT
// Input keeping up with the terminal: a megabyte of key bytes (typed ahead, or one bracketed
// paste) decoded as the terminal backend decodes them and handled by the focused text box or
// list; the screen is drawn when the input runs dry, as on the terminal. Figures in bytes/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "bench/floor_table.h"
#include "forms/desktop.h"
#include "forms/key_decoder.h"
#include "forms/layout.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;
// What the terminal backend reads from curses in one go before it hands out events.
constexpr std::size_t kRead = 4096;

// Hands out the events of a byte stream, read and decoded in the backend's portions; the input
// is pending until the stream is used up, then it ends. Copies every screen it is handed.
class ByteStreamBackend : public forms::Backend {
 public:
  explicit ByteStreamBackend(std::string_view bytes) : bytes_(bytes) {}

  forms::InputEvent WaitEvent() override {
    while (!decoder_.HasEvents() && offset_ < bytes_.size()) {
      const std::size_t n = std::min(kRead, bytes_.size() - offset_);
      decoder_.Feed(bytes_.substr(offset_, n));
      offset_ += n;
      if (offset_ == bytes_.size()) decoder_.Flush();
    }
    if (decoder_.HasEvents()) return decoder_.NextEvent();
    forms::InputEvent ended;
    ended.type = forms::InputEvent::Type::kInputEnded;
    return ended;
  }
  bool InputPending() override { return decoder_.HasEvents() || offset_ < bytes_.size(); }
  void Present(const forms::Screen& screen) override {
    last_ = screen;
    ++presents_;
    benchmark::DoNotOptimize(last_);
  }
  void Beep() override {}
  std::chrono::milliseconds Now() override { return std::chrono::milliseconds{0}; }
  int Presents() const { return presents_; }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
  forms::keys::Decoder decoder_;
  forms::Screen last_;
  int presents_ = 0;
};

forms::FormDefinition EditWindow() {
  using enum forms::Color;
  return {
      .window = {.name = "Edit", .title = "Edit", .rect = {0, 0, 25, 80}, .back = kBlue},
      .controls = {
          forms::Row(forms::ControlKind::kListBox, "LIST", -1, 2, 1, 14, 76, 0, kCyan, kYellow, ""),
          forms::Row(forms::ControlKind::kTextBox, "TEXT", -1, 18, 1, 1, 60, 1, kBlack, kLightGrey,
                     ""),
      }};
}

// Runs the window on the bytes with `focus` focused, once per iteration.
void Feed(benchmark::State& state, const std::string& bytes, std::string_view focus) {
  int presents = 0;
  for (auto _ : state) {
    ByteStreamBackend backend(bytes);
    forms::Desktop desktop(backend);
    desktop.Define(EditWindow());
    forms::Window& window = desktop.Form("Edit");
    forms::ListBox& list = window.GetListBox("LIST");
    for (int i = 0; i < 2000; ++i) {
      std::string line(" ");
      line.append(std::to_string(i + 1)).append(". Area description");
      list.AddItem(std::move(line));
    }
    desktop.Show(window);
    if (focus == "TEXT") {
      window.SetFocus(window.GetTextBox("TEXT"));
    } else {
      window.SetFocus(list);
    }
    try {
      desktop.Run();
    } catch (const forms::SessionEnded&) {
    }
    presents = backend.Presents();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["draws"] = presents;
}

std::string Repeated(std::string_view piece, std::size_t size) {
  std::string bytes;
  while (bytes.size() < size)
    bytes.append(piece);
  return bytes;
}

void BM_TypedAheadIntoATextBox(benchmark::State& state) {
  Feed(state, Repeated("The quick brown fox jumps over the lazy dog. ", kMegabyte), "TEXT");
}
BENCHMARK(BM_TypedAheadIntoATextBox)->Unit(benchmark::kMillisecond);

void BM_PastedIntoATextBox(benchmark::State& state) {
  const std::string text = Repeated("Files\tof the board\r\n", kMegabyte);
  Feed(state, std::string("\033[200~").append(text).append("\033[201~"), "TEXT");
}
BENCHMARK(BM_PastedIntoATextBox)->Unit(benchmark::kMillisecond);

void BM_CursorKeysTypedAheadInAList(benchmark::State& state) {
  Feed(state, Repeated("\033[B\033[B\033[6~\033[A\033[5~\033[B\033[F\033[H", kMegabyte), "LIST");
}
BENCHMARK(BM_CursorKeysTypedAheadInAList)->Unit(benchmark::kMillisecond);

// A megabyte within 200 ms: 5 MB/s.
constexpr bench::Figure kFigures[] = {
    {"BM_TypedAheadIntoATextBox", nullptr, "a megabyte typed into a text box", 0, 200},
    {"BM_PastedIntoATextBox", nullptr, "a megabyte pasted into a text box", 0, 200},
    {"BM_CursorKeysTypedAheadInAList", nullptr, "a megabyte of cursor keys into a list", 0, 200},
};

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintFigures(argc, argv, kFigures);
}
