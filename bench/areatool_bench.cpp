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
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/file_location.h"
#include "areatool/tool.h"
#include "bench/floor_table.h"
#include "tools/sample_board.h"

namespace {

using areafile::FileAreaRecord;
using areafile::kAreaFileName;
using areafile::kRecordSize;
using areafile::kScratchFileName;

constexpr int kManyAreas = 32767;
constexpr double kGoal = 2.0;

using bench::Check;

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
  for (auto _ : state) {
    // An import that would write the same bytes writes nothing: each one starts from the odd
    // board, which the import changes.
    state.PauseTiming();
    WriteBoard();
    state.ResumeTiming();
    Run({"import", "--format", format, "areas.txt"}, none);
  }
}

// The rewrite's floor: every record read and written to a new file, the flush of the copy, the
// rename and the flush of the directory.
void RewriteFloor(benchmark::State& state) {
  WriteBoard();
  for (auto _ : state) {
    const int fd = ::open(kAreaFileName, O_RDONLY);
    Check(fd >= 0, "open");
    bench::CopyThroughScratch(fd, kManyAreas);
    ::close(fd);
  }
}

constexpr bench::Figure kFigures[] = {
    {"export_csv_32767", "rewrite_32767_floor", "export CSV of 32767 areas", kGoal},
    {"export_json_32767", "rewrite_32767_floor", "export JSON of 32767 areas", kGoal},
    {"import_csv_32767", "rewrite_32767_floor", "import CSV of 32767 areas", kGoal},
    {"import_json_32767", "rewrite_32767_floor", "import JSON of 32767 areas", kGoal},
};

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchDirectory scratch("areatool-bench");
  benchmark::RegisterBenchmark("export_csv_32767", Export, "csv");
  benchmark::RegisterBenchmark("export_json_32767", Export, "json");
  benchmark::RegisterBenchmark("import_csv_32767", Import, "csv");
  benchmark::RegisterBenchmark("import_json_32767", Import, "json");
  benchmark::RegisterBenchmark("rewrite_32767_floor", RewriteFloor);
  benchmark::Initialize(&argc, argv);
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::PrintFigures(reporter, kFigures) ? 0 : 1;
}
