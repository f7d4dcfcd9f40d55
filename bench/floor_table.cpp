// SPDX-License-Identifier: MIT
#include "bench/floor_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "areafile/area_file.h"
#include "areafile/file_location.h"
#include "areafile/record.h"

namespace bench {

// Benchmarks run inside a temporary working directory, and their times are then set against their
// floors in printed tables. CollectingReporter fills two maps while runs are reported, and the
// print functions look up figure and floor names in them, so they belong after the runs. Failed
// system calls end the process through Check, which prints errno and so must directly follow the
// call it judges.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    std::exit(1);
  }
}

ScratchDirectory::ScratchDirectory(const char* prefix)
    : previous_(std::filesystem::current_path()) {
  // mkdtemp overwrites the six X's in place, so they must end the name and the buffer must be
  // writable.
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // Step out first, so the process is not left standing in a deleted directory.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void CopyThroughScratch(int fd, int count) {
  using areafile::kRecordSize;
  areafile::FileAreaRecord record;
  // O_EXCL refuses a leftover scratch file; the rename below frees the name for the next call.
  const int copy = ::open(areafile::kScratchFileName, O_WRONLY | O_CREAT | O_EXCL, 0644);
  Check(copy >= 0, "open scratch");
  for (int n = 0; n < count; ++n) {
    const off_t at = static_cast<off_t>(n) * static_cast<off_t>(kRecordSize);
    Check(::pread(fd, record.bytes.data(), kRecordSize, at) == kRecordSize, "pread");
    Check(::pwrite(copy, record.bytes.data(), kRecordSize, at) == kRecordSize, "pwrite");
  }
  // Flushed before the rename, so the area file's name is not given to data still unwritten.
  Check(::fsync(copy) == 0, "fsync");
  ::close(copy);
  Check(::rename(areafile::kScratchFileName, areafile::kAreaFileName) == 0, "rename");
  // The rename changes the directory, which needs its own flush to last.
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
  Check(::fsync(dir) == 0, "fsync directory");
  ::close(dir);
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregate rows, such as the mean over repetitions, would otherwise count as samples.
    if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      const double mean = run.real_accumulated_time / static_cast<double>(run.iterations);
      // A later repetition replaces the earlier one here, while the list below keeps them all.
      seconds[run.run_name.function_name] = mean;
      repetitions[run.run_name.function_name].push_back(mean);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

bool PrintFigures(const CollectingReporter& reporter, std::span<const Figure> figures,
                  const char* floor_heading) {
  std::printf("\n%-40s %12s %12s %7s %6s\n", "figure", "measured", floor_heading, "ratio", "goal");
  bool all_met = true;
  for (const Figure& figure : figures) {
    const auto measured = reporter.seconds.find(figure.name);
    const auto floor = reporter.seconds.find(figure.floor);
    // A pair filtered out of the run is skipped and does not count as missed.
    if (measured == reporter.seconds.end() || floor == reporter.seconds.end()) continue;
    const double ratio = measured->second / floor->second;
    all_met = all_met && ratio <= figure.goal;
    std::printf("%-40s %9.2f ms %9.2f ms %7.2f <=%-4.1f%s\n", figure.title, measured->second * 1e3,
                floor->second * 1e3, ratio, figure.goal, ratio <= figure.goal ? "" : "  MISSED");
  }
  return all_met;
}

namespace {

struct MinMedian {
  double min;
  double median;
};

MinMedian Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // Needs at least one time. Sorted 1, 2, 4, 9 gives middle 2 and median (2 + 4) / 2 = 3.
  const std::size_t middle = times.size() / 2;
  const double median =
      times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  return {times.front(), median};
}

}  // namespace

bool PrintRepeatedFigures(const CollectingReporter& reporter, std::span<const Figure> figures) {
  std::printf("\n%-40s %19s %19s %11s %6s\n", "figure (min/median ms)", "measured", "floor",
              "ratio", "goal");
  bool all_met = true;
  for (const Figure& figure : figures) {
    const auto measured = reporter.repetitions.find(figure.name);
    const auto floor = reporter.repetitions.find(figure.floor);
    if (measured == reporter.repetitions.end() || floor == reporter.repetitions.end()) continue;
    const MinMedian m = Summary(measured->second);
    const MinMedian f = Summary(floor->second);
    // Medians of 13 ms and 10 ms give 1.3; the ratio of minima is only printed.
    const double ratio = m.median / f.median;
    all_met = all_met && ratio <= figure.goal;
    std::printf("%-40s %9.2f/%9.2f %9.2f/%9.2f %5.2f/%5.2f <=%-4.1f%s\n", figure.title, m.min * 1e3,
                m.median * 1e3, f.min * 1e3, f.median * 1e3, m.min / f.min, ratio, figure.goal,
                ratio <= figure.goal ? "" : "  MISSED");
  }
  return all_met;
}

}  // namespace bench
