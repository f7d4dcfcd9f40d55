// A keystroke in the largest list: Down handled by the focused list box, then the whole screen
// composed and handed to a backend that copies it, as the terminal backend reads it.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "forms/desktop.h"
#include "forms/desktop_impl.h"
#include "forms/layout.h"

namespace {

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

constexpr int kLines = 32767;

forms::FormDefinition ListWindow() {
  forms::FormDefinition d;
  d.window.name = "List";
  d.window.title = "A long list";
  d.window.rect = forms::Rect{0, 9, 24, 62};
  d.window.state = forms::WindowState::kMaximized;
  d.window.back = forms::Color::kRed;
  forms::ControlLayout list;
  list.kind = forms::ControlKind::kListBox;
  list.name = "LIST";
  list.top = 2;
  list.left = 1;
  list.height = 14;
  list.width = 76;
  list.tab_index = 0;
  list.back = forms::Color::kCyan;
  list.fore = forms::Color::kYellow;
  d.controls.push_back(list);
  return d;
}

void BM_DownKeyInTheLargestList(benchmark::State& state) {
  CopyingBackend backend;
  forms::Desktop desktop(backend);
  desktop.Define(ListWindow());
  forms::Window& window = desktop.Form("List");
  forms::ListBox& list = window.GetListBox("LIST");
  for (int i = 0; i < kLines; ++i) {
    std::string line(" ");
    line.append(std::to_string(i + 1)).append(". Area description").append(30, ' ');
    line.append("T  >=   F   T   F    10");
    list.AddItem(std::move(line));
  }
  desktop.Show(window);
  forms::InputEvent down;
  down.key.key = forms::Key::kDown;
  auto& impl = desktop.GetImpl();
  for (auto _ : state) {
    if (list.ListIndex() == kLines - 1) list.SetListIndex(0);
    impl.Dispatch(down);
    impl.Draw();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DownKeyInTheLargestList)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
