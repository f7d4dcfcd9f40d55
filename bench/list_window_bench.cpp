// SPDX-License-Identifier: MIT
// Alpha, the list refresh and the first load through the whole program (the About window's
// Enter, Alt+A, the editor's Exit), each beside its floor measured in the same run: the least
// work any implementation must do for it. Every figure is repeated, the repetitions of all
// figures and floors in random order, and the table gives the minimum and the median of each.
//
// Alpha's two floors make the same exchanges with the same two bare writes each and one flush:
// the in-place floor finds them with the byte-by-byte comparisons of the sort read in place from
// a mapping of the file; the memory floor only touches one byte of every later record per pass,
// the least memory traffic of the scan the sort prescribes. The refresh's floor reads every
// record with a system call of its own; the first load's floor reads the whole file at once.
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

constexpr int kRepetitions = 5;
constexpr std::uint32_t kSeed = 11;

void WriteBoard(int count) {
  const std::vector<std::uint8_t> bytes = tools::MakeSampleBoard({.seed = kSeed, .count = count});
  const int fd = ::open(kAreaFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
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

// One run of the program on a fresh board of `count` areas: the About window's Enter, then
// `keys`; the time of the last `timed` of them (the Enter counting as one).
double RunProgram(int count, std::deque<forms::InputEvent> keys, std::size_t timed) {
  WriteBoard(count);
  keys.push_front(KeyEvent(forms::Key::kEnter));
  TimedKeys backend(std::move(keys), timed);
  const app::Outcome outcome = app::RunProgram(backend);
  Check(outcome.status == 0, "the program failed");
  return backend.Seconds();
}

void Time(benchmark::State& state, double seconds) {
  state.SetIterationTime(seconds);
}

// Enter in the About window: the area file opened, every area listed, the list drawn.
void Enter(benchmark::State& state, int count) {
  for (auto _ : state)
    Time(state, RunProgram(count, {}, 1));
}

// Alt+A: the sort, the refresh after it, the list drawn.
void Alpha(benchmark::State& state, int count) {
  for (auto _ : state)
    Time(state, RunProgram(count, {AltKey('a')}, 1));
}

// The editor's Exit: the refresh alone, the list drawn (Alt+E opens the editor on area 1).
void Refresh(benchmark::State& state, int count) {
  for (auto _ : state)
    Time(state, RunProgram(count, {AltKey('e'), AltKey('x')}, 1));
}

// --- Floors ------------------------------------------------------------------------------------

// The file of a fresh board mapped for reading, and open for the floors' bare writes.
class MappedBoard {
 public:
  explicit MappedBoard(int count)
      : count_(count), length_(static_cast<std::size_t>(count) * kRecordSize) {
    WriteBoard(count);
    fd_ = ::open(kAreaFileName, O_RDWR);
    Check(fd_ >= 0, "open");
    void* mapped = ::mmap(nullptr, length_, PROT_READ, MAP_SHARED, fd_, 0);
    Check(mapped != MAP_FAILED, "mmap");
    bytes_ = static_cast<const std::uint8_t*>(mapped);
  }
  ~MappedBoard() {
    ::munmap(const_cast<std::uint8_t*>(bytes_), length_);
    ::close(fd_);
  }
  MappedBoard(const MappedBoard&) = delete;
  MappedBoard& operator=(const MappedBoard&) = delete;

  int Count() const { return count_; }
  const std::uint8_t* Record(int n) const {
    return bytes_ + static_cast<std::size_t>(n - 1) * kRecordSize;
  }
  // The exchange of records i and m as two bare writes, from copies of both.
  void Exchange(int i, int m) {
    std::memcpy(a_.bytes.data(), Record(i), kRecordSize);
    std::memcpy(b_.bytes.data(), Record(m), kRecordSize);
    Write(i, b_);
    Write(m, a_);
  }
  void Flush() { Check(::fdatasync(fd_) == 0, "fdatasync"); }

 private:
  void Write(int n, const FileAreaRecord& record) {
    const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
    Check(::pwrite(fd_, record.bytes.data(), kRecordSize, at) == kRecordSize, "pwrite");
  }

  int count_;
  std::size_t length_;
  int fd_ = -1;
  const std::uint8_t* bytes_ = nullptr;
  FileAreaRecord a_;
  FileAreaRecord b_;
};

// The sort's order by its definition: the stored characters one by one, the shorter first.
bool ByteByByteLess(const std::uint8_t* a, const std::uint8_t* b) {
  const std::size_t la = std::min<std::size_t>(a[2], 40);
  const std::size_t lb = std::min<std::size_t>(b[2], 40);
  const std::size_t common = std::min(la, lb);
  for (std::size_t k = 3; k < 3 + common; ++k) {
    if (a[k] != b[k]) return a[k] < b[k];
  }
  return la < lb;
}

// The selection sort in place: both records of every comparison read from the mapping.
void SortInPlace(MappedBoard& board) {
  const int count = board.Count();
  for (int i = 1; i <= count; ++i) {
    int m = i;
    for (int j = i + 1; j <= count; ++j) {
      if (ByteByByteLess(board.Record(j), board.Record(m))) m = j;
    }
    if (m > i) board.Exchange(i, m);
  }
  board.Flush();
}

// The exchanges of the selection sort of the board, worked out on a copy of its keys.
std::vector<std::pair<int, int>> SortExchanges(int count) {
  std::vector<std::uint8_t> bytes = tools::MakeSampleBoard({.seed = kSeed, .count = count});
  const auto record = [&bytes](int n) {
    return bytes.data() + static_cast<std::size_t>(n - 1) * kRecordSize;
  };
  std::vector<std::pair<int, int>> exchanges;
  for (int i = 1; i <= count; ++i) {
    int m = i;
    for (int j = i + 1; j <= count; ++j) {
      if (ByteByByteLess(record(j), record(m))) m = j;
    }
    if (m > i) {
      std::swap_ranges(record(i), record(i) + kRecordSize, record(m));
      exchanges.emplace_back(i, m);
    }
  }
  return exchanges;
}

void AlphaInPlaceFloor(benchmark::State& state, int count) {
  for (auto _ : state) {
    MappedBoard board(count);
    const Clock::time_point start = Clock::now();
    SortInPlace(board);
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void AlphaMemoryFloor(benchmark::State& state, int count) {
  // Worked out once for all repetitions.
  static std::map<int, std::vector<std::pair<int, int>>> exchanges_of;
  if (!exchanges_of.contains(count)) exchanges_of[count] = SortExchanges(count);
  const std::vector<std::pair<int, int>>& exchanges = exchanges_of[count];
  for (auto _ : state) {
    MappedBoard board(count);
    const Clock::time_point start = Clock::now();
    auto next = exchanges.begin();
    for (int i = 1; i <= count; ++i) {
      unsigned touched = 0;
      for (int j = i + 1; j <= count; ++j)
        touched += board.Record(j)[2];
      benchmark::DoNotOptimize(touched);
      if (next != exchanges.end() && next->first == i) {
        board.Exchange(next->first, next->second);
        ++next;
      }
    }
    board.Flush();
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// Every record read with a system call of its own, as a refresh must at the least.
void RefreshFloor(benchmark::State& state, int count) {
  WriteBoard(count);
  FileAreaRecord record;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open(kAreaFileName, O_RDONLY);
    for (int n = 0; n < count; ++n) {
      const off_t at = static_cast<off_t>(n) * static_cast<off_t>(kRecordSize);
      Check(::pread(fd, record.bytes.data(), kRecordSize, at) == kRecordSize, "pread");
    }
    benchmark::DoNotOptimize(record.bytes.data());
    ::close(fd);
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// The whole file read at once.
void BulkReadFloor(benchmark::State& state, int count) {
  WriteBoard(count);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kRecordSize);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open(kAreaFileName, O_RDONLY);
    Check(::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "read");
    benchmark::DoNotOptimize(bytes.data());
    ::close(fd);
    Time(state, std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// Names as "alpha_2000", "alpha_2000_in_place_floor".
std::string Name(const char* what, int count, const char* floor = nullptr) {
  std::string name = std::string(what) + "_" + std::to_string(count);
  if (floor != nullptr) name.append("_").append(floor);
  return name;
}

constexpr bench::Figure kFigures[] = {
    {"alpha_2000", "alpha_2000_in_place_floor", "Alpha, 2000 areas / in-place floor", 1.3},
    {"alpha_2000", "alpha_2000_memory_floor", "Alpha, 2000 areas / memory floor", 1.3},
    {"alpha_32767", "alpha_32767_in_place_floor", "Alpha, 32767 areas / in-place floor", 1.3},
    {"alpha_32767", "alpha_32767_memory_floor", "Alpha, 32767 areas / memory floor", 1.3},
    {"refresh_2000", "refresh_2000_floor", "refresh, 2000 areas / read per record", 1.2},
    {"refresh_32767", "refresh_32767_floor", "refresh, 32767 areas / read per record", 1.2},
    {"enter_2000", "enter_2000_floor", "Enter to list drawn, 2000 / bulk read", 2.0},
    {"enter_32767", "enter_32767_floor", "Enter to list drawn, 32767 / bulk read", 2.0},
};

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchDirectory scratch("list-window-bench");
  using Fn = void (*)(benchmark::State&, int);
  const struct {
    const char* what;
    const char* floor;  // null for the figure itself
    Fn run;
  } benchmarks[] = {
      {"alpha", nullptr, Alpha},
      {"alpha", "in_place_floor", AlphaInPlaceFloor},
      {"alpha", "memory_floor", AlphaMemoryFloor},
      {"refresh", nullptr, Refresh},
      {"refresh", "floor", RefreshFloor},
      {"enter", nullptr, Enter},
      {"enter", "floor", BulkReadFloor},
  };
  for (const int count : {2000, 32767}) {
    for (const auto& b : benchmarks) {
      benchmark::RegisterBenchmark(Name(b.what, count, b.floor).c_str(), b.run, count)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(kRepetitions);
    }
  }
  // The repetitions of all figures in random order, so that a stretch of a busy machine does
  // not fall on one figure alone.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::PrintRepeatedFigures(reporter, kFigures) ? 0 : 1;
}
