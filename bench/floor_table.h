// SPDX-License-Identifier: MIT
// What the benchmarks that measure a figure beside its floor share: a scratch directory to run
// in, the bare rewrite of an area file as plain system calls, a reporter that keeps each
// benchmark's mean time, and the table of figures, floors and ratios printed after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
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

// The timed part of the bare rewrite of `count` records from the open area file `fd`: the
// scratch file written record by record, flushed, renamed over the area file, and the directory
// flushed — the least the editor's Exit must do.
void CopyThroughScratch(int fd, int count);

// Keeps the mean real time of every benchmark, in seconds, and the time of each of its
// repetitions, besides printing as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::map<std::string, double> seconds;
  std::map<std::string, std::vector<double>> repetitions;
};

struct Figure {
  const char* name;   // the benchmark measured
  const char* floor;  // the benchmark of its floor
  const char* title;
  double goal;  // the ratio measured / floor it must stay within
};

// Prints a line per figure that ran with its floor: both times, their ratio and the goal, and
// "MISSED" where the ratio is above the goal. Tells whether every figure met its goal. The floor's
// column is headed `floor_heading` (another program's time may stand in for a floor).
bool PrintFigures(const CollectingReporter& reporter, std::span<const Figure> figures,
                  const char* floor_heading = "floor");

// The same from the repetitions of each benchmark: the minimum and the median of the figure and
// of its floor, and the ratio of the minima and of the medians; the goal holds the median.
bool PrintRepeatedFigures(const CollectingReporter& reporter, std::span<const Figure> figures);

}  // namespace bench
