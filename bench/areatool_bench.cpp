// SPDX-License-Identifier: MIT
// areatool's export and import of 32767 areas, each beside the bare rewrite of the same file
// (the reads, writes and flushes of the editor's Exit as plain system calls), measured in the
// same run. After the runs a table prints each figure, the floor and their ratio against the
// goal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areatool/tool.h"
#include "tools/sample_board.h"

namespace {

using areafile::FileAreaRecord;
using areafile::kAreaFileName;
using areafile::kRecordSize;
using areafile::kScratchFileName;

constexpr int kManyAreas = 32767;
constexpr double kGoal = 2.0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    std::exit(1);
  }
}

void WriteBoard() {
  const std::vector<std::uint8_t> bytes =
      tools::MakeSampleBoard({.seed = 15, .count = kManyAreas, .odd = true});
  const int fd = ::open(kAreaFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
}

// Runs areatool in-process; the export goes to `out`.
void Run(const std::vector<std::string>& args, std::ostream& out) {
  std::istringstream in;
  std::ostringstream err;
  const areatool::OutputText text("UTF-8");
  if (areatool::RunTool(args, {in, out, err, text}) != 0) {
    std::fprintf(stderr, "areatool failed: %s", err.str().c_str());
    std::exit(1);
  }
}

// Export to a file, as `areatool export > areas.csv` does.
void Export(benchmark::State& state, const char* format) {
  WriteBoard();
  for (auto _ : state) {
    std::ofstream out("areas.txt", std::ios::binary | std::ios::trunc);
    Run({"export", "--format", format}, out);
  }
}

// Import of the export of the same board, through the safe rewrite.
void Import(benchmark::State& state, const char* format) {
  WriteBoard();
  {
    std::ofstream out("areas.txt", std::ios::binary | std::ios::trunc);
    Run({"export", "--format", format}, out);
  }
  std::ostringstream none;
  for (auto _ : state)
    Run({"import", "--format", format, "areas.txt"}, none);
}

// The rewrite's floor: every record read and written to a new file, the flush of the copy, the
// rename and the flush of the directory.
void RewriteFloor(benchmark::State& state) {
  WriteBoard();
  FileAreaRecord record;
  for (auto _ : state) {
    const int fd = ::open(kAreaFileName, O_RDONLY);
    const int copy = ::open(kScratchFileName, O_WRONLY | O_CREAT | O_EXCL, 0644);
    Check(fd >= 0 && copy >= 0, "open");
    for (int n = 0; n < kManyAreas; ++n) {
      const off_t at = static_cast<off_t>(n) * static_cast<off_t>(kRecordSize);
      Check(::pread(fd, record.bytes.data(), kRecordSize, at) == kRecordSize, "pread");
      Check(::pwrite(copy, record.bytes.data(), kRecordSize, at) == kRecordSize, "pwrite");
    }
    Check(::fsync(copy) == 0, "fsync");
    ::close(copy);
    Check(::rename(kScratchFileName, kAreaFileName) == 0, "rename");
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    Check(::fsync(dir) == 0, "fsync directory");
    ::close(dir);
    ::close(fd);
  }
}

// Keeps the mean real time of every benchmark, in seconds, besides printing as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "areatool-bench-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(pattern);

  benchmark::RegisterBenchmark("export_csv_32767", Export, "csv");
  benchmark::RegisterBenchmark("export_json_32767", Export, "json");
  benchmark::RegisterBenchmark("import_csv_32767", Import, "csv");
  benchmark::RegisterBenchmark("import_json_32767", Import, "json");
  benchmark::RegisterBenchmark("rewrite_32767_floor", RewriteFloor);
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto floor = reporter.seconds.find("rewrite_32767_floor");
  bool all_met = true;
  if (floor != reporter.seconds.end()) {
    std::printf("\n%-40s %12s %12s %7s %6s\n", "figure", "measured", "floor", "ratio", "goal");
    for (const char* name :
         {"export_csv_32767", "export_json_32767", "import_csv_32767", "import_json_32767"}) {
      const auto measured = reporter.seconds.find(name);
      if (measured == reporter.seconds.end()) continue;
      const double ratio = measured->second / floor->second;
      all_met = all_met && ratio <= kGoal;
      std::printf("%-40s %9.2f ms %9.2f ms %7.2f <=%-4.1f%s\n", name, measured->second * 1e3,
                  floor->second * 1e3, ratio, kGoal, ratio <= kGoal ? "" : "  MISSED");
    }
  }

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
  return all_met ? 0 : 1;
}
