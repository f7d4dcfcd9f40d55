// SPDX-License-Identifier: MIT
#include "bench/floor_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "areafile/area_file.h"
#include "areafile/convert.h"
#include "areafile/file_location.h"
#include "areafile/record.h"
#include "tools/sample_board.h"

namespace bench {

// Gives the benchmark programs their working directory, their test boards, the bare work that
// serves as a floor, and the table of results. The area file is written and reopened by name, and
// "." is flushed as its directory, so a ScratchDirectory has to be in effect before any board is
// written. SortExchanges works out ahead of timing the exchanges that SortMemoryFloor replays on
// the same board. Measured times flow from CollectingReporter, keyed by benchmark name, through
// Median and TimeRow into PrintTable, whose result becomes the exit status. A failed system call
// ends the process through Check.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    std::exit(1);
  }
}

ScratchDirectory::ScratchDirectory(const char* prefix)
    : previous_(std::filesystem::current_path()) {
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string that ends
  // with them.
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // Leaves the directory before deleting it, so that the process does not stay in a removed one.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void CopyThroughScratch(int fd, int count) {
  using areafile::kRecordSize;
  areafile::FileAreaRecord record;
  // O_EXCL refuses a scratch file that already exists; the rename below frees the name for the
  // next run.
  const int copy = ::open(areafile::kScratchFileName, O_WRONLY | O_CREAT | O_EXCL, 0644);
  Check(copy >= 0, "open scratch");
  for (int n = 0; n < count; ++n) {
    const off_t at = static_cast<off_t>(n) * static_cast<off_t>(kRecordSize);
    Check(::pread(fd, record.bytes.data(), kRecordSize, at) == kRecordSize, "pread");
    Check(::pwrite(copy, record.bytes.data(), kRecordSize, at) == kRecordSize, "pwrite");
  }
  // The copy is flushed before the rename, so that the area file's name does not come to stand for
  // bytes not yet stored; the flush of the directory then stores the rename itself.
  Check(::fsync(copy) == 0, "fsync");
  ::close(copy);
  // The caller's `fd` still refers to the replaced file after this, so each run has to open the
  // area file again.
  Check(::rename(areafile::kScratchFileName, areafile::kAreaFileName) == 0, "rename");
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
  Check(::fsync(dir) == 0, "fsync directory");
  ::close(dir);
}

void WriteAreaFile(const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(areafile::kAreaFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  // Flushed here so that the board's own pages are not left for a timed flush to write.
  Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
}

namespace {

using areafile::kRecordSize;

std::string RandomDescription(std::mt19937& random, std::size_t shortest, std::size_t longest) {
  static constexpr char kCharacters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -";
  // Both ends are included: for 1 to 7 the remainder is 0 to 6, so the length is 1 to 7.
  const std::size_t length = shortest + random() % (longest - shortest + 1);
  std::string text(length, ' ');
  for (char& c : text)
    c = kCharacters[random() % (sizeof kCharacters - 1)];
  return text;
}

// 18 words, each bare or with a number from 1 to 40, give 738 texts at most, so a larger board is
// sure to hold equal descriptions.
std::string CategoryDescription(std::mt19937& random) {
  static constexpr const char* kWords[] = {
      "Games",   "Misc",     "Text Files",  "Utilities", "Graphics",       "Music",
      "Windows", "Business", "Education",   "Demos",     "Communications", "Archivers",
      "Fonts",   "Sound",    "Programming", "Text",      "Games Misc",     "Pictures"};
  std::string text = kWords[random() % std::size(kWords)];
  if (random() % 4 != 0) {
    text += ' ';
    text += std::to_string(1 + random() % 40);
  }
  return text;
}

// The order of the sort by its definition: the stored characters one by one, the shorter first.
bool ByteByByteLess(const std::uint8_t* a, const std::uint8_t* b) {
  // The length byte stands at this offset and the characters follow it, hence k from 1. A stored
  // length above 40 counts as 40. "Text" against "Text 5" agrees over 4 characters, and 4 < 6 puts
  // "Text" first.
  constexpr std::size_t kLength = areafile::layout::kDescription;
  const std::size_t la = std::min<std::size_t>(a[kLength], 40);
  const std::size_t lb = std::min<std::size_t>(b[kLength], 40);
  const std::size_t common = std::min(la, lb);
  for (std::size_t k = 1; k <= common; ++k) {
    if (a[kLength + k] != b[kLength + k]) return a[kLength + k] < b[kLength + k];
  }
  return la < lb;
}

}  // namespace

std::vector<std::uint8_t> MakeBoard(BoardKind kind, int count, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes = tools::MakeSampleBoard({.seed = seed, .count = count});
  if (kind == BoardKind::kSample) return bytes;
  std::mt19937 random(seed);
  const std::string same(40, 'S');
  areafile::FileAreaRecord record;
  // Replaces only the descriptions of whole records; the other fields stay those of the sample
  // board, and the same seed gives the same board.
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    std::memcpy(record.bytes.data(), bytes.data() + at, kRecordSize);
    std::string text;
    switch (kind) {
      case BoardKind::kRandom1To40:
        text = RandomDescription(random, 1, 40);
        break;
      case BoardKind::kRandom1To7:
        text = RandomDescription(random, 1, 7);
        break;
      case BoardKind::kCategories:
        text = CategoryDescription(random);
        break;
      case BoardKind::kAllEqual:
      case BoardKind::kSample:
        text = same;
        break;
    }
    areafile::StringStore(text, record.Description());
    std::memcpy(bytes.data() + at, record.bytes.data(), kRecordSize);
  }
  return bytes;
}

// A selection sort on its own copy of the board, so the caller's stays unsorted. Descriptions C,
// A, B give (1, 2), which leaves A, C, B, and then (2, 3). There is at most one exchange for each
// i, in rising order of i, which SortMemoryFloor relies on.
std::vector<std::pair<int, int>> SortExchanges(std::vector<std::uint8_t> board) {
  const int count = static_cast<int>(board.size() / kRecordSize);
  const auto record = [&board](int n) {
    return board.data() + static_cast<std::size_t>(n - 1) * kRecordSize;
  };
  std::vector<std::pair<int, int>> exchanges;
  for (int i = 1; i <= count; ++i) {
    int m = i;
    for (int j = i + 1; j <= count; ++j) {
      // Strictly less, so the first of equal records is kept and a board of equal descriptions
      // needs no exchange.
      if (ByteByByteLess(record(j), record(m))) m = j;
    }
    if (m > i) {
      std::swap_ranges(record(i), record(i) + kRecordSize, record(m));
      exchanges.emplace_back(i, m);
    }
  }
  return exchanges;
}

// `records` has to be a shared mapping of the file behind `fd`: each exchange then reads what the
// earlier writes left there.
void SortMemoryFloor(int fd, const std::uint8_t* records, int count,
                     std::span<const std::pair<int, int>> exchanges) {
  const auto record = [records](int n) {
    return records + static_cast<std::size_t>(n - 1) * kRecordSize;
  };
  const auto write = [fd](int n, const areafile::FileAreaRecord& from) {
    const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
    Check(::pwrite(fd, from.bytes.data(), kRecordSize, at) == kRecordSize, "pwrite");
  };
  areafile::FileAreaRecord a;
  areafile::FileAreaRecord b;
  auto next = exchanges.begin();
  for (int i = 1; i <= count; ++i) {
    unsigned touched = 0;
    for (int j = i + 1; j <= count; ++j)
      touched += record(j)[areafile::layout::kDescription];
    // Keeps the compiler from dropping the reads, whose sum is not otherwise used.
    benchmark::DoNotOptimize(touched);
    if (next != exchanges.end() && next->first == i) {
      // Both records are copied before either is written, since the first write changes the mapped
      // bytes that the second needs.
      std::memcpy(a.bytes.data(), record(next->first), kRecordSize);
      std::memcpy(b.bytes.data(), record(next->second), kRecordSize);
      write(next->first, b);
      write(next->second, a);
      ++next;
    }
  }
  Check(::fdatasync(fd) == 0, "fdatasync");
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Leaves out the aggregate rows that the library adds for repetitions. The accumulated time
    // covers all iterations: 0.5 s over 100 gives 5 ms.
    if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      const double mean = run.real_accumulated_time / static_cast<double>(run.iterations);
      repetitions[run.run_name.function_name].push_back(mean);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Milliseconds(double seconds) {
  return Format("%.2f ms", seconds * 1e3);
}

}  // namespace

// Needs at least one time. An even count takes the mean of the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

// Times are in seconds but the budget is in milliseconds. A floor of zero or less means none, and
// a budget takes precedence over a goal; with neither, the row gets no verdict and cannot fail the
// table.
TableRow TimeRow(const char* title, double seconds, double floor_seconds, double goal,
                 double budget_ms) {
  TableRow row{.title = title, .figure = Milliseconds(seconds)};
  const bool has_floor = floor_seconds > 0;
  const double ratio = has_floor ? seconds / floor_seconds : 0;
  if (has_floor) {
    row.floor = Milliseconds(floor_seconds);
    row.ratio = Format("%.2f", ratio);
  }
  if (budget_ms > 0) {
    row.budget = Format("<= %.0f ms", budget_ms);
    row.verdict = seconds * 1e3 <= budget_ms ? "ok" : "MISSED";
  } else if (goal > 0 && has_floor) {
    row.budget = Format("<= %.1fx floor", goal);
    // Compares the unrounded ratio: 1.504 against a goal of 1.5 prints as 1.50 and is still
    // missed.
    row.verdict = ratio <= goal ? "ok" : "MISSED";
  }
  return row;
}

bool PrintTable(std::span<const TableRow> rows) {
  std::printf("\n%-44s %12s %12s %7s %15s\n", "figure", "measured", "floor", "ratio", "budget");
  bool all_met = true;
  for (const TableRow& row : rows) {
    all_met = all_met && row.verdict != "MISSED";
    std::printf("%-44s %12s %12s %7s %15s %s\n", row.title.c_str(), row.figure.c_str(),
                row.floor.empty() ? "-" : row.floor.c_str(),
                row.ratio.empty() ? "-" : row.ratio.c_str(),
                row.budget.empty() ? "(reported)" : row.budget.c_str(), row.verdict.c_str());
  }
  // Appends, so that several programs can add to one table. A relative path would land in the
  // scratch directory and be deleted with it.
  if (const char* table = std::getenv("AREAEDIT_BENCH_TABLE")) {
    std::ofstream out(table, std::ios::app);
    for (const TableRow& row : rows) {
      out << row.title << '\t' << row.figure << '\t' << (row.floor.empty() ? "-" : row.floor)
          << '\t' << (row.ratio.empty() ? "-" : row.ratio) << '\t'
          << (row.budget.empty() ? "(reported)" : row.budget) << '\t' << row.verdict << '\n';
    }
  }
  return all_met;
}

bool PrintFigures(const CollectingReporter& reporter, std::span<const Figure> figures) {
  std::vector<TableRow> rows;
  for (const Figure& figure : figures) {
    const auto measured = reporter.repetitions.find(figure.name);
    // A benchmark that did not run, for instance because a filter left it out, gets no row and
    // does not count as missed.
    if (measured == reporter.repetitions.end()) continue;
    const auto floor = reporter.repetitions.find(figure.floor == nullptr ? "" : figure.floor);
    const double floor_seconds = floor == reporter.repetitions.end() ? -1 : Median(floor->second);
    rows.push_back(TimeRow(figure.title, Median(measured->second), floor_seconds, figure.goal,
                           figure.budget_ms));
  }
  return PrintTable(rows);
}

int RunAndPrintFigures(int argc, char** argv, std::span<const Figure> figures) {
  // Takes the library's own flags out of the arguments, so it has to come before the run.
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return PrintFigures(reporter, figures) ? 0 : 1;
}

}  // namespace bench
