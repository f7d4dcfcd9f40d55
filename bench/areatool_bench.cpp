// SPDX-License-Identifier: MIT
// areatool's commands on 32767 areas, measured in the same run beside two references: the bytes
// floor of an import (the text read and the new file written in one call each, flushed and
// renamed), and the parse alone of the same text by python3's own csv and json modules, when
// python3 is there. After the runs two tables print each figure, its reference and their ratio
// against the goal. Run it on one processor (taskset -c 0) for figures that compare.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "areafile/file_location.h"
#include "areafile/record.h"
#include "areatool/tool.h"
#include "bench/floor_table.h"
#include "tools/sample_board.h"

namespace {

using areafile::kAreaFileName;

constexpr int kManyAreas = 32767;
constexpr double kFloorGoal = 2.0;
constexpr double kPythonGoal = 1.0;

using bench::Check;

std::vector<std::uint8_t> BoardBytes() {
  return tools::MakeSampleBoard({.seed = 15, .count = kManyAreas, .odd = true});
}

void WriteFile(const char* name, const void* bytes, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes, size) == static_cast<ssize_t>(size), "write");
  Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
}

void WriteBoard() {
  const std::vector<std::uint8_t> bytes = BoardBytes();
  WriteFile(kAreaFileName, bytes.data(), bytes.size());
}

// Runs areatool in-process; its output goes to `out`. Status 1 is check's for a board with
// problems, which the sample board's odd records are.
void Run(const std::vector<std::string>& args, std::ostream& out) {
  std::istringstream in;
  std::ostringstream err;
  const areatool::OutputText text("UTF-8");
  const int status = areatool::RunTool(args, {in, out, err, text});
  if (status != 0 && !(status == 1 && args.front() == "check")) {
    std::fprintf(stderr, "areatool failed: %s", err.str().c_str());
    std::exit(1);
  }
}

// The export of the board in each format, the text the imports and python read.
void WriteExports() {
  WriteBoard();
  for (const char* format : {"csv", "json"}) {
    std::ofstream out(std::string("areas.") + format, std::ios::binary | std::ios::trunc);
    Run({"export", "--format", format}, out);
  }
}

// A command whose output goes to a file, as `areatool list > list.txt` does.
void Command(benchmark::State& state, std::vector<std::string> args) {
  WriteBoard();
  for (auto _ : state) {
    std::ofstream out("out.txt", std::ios::binary | std::ios::trunc);
    Run(args, out);
  }
}

// Import of the export of the same board, through the safe rewrite.
void Import(benchmark::State& state, const char* format) {
  WriteExports();
  const std::string name = std::string("areas.") + format;
  std::ostringstream none;
  for (auto _ : state) {
    // An import that would write the same bytes writes nothing: each one starts from the odd
    // board, which the import changes.
    state.PauseTiming();
    WriteBoard();
    state.ResumeTiming();
    Run({"import", "--format", format, name}, none);
  }
}

// The bytes floor of an import: the text read in one call, the new file written in one call,
// flushed, renamed over the area file, the directory flushed.
void ImportFloor(benchmark::State& state, const char* format) {
  WriteExports();
  const std::string name = std::string("areas.") + format;
  const std::vector<std::uint8_t> board = BoardBytes();
  const std::size_t records = board.size() / areafile::kRecordSize * areafile::kRecordSize;
  for (auto _ : state) {
    const int in = ::open(name.c_str(), O_RDONLY);
    Check(in >= 0, "open text");
    struct stat info {};
    Check(::fstat(in, &info) == 0, "fstat");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    Check(::read(in, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "read");
    ::close(in);
    benchmark::DoNotOptimize(text.data());
    WriteFile("scratch.dat", board.data(), records);
    Check(::rename("scratch.dat", kAreaFileName) == 0, "rename");
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    Check(::fsync(dir) == 0, "fsync directory");
    ::close(dir);
  }
}

// python3's parse alone of the two exports, each the mean of a few runs: the seconds of the csv
// module reading every row and of the json module loading the array; none without python3.
bool PythonParse(bench::CollectingReporter& reporter) {
  WriteExports();
  {
    std::ofstream script("parse.py");
    script << "import csv, json, time\n"
              "def mean(f, runs=5):\n"
              "    f()\n"
              "    start = time.perf_counter()\n"
              "    for _ in range(runs): f()\n"
              "    return (time.perf_counter() - start) / runs\n"
              "def rows():\n"
              "    with open('areas.csv', newline='', encoding='utf-8') as f: list(csv.reader(f))\n"
              "def array():\n"
              "    with open('areas.json', encoding='utf-8') as f: json.load(f)\n"
              "print(mean(rows), mean(array))\n";
  }
  FILE* python = ::popen("python3 parse.py 2>/dev/null", "r");
  if (python == nullptr) return false;
  double csv = 0;
  double json = 0;
  const bool read = std::fscanf(python, "%lf %lf", &csv, &json) == 2;
  const bool ran = ::pclose(python) == 0;
  if (!read || !ran) return false;
  reporter.seconds["python_csv_parse"] = csv;
  reporter.seconds["python_json_parse"] = json;
  return true;
}

constexpr bench::Figure kFloorFigures[] = {
    {"import_csv_32767", "import_csv_floor", "import CSV of 32767 areas", kFloorGoal},
    {"import_json_32767", "import_json_floor", "import JSON of 32767 areas", kFloorGoal},
};

constexpr bench::Figure kPythonFigures[] = {
    {"list_32767", "python_csv_parse", "list of 32767 areas", kPythonGoal},
    {"check_32767", "python_csv_parse", "check of 32767 areas", kPythonGoal},
    {"export_csv_32767", "python_csv_parse", "export CSV of 32767 areas", kPythonGoal},
    {"import_csv_32767", "python_csv_parse", "import CSV of 32767 areas", kPythonGoal},
    {"export_json_32767", "python_json_parse", "export JSON of 32767 areas", kPythonGoal},
    {"import_json_32767", "python_json_parse", "import JSON of 32767 areas", kPythonGoal},
};

}  // namespace

int main(int argc, char** argv) {
  const bench::ScratchDirectory scratch("areatool-bench");
  benchmark::RegisterBenchmark("list_32767", Command, std::vector<std::string>{"list"});
  benchmark::RegisterBenchmark("check_32767", Command, std::vector<std::string>{"check"});
  benchmark::RegisterBenchmark("export_csv_32767", Command,
                               std::vector<std::string>{"export", "--format", "csv"});
  benchmark::RegisterBenchmark("export_json_32767", Command,
                               std::vector<std::string>{"export", "--format", "json"});
  benchmark::RegisterBenchmark("import_csv_32767", Import, "csv");
  benchmark::RegisterBenchmark("import_json_32767", Import, "json");
  benchmark::RegisterBenchmark("import_csv_floor", ImportFloor, "csv");
  benchmark::RegisterBenchmark("import_json_floor", ImportFloor, "json");
  benchmark::Initialize(&argc, argv);
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool met = bench::PrintFigures(reporter, kFloorFigures);
  if (PythonParse(reporter)) {
    met = bench::PrintFigures(reporter, kPythonFigures, "python3") && met;
  } else {
    std::printf("\n(no python3: its parse times are not shown)\n");
  }
  return met ? 0 : 1;
}
