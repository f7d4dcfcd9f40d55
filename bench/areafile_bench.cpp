// SPDX-License-Identifier: MIT
// Each operation of the area file beside its floor: the least work the prescribed algorithm
// allows (for the sort, one byte of every later record read in each pass and the same
// exchanges as bare writes; for the moves and the rewrite, the same reads, writes and flushes
// as bare system calls), measured in the same run. After the runs a table prints every figure,
// its floor and their ratio against the goal. The first load is measured through the program,
// in list_window_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/file_location.h"
#include "bench/floor_table.h"
#include "tools/sample_board.h"

namespace {

using areafile::AreaFile;
using areafile::FileAreaRecord;
using areafile::kAreaFileName;
using areafile::kRecordSize;
using areafile::kScratchFileName;

constexpr int kSortAreas = 2000;
constexpr int kManyAreas = 32767;

using bench::Check;

void WriteBoard(int count, std::uint32_t seed) {
  bench::WriteAreaFile(tools::MakeSampleBoard({.seed = seed, .count = count}));
}

void Truncate(int count) {
  Check(::truncate(kAreaFileName, static_cast<off_t>(count) * static_cast<off_t>(kRecordSize)) == 0,
        "truncate");
}

std::unique_ptr<AreaFile> Open() {
  auto file = AreaFile::OpenAreaFile();
  Check(file != nullptr, kAreaFileName);
  file->SetExchangeObserver([](std::int16_t a, std::int16_t b) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  });
  return file;
}

off_t Offset(int n) {
  return static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
}

void Read(int fd, int n, FileAreaRecord& record) {
  Check(::pread(fd, record.bytes.data(), kRecordSize, Offset(n)) == kRecordSize, "pread");
}

void Write(int fd, int n, const FileAreaRecord& record) {
  Check(::pwrite(fd, record.bytes.data(), kRecordSize, Offset(n)) == kRecordSize, "pwrite");
}

// --- Sort ---------------------------------------------------------------------------------

// The sort of `count` areas in the order of a sample board: about one exchange per pass.
void Sort(benchmark::State& state, int count) {
  for (auto _ : state) {
    state.PauseTiming();
    WriteBoard(count, 11);
    auto file = Open();
    state.ResumeTiming();
    file->SortAreas();
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}

// The sort's memory floor on the same board, its exchanges worked out once.
void SortFloor(benchmark::State& state, int count) {
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 11, .count = count});
  const std::vector<std::pair<int, int>> exchanges = bench::SortExchanges(board);
  const std::size_t length = static_cast<std::size_t>(count) * kRecordSize;
  for (auto _ : state) {
    state.PauseTiming();
    bench::WriteAreaFile(board);
    const int fd = ::open(kAreaFileName, O_RDWR);
    Check(fd >= 0, "open");
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    Check(mapped != MAP_FAILED, "mmap");
    state.ResumeTiming();
    bench::SortMemoryFloor(fd, static_cast<const std::uint8_t*>(mapped), count, exchanges);
    state.PauseTiming();
    ::munmap(mapped, length);
    ::close(fd);
    state.ResumeTiming();
  }
}

// --- Insert at area 1: the file holds one area less than the limit, so that it can grow ------

void Insert(benchmark::State& state) {
  WriteBoard(kManyAreas - 1, 13);
  for (auto _ : state) {
    state.PauseTiming();
    Truncate(kManyAreas - 1);
    auto file = Open();
    state.ResumeTiming();
    Check(file->InsertAreaSlot(1), "insert");
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}

void InsertFloor(benchmark::State& state) {
  WriteBoard(kManyAreas - 1, 13);
  FileAreaRecord record;
  for (auto _ : state) {
    state.PauseTiming();
    Truncate(kManyAreas - 1);
    const int fd = ::open(kAreaFileName, O_RDWR);
    state.ResumeTiming();
    for (int n = kManyAreas - 1; n >= 1; --n) {
      Read(fd, n, record);
      Write(fd, n + 1, record);
    }
    Check(::fdatasync(fd) == 0, "fdatasync");
    state.PauseTiming();
    ::close(fd);
    state.ResumeTiming();
  }
}

// --- Remove at area 1 --------------------------------------------------------------------------

void Remove(benchmark::State& state) {
  WriteBoard(kManyAreas, 14);
  for (auto _ : state) {
    state.PauseTiming();
    auto file = Open();
    state.ResumeTiming();
    file->RemoveArea(1);
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}

void RemoveFloor(benchmark::State& state) {
  WriteBoard(kManyAreas, 14);
  FileAreaRecord record;
  for (auto _ : state) {
    state.PauseTiming();
    const int fd = ::open(kAreaFileName, O_RDWR);
    state.ResumeTiming();
    for (int n = 1; n < kManyAreas; ++n) {
      Read(fd, n + 1, record);
      Write(fd, n, record);
    }
    Check(::fdatasync(fd) == 0, "fdatasync");
    state.PauseTiming();
    ::close(fd);
    state.ResumeTiming();
  }
}

// --- The rewrite at exit -----------------------------------------------------------------------

void Rewrite(benchmark::State& state) {
  WriteBoard(kManyAreas, 15);
  for (auto _ : state) {
    state.PauseTiming();
    auto file = Open();
    state.ResumeTiming();
    file->RewriteAreaFile();
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}

// The same copy through a new file: reads, writes, the flush of the copy, the rename and the
// flush of the directory.
void RewriteFloor(benchmark::State& state) {
  WriteBoard(kManyAreas, 15);
  for (auto _ : state) {
    state.PauseTiming();
    const int fd = ::open(kAreaFileName, O_RDWR);
    state.ResumeTiming();
    bench::CopyThroughScratch(fd, kManyAreas);
    state.PauseTiming();
    ::close(fd);
    state.ResumeTiming();
  }
}

constexpr bench::Figure kFigures[] = {
    {"sort_2000", "sort_2000_floor", "sort of 2000 areas / memory floor", 1.3},
    {"sort_32767", "sort_32767_floor", "sort of 32767 areas / memory floor", 1.3},
    {"insert_at_1_32766", "insert_at_1_32766_floor", "insert at area 1 of 32766 areas", 1.5},
    {"remove_at_1_32767", "remove_at_1_32767_floor", "remove of area 1 of 32767", 1.5},
    {"rewrite_32767", "rewrite_32767_floor", "rewrite at exit of 32767 areas", 1.5},
};

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchDirectory scratch("areafile-bench");
  for (const int count : {kSortAreas, kManyAreas}) {
    const std::string name = "sort_" + std::to_string(count);
    benchmark::RegisterBenchmark(name.c_str(), Sort, count)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((name + "_floor").c_str(), SortFloor, count)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> benchmarks[] = {
      {"insert_at_1_32766", Insert}, {"insert_at_1_32766_floor", InsertFloor},
      {"remove_at_1_32767", Remove}, {"remove_at_1_32767_floor", RemoveFloor},
      {"rewrite_32767", Rewrite},    {"rewrite_32767_floor", RewriteFloor},
  };
  for (const auto& [name, fn] : benchmarks) {
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return bench::RunAndPrintFigures(argc, argv, kFigures);
}
