// SPDX-License-Identifier: MIT
// Alpha, the list refresh and the first load through the whole program (the About window's
// Enter, Alt+A, the editor's Exit), each beside its floor measured in the same run.
// Every figure is repeated, the repetitions of all figures and floors in random order, and the
// table gives the median of each.
//
// Alpha is measured on 32767 areas of each kind of board against its memory floor: the same
// exchanges with the same two bare writes each and one flush, and in each pass one byte of every
// later record read, the least memory traffic of the scan the sort prescribes. The refresh and
// the first load are judged by their time, beside the whole file read at once. The start-up is
// measured with the real program, in terminal_input_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "areafile/file_location.h"
#include "areafile/record.h"
#include "bench/floor_table.h"
#include "tools/sample_board.h"

namespace {

using areafile::FileAreaRecord;
using areafile::kAreaFileName;
using areafile::kRecordSize;
using bench::Check;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 3;
constexpr int kAreas = 32767;
constexpr std::uint32_t kSeed = 11;

// The boards, made once.
const std::vector<std::uint8_t>& Board(bench::BoardKind kind) {
  static std::map<bench::BoardKind, std::vector<std::uint8_t>> boards;
  if (!boards.contains(kind)) boards[kind] = bench::MakeBoard(kind, kAreas, kSeed);
  return boards[kind];
}

// --- The program -----------------------------------------------------------------------------

forms::InputEvent KeyEvent(forms::Key key, char32_t ch = 0, bool alt = false) {
  forms::InputEvent event;
  event.key.key = key;
  event.key.ch = ch;
  event.key.alt = alt;
  return event;
}

forms::InputEvent AltKey(char32_t letter) {
  return KeyEvent(forms::Key::kChar, letter, true);
}

// Hands the program its keys one at a time and copies every screen it draws, as the terminal
// backend reads it. The time from a timed key to the program's next wait for input (its screen
// drawn) is that key's time; then the input ends, which closes the program without the rewrite.
class TimedKeys : public forms::Backend {
 public:
  TimedKeys(std::deque<forms::InputEvent> keys, std::size_t timed) : keys_(std::move(keys)) {
    timed_ = keys_.size() - timed;  // counted from the end: the last `timed` keys
  }

  forms::InputEvent WaitEvent() override {
    const Clock::time_point now = Clock::now();
    if (handed_ > 0 && handed_ > timed_) elapsed_ += now - handed_at_;
    if (keys_.empty()) {
      forms::InputEvent ended;
      ended.type = forms::InputEvent::Type::kInputEnded;
      return ended;
    }
    forms::InputEvent event = std::move(keys_.front());
    keys_.pop_front();
    ++handed_;
    handed_at_ = Clock::now();
    return event;
  }
  void Present(const forms::Screen& screen) override {
    last_ = screen;
    benchmark::DoNotOptimize(last_);
  }
  void Beep() override {}
  std::chrono::milliseconds Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  }

  // The time of the timed keys, from each one handed over to the screen drawn after it.
  double Seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

 private:
  std::deque<forms::InputEvent> keys_;
  std::size_t timed_;
  std::size_t handed_ = 0;
  Clock::time_point handed_at_;
  Clock::duration elapsed_{};
  forms::Screen last_;
};

// One run of the program on a fresh board: the About window's Enter, then `keys`; the time of
// the last `timed` of them (the Enter counting as one).
double RunProgram(const std::vector<std::uint8_t>& board, std::deque<forms::InputEvent> keys,
                  std::size_t timed) {
  bench::WriteAreaFile(board);
  keys.push_front(KeyEvent(forms::Key::kEnter));
  TimedKeys backend(std::move(keys), timed);
  const app::Outcome outcome = app::RunProgram(backend);
  Check(outcome.status == 0, "the program failed");
  return backend.Seconds();
}

void Time(benchmark::State& state, double seconds) {
  state.SetIterationTime(seconds);
}

const std::vector<std::uint8_t>& SampleBoard() {
  return Board(bench::BoardKind::kSample);
}

// Enter in the About window: the area file opened, every area listed, the list drawn.
void Enter(benchmark::State& state) {
  for (auto _ : state)
    Time(state, RunProgram(SampleBoard(), {}, 1));
}

// Alt+A: the sort, the refresh after it, the list drawn.
void Alpha(benchmark::State& state, bench::BoardKind kind) {
  for (auto _ : state)
    Time(state, RunProgram(Board(kind), {AltKey('a')}, 1));
}

// The editor's Exit: the refresh alone, the list drawn (Alt+E opens the editor on area 1).
void Refresh(benchmark::State& state) {
  for (auto _ : state)
    Time(state, RunProgram(SampleBoard(), {AltKey('e'), AltKey('x')}, 1));
}

// --- Floors ------------------------------------------------------------------------------------

// The sort's memory floor on a fresh board of that kind, its exchanges worked out once.
void AlphaMemoryFloor(benchmark::State& state, bench::BoardKind kind) {
  static std::map<bench::BoardKind, std::vector<std::pair<int, int>>> exchanges_of;
  if (!exchanges_of.contains(kind)) exchanges_of[kind] = bench::SortExchanges(Board(kind));
  const std::size_t length = static_cast<std::size_t>(kAreas) * kRecordSize;
  for (auto _ : state) {
    bench::WriteAreaFile(Board(kind));
    const int fd = ::open(kAreaFileName, O_RDWR);
    Check(fd >= 0, "open");
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    Check(mapped != MAP_FAILED, "mmap");
    const Clock::time_point start = Clock::now();
    bench::SortMemoryFloor(fd, static_cast<const std::uint8_t*>(mapped), kAreas,
                           exchanges_of[kind]);
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
    ::munmap(mapped, length);
    ::close(fd);
  }
}

// The whole file read at once: the least any reading of every record does.
void BulkReadFloor(benchmark::State& state) {
  bench::WriteAreaFile(SampleBoard());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kAreas) * kRecordSize);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open(kAreaFileName, O_RDONLY);
    Check(::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "read");
    benchmark::DoNotOptimize(bytes.data());
    ::close(fd);
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// The goal of Alpha against its memory floor; a board of equal keys is only reported.
constexpr double kAlphaGoal = 1.3;
// About to the list drawn, and the refresh of the same list.
constexpr double kListBudgetMs = 50;

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchDirectory scratch("list-window-bench");
  std::vector<bench::Figure> figures;
  const auto add = [](const std::string& name, auto run) {
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions);
  };
  static std::deque<std::string> texts;  // the figures' names and titles, which outlive them
  const auto text = [](std::string value) { return texts.emplace_back(std::move(value)).c_str(); };
  for (const bench::BoardKindName& kind : bench::kBoardKinds) {
    const std::string name = std::string("alpha_") + kind.name;
    add(name, [kind = kind.kind](benchmark::State& state) { Alpha(state, kind); });
    add(name + "_floor",
        [kind = kind.kind](benchmark::State& state) { AlphaMemoryFloor(state, kind); });
    figures.push_back({text(name), text(name + "_floor"),
                       text(std::string("Alpha, 32767 areas, ") + kind.title + " / memory floor"),
                       kind.kind == bench::BoardKind::kAllEqual ? 0 : kAlphaGoal});
  }
  add("enter", Enter);
  add("refresh", Refresh);
  add("bulk_read", BulkReadFloor);
  figures.push_back(
      {"enter", "bulk_read", "About -> list drawn, 32767 / bulk read", 0, kListBudgetMs});
  figures.push_back(
      {"refresh", "bulk_read", "list refresh drawn, 32767 / bulk read", 0, kListBudgetMs});
  // The repetitions of all figures in random order, so that a stretch of a busy machine does
  // not fall on one figure alone.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave.data());
  int count = static_cast<int>(arguments.size());
  return bench::RunAndPrintFigures(count, arguments.data(), figures);
}
