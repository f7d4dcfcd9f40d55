// SPDX-License-Identifier: MIT
// areatool's commands on 32767 areas as whole processes, as a person runs them, each beside its
// floor measured in the same run: the least work of its bytes (the board read in one call and
// the output written in one; for an import, the text read in one call and the new file written
// in one, flushed and renamed). Every command must finish within 250 ms. python3's own csv and
// json modules reading the same texts are measured in the same run for comparison, and the peak
// memory of the exports is reported. Run it on one processor (taskset -c 0) for figures that
// compare.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "areafile/file_location.h"
#include "areafile/record.h"
#include "bench/floor_table.h"
#include "tools/sample_board.h"

extern char** environ;

namespace {

using areafile::kAreaFileName;
using bench::Check;
using Clock = std::chrono::steady_clock;

constexpr int kManyAreas = 32767;
constexpr int kRuns = 5;
constexpr double kBudgetMs = 250;
constexpr double kExportMemoryBudgetMb = 13;

std::vector<std::uint8_t> BoardBytes() {
  return tools::MakeSampleBoard({.seed = 15, .count = kManyAreas, .odd = true});
}

// Runs `program` with `args`, its standard output into `out`, standard error and input none;
// the wall-clock time from its start to its end. Status 1 is check's for a board with
// problems, which the sample board's odd records are.
double RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const char* out) {
  std::vector<std::string> copies = {program};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  Check(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0, "posix_spawn");
  int status = 0;
  Check(waitpid(pid, &status, 0) == pid, "waitpid");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0 && !(code == 1 && std::find(args.begin(), args.end(), "check") != args.end())) {
    std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), code);
    std::exit(1);
  }
  return seconds;
}

double RunAreatool(const std::vector<std::string>& args, const char* out) {
  return RunProgram(AREATOOL_BINARY, args, out);
}

// The peak resident memory of areatool with `args`, in MB, as GNU time tells it: a process's
// own count would start from the memory of this one, from which it was made. None (negative)
// without /usr/bin/time.
double PeakMemory(const std::vector<std::string>& args) {
  constexpr const char* kTime = "/usr/bin/time";
  if (::access(kTime, X_OK) != 0) return -1;
  std::vector<std::string> timed = {"-f", "%M", "-o", "peak.txt", AREATOOL_BINARY};
  timed.insert(timed.end(), args.begin(), args.end());
  RunProgram(kTime, timed, "out.txt");
  double kilobytes = -1;
  std::ifstream("peak.txt") >> kilobytes;
  return kilobytes < 0 ? -1 : kilobytes / 1024;
}

std::vector<char> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const char* name, const void* bytes, std::size_t size, bool flush) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0, "open");
  Check(::write(fd, bytes, size) == static_cast<ssize_t>(size), "write");
  if (flush) Check(::fsync(fd) == 0, "fsync");
  ::close(fd);
}

// The whole file `name` read in one call.
std::string ReadWhole(const char* name) {
  const int in = ::open(name, O_RDONLY);
  Check(in >= 0, "open");
  struct stat info {};
  Check(::fstat(in, &info) == 0, "fstat");
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  Check(::read(in, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "read");
  ::close(in);
  return text;
}

// The floor of a command that reads the board and writes `output` bytes: both in one call.
double ReadAndWriteFloor(std::size_t output) {
  const std::string out(output, 'x');
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    const std::string board = ReadWhole(kAreaFileName);
    WriteFile("floor.txt", out.data(), out.size(), false);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return bench::Median(times);
}

// The floor of an import: the text read in one call, the new file written in one call, flushed,
// renamed over the area file, the directory flushed.
double ImportFloor(const char* text_name, const std::vector<std::uint8_t>& board) {
  const std::size_t records = board.size() / areafile::kRecordSize * areafile::kRecordSize;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    const std::string text = ReadWhole(text_name);
    WriteFile("scratch.dat", board.data(), records, true);
    Check(::rename("scratch.dat", kAreaFileName) == 0, "rename");
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    Check(::fsync(dir) == 0, "fsync directory");
    ::close(dir);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return bench::Median(times);
}

// python3's parse alone of the two exports, each the mean of a few runs: the seconds of the csv
// module reading every row and of the json module loading the array; false without python3.
bool PythonParse(double& csv, double& json) {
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
  const bool read = std::fscanf(python, "%lf %lf", &csv, &json) == 2;
  const bool ran = ::pclose(python) == 0;
  return read && ran;
}

}  // namespace

int main() {
  const bench::ScratchDirectory scratch("areatool-bench");
  const std::vector<std::uint8_t> board = BoardBytes();
  bench::WriteAreaFile(board);
  RunAreatool({"export", "--format", "csv"}, "areas.csv");
  RunAreatool({"export", "--format", "json"}, "areas.json");

  std::vector<bench::TableRow> rows;
  std::vector<bench::TableRow> memory;
  const struct {
    const char* title;
    std::vector<std::string> args;
  } commands[] = {
      {"areatool list, 32767 areas", {"list"}},
      {"areatool check, 32767 areas", {"check"}},
      {"areatool export CSV, 32767 areas", {"export", "--format", "csv"}},
      {"areatool export JSON, 32767 areas", {"export", "--format", "json"}},
  };
  for (const auto& command : commands) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
      times.push_back(RunAreatool(command.args, "out.txt"));
    const double floor = ReadAndWriteFloor(FileBytes("out.txt").size());
    rows.push_back(bench::TimeRow(command.title, bench::Median(times), floor, 0, kBudgetMs));
    const double peak = command.args.front() == "export" ? PeakMemory(command.args) : -1;
    if (peak > 0) {
      bench::TableRow row{.title = std::string(command.title) + ", peak memory"};
      char text[32];
      std::snprintf(text, sizeof text, "%.1f MB", peak);
      row.figure = text;
      std::snprintf(text, sizeof text, "<= %.0f MB", kExportMemoryBudgetMb);
      row.budget = text;
      row.verdict = peak <= kExportMemoryBudgetMb ? "ok" : "MISSED";
      memory.push_back(row);
    }
  }
  for (const char* format : {"csv", "json"}) {
    const std::string name = std::string("areas.") + format;
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      // An import that would write the same bytes writes nothing: each one starts from the odd
      // board, which the import changes.
      bench::WriteAreaFile(board);
      times.push_back(RunAreatool({"import", "--format", format, name}, "out.txt"));
    }
    const double floor = ImportFloor(name.c_str(), board);
    const std::string title = std::string("areatool import ") +
                              (format == std::string("csv") ? "CSV" : "JSON") + ", 32767 areas";
    rows.push_back(bench::TimeRow(title.c_str(), bench::Median(times), floor, 0, kBudgetMs));
  }
  rows.insert(rows.end(), memory.begin(), memory.end());
  double csv = 0;
  double json = 0;
  if (PythonParse(csv, json)) {
    rows.push_back(bench::TimeRow("python3 csv.reader of the CSV export", csv, -1, 0, 0));
    rows.push_back(bench::TimeRow("python3 json.load of the JSON export", json, -1, 0, 0));
  } else {
    std::printf("(no python3: its parse times are not shown)\n");
  }
  return bench::PrintTable(rows) ? 0 : 1;
}
