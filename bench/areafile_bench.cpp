// SPDX-License-Identifier: MIT
// Each operation of the area file beside its floor: the least work any implementation must do
// for it (the same comparisons read in place from a mapping of the file, or the same reads,
// writes and flushes as bare system calls), measured in the same run. After the runs a table
// prints every figure, its floor and their ratio against the goal.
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
#include "areafile/area_list_line.h"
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
  const std::vector<std::uint8_t> bytes = tools::MakeSampleBoard({.seed = seed, .count = count});
  const int fd = ::open(kAreaFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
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

// The comparisons of the selection sort and nothing else: both keys read in place.
void SortFloor(benchmark::State& state, int count) {
  WriteBoard(count, 11);
  const int fd = ::open(kAreaFileName, O_RDONLY);
  const std::size_t length = static_cast<std::size_t>(count) * kRecordSize;
  const void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  Check(mapped != MAP_FAILED, "mmap");
  const auto* bytes = static_cast<const std::uint8_t*>(mapped);
  auto key_less = [bytes](int a, int b) {
    const std::uint8_t* ka = bytes + static_cast<std::size_t>(a - 1) * kRecordSize + 2;
    const std::uint8_t* kb = bytes + static_cast<std::size_t>(b - 1) * kRecordSize + 2;
    const std::size_t la = std::min<std::size_t>(ka[0], 40);
    const std::size_t lb = std::min<std::size_t>(kb[0], 40);
    const std::size_t common = std::min(la, lb);
    for (std::size_t k = 1; k <= common; ++k) {
      if (ka[k] != kb[k]) return ka[k] < kb[k];
    }
    return la < lb;
  };
  for (auto _ : state) {
    for (int i = 1; i <= count; ++i) {
      int m = i;
      for (int j = i + 1; j <= count; ++j) {
        if (key_less(j, m)) m = j;
      }
      benchmark::DoNotOptimize(m);
    }
  }
  ::munmap(const_cast<void*>(mapped), length);
  ::close(fd);
}

// --- Load ---------------------------------------------------------------------------------

// As the list window loads: every area read through the file's mapping, its line built in one
// reused buffer and kept in one text of all lines.
void Load(benchmark::State& state) {
  WriteBoard(kManyAreas, 12);
  std::string lines;
  std::string line;
  FileAreaRecord record;
  for (auto _ : state) {
    lines.clear();
    auto file = Open();
    AreaFile::Reader reader(*file);
    for (int n = 1; n <= file->AreaCount(); ++n) {
      const auto number = static_cast<std::int16_t>(n);
      reader.ReadArea(number, record);
      line.clear();
      areafile::AppendAreaListLine(line, number, record);
      lines.append(line);
    }
    benchmark::DoNotOptimize(lines.data());
  }
}

void LoadFloor(benchmark::State& state) {
  WriteBoard(kManyAreas, 12);
  FileAreaRecord record;
  for (auto _ : state) {
    const int fd = ::open(kAreaFileName, O_RDWR);
    for (int n = 1; n <= kManyAreas; ++n)
      Read(fd, n, record);
    benchmark::DoNotOptimize(record.bytes.data());
    ::close(fd);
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
    {"sort_2000", "sort_2000_floor", "sort of 2000 areas", 3.0},
    {"sort_32767", "sort_32767_floor", "sort of 32767 areas", 3.0},
    {"load_32767", "load_32767_floor", "load of 32767 areas with list lines", 1.5},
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
      {"load_32767", Load},          {"load_32767_floor", LoadFloor},
      {"insert_at_1_32766", Insert}, {"insert_at_1_32766_floor", InsertFloor},
      {"remove_at_1_32767", Remove}, {"remove_at_1_32767_floor", RemoveFloor},
      {"rewrite_32767", Rewrite},    {"rewrite_32767_floor", RewriteFloor},
  };
  for (const auto& [name, fn] : benchmarks) {
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::PrintFigures(reporter, kFigures) ? 0 : 1;
}
