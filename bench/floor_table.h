// SPDX-License-Identifier: MIT
// What the benchmarks that measure a figure beside its floor share: a scratch directory to run
// in, the bare rewrite of an area file as plain system calls, the boards Alpha is measured on
// and the least work of its sort, a reporter that keeps each benchmark's times, and the table
// of figures, floors, ratios and budgets printed after the runs.
//
// A floor does the least work that the prescribed algorithm allows, so that the program never
// beats it; a figure whose budget is a time is judged by that time, its floor shown beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Ends the benchmark program with the system's message when a call it needs fails.
void Check(bool ok, const char* what);

// Makes a fresh temporary directory the current one for its lifetime, then removes it.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const char* prefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Writes `bytes` as the area file, flushed.
void WriteAreaFile(const std::vector<std::uint8_t>& bytes);

// The timed part of the bare rewrite of `count` records from the open area file `fd`: the
// scratch file written record by record, flushed, renamed over the area file, and the directory
// flushed — the least the editor's Exit must do.
void CopyThroughScratch(int fd, int count);

// The boards whose descriptions Alpha sorts: the sample board as mkareas makes it, random
// descriptions of 1 to 40 and of 1 to 7 characters, category words with numbers ("Games 12",
// "Misc", "Text Files 7"), and one description of 40 characters in every area.
enum class BoardKind { kSample, kRandom1To40, kRandom1To7, kCategories, kAllEqual };

struct BoardKindName {
  BoardKind kind;
  const char* name;   // in benchmark names: "sample"
  const char* title;  // in the table: "mkareas' board"
};

inline constexpr BoardKindName kBoardKinds[] = {
    {BoardKind::kSample, "sample", "mkareas' board"},
    {BoardKind::kRandom1To40, "random_1_40", "random 1-40 chars"},
    {BoardKind::kRandom1To7, "random_1_7", "random 1-7 chars"},
    {BoardKind::kCategories, "categories", "category words, numbers"},
    {BoardKind::kAllEqual, "all_equal", "all keys equal (40 chars)"},
};

// The bytes of a board of `count` areas of that kind; the same arguments give the same bytes.
std::vector<std::uint8_t> MakeBoard(BoardKind kind, int count, std::uint32_t seed);

// The exchanges (i, m) of the selection sort of the board's records, in order, worked out on a
// copy by the byte-by-byte definition of the order.
std::vector<std::pair<int, int>> SortExchanges(std::vector<std::uint8_t> board);

// The least work of the sort on the area file `fd` of `count` records mapped at `records`: in
// each pass one byte of every later record read, and the same exchanges as two bare writes each
// of the two records read, then one flush.
void SortMemoryFloor(int fd, const std::uint8_t* records, int count,
                     std::span<const std::pair<int, int>> exchanges);

// Keeps the real time of each repetition of every benchmark, in seconds, besides printing as
// usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::map<std::string, std::vector<double>> repetitions;
};

struct Figure {
  const char* name;   // the benchmark measured
  const char* floor;  // the benchmark of its floor (or what stands in for one)
  const char* title;
  double goal = 0;       // the ratio measured / floor it must stay within; 0 for none
  double budget_ms = 0;  // the time it must stay within; 0 for none
};

// One line of the table: the figure, its floor, their ratio, the budget, and whether it is met
// ("ok", "MISSED", or empty for a figure that is only reported).
struct TableRow {
  std::string title{};
  std::string figure{};
  std::string floor{};
  std::string ratio{};
  std::string budget{};
  std::string verdict{};
};

// The middle one of `times` (the mean of the two middle ones of an even count).
double Median(std::vector<double> times);

// The line of a figure of `seconds` beside a floor of `floor_seconds` (none when negative).
TableRow TimeRow(const char* title, double seconds, double floor_seconds, double goal,
                 double budget_ms);

// Prints the rows as a table and adds them to the file that the variable AREAEDIT_BENCH_TABLE
// names, when it is set, from which scripts/bench prints one table of every program's figures.
// Tells whether every row that has a budget met it.
bool PrintTable(std::span<const TableRow> rows);

// The rows of the figures that ran, from the median of each one's repetitions, printed by
// PrintTable.
bool PrintFigures(const CollectingReporter& reporter, std::span<const Figure> figures);

// A benchmark program's main after its benchmarks are registered: runs those the command line
// names, then prints the table of `figures`. The exit status: 0 when every budget was met.
int RunAndPrintFigures(int argc, char** argv, std::span<const Figure> figures);

}  // namespace bench
