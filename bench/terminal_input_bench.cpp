// SPDX-License-Identifier: MIT
// The real program in a pseudo-terminal: a megabyte written to it as fast as it takes it, typed
// into the editor's Description box, and pasted there. Each figure runs until the program has
// taken every byte and drawn the mark typed after them; the time is the wall clock's. And the
// start-up, from the program's start to the About window drawn, beside one full draw of that
// window (after a resize), which it must stay within twice of.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/floor_table.h"
#include "tools/sample_board.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

class Program {
 public:
  Program() {
    directory_ = std::filesystem::temp_directory_path() /
                 ("areaedit-input-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    const auto board = tools::MakeSampleBoard({.seed = 7, .count = 2000});
    std::ofstream(directory_ / "VIVUDUZ.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(board.data()),
               static_cast<std::streamsize>(board.size()));
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = std::chrono::steady_clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      execl(AREAEDIT_BINARY, AREAEDIT_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Program() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    std::filesystem::remove_all(directory_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Forgets what the program wrote so far.
  void Forget() { output_.clear(); }

  // The seconds since the program was started.
  double SecondsSinceStart() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }

  // Gives the terminal `rows` rows of 80 columns; the program draws its whole screen again.
  void Resize(unsigned short rows) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = 80;
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("TIOCSWINSZ failed");
  }

  // Writes the bytes, reading what the program draws meanwhile so that it never waits on us.
  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      std::array<pollfd, 1> fds = {{{master_, POLLIN | POLLOUT, 0}}};
      poll(fds.data(), fds.size(), 1000);
      Drain();
      const ssize_t written =
          write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
      if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Reads what the program draws until it holds the text.
  void WaitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) {
        int status = 0;
        const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
        throw std::runtime_error(
            "the program never showed " + std::string(text) +
            (ended ? " (it ended, status " + std::to_string(status) + ")" : "") + "; it showed " +
            output_.substr(output_.size() - std::min<std::size_t>(output_.size(), 300)));
      }
      std::array<pollfd, 1> fds = {{{master_, POLLIN, 0}}};
      poll(fds.data(), fds.size(), 100);
      Drain();
    }
  }

 private:
  void Drain() {
    std::array<char, 65536> buffer{};
    for (;;) {
      const ssize_t got = read(master_, buffer.data(), buffer.size());
      if (got <= 0) return;
      output_.append(buffer.data(), static_cast<std::size_t>(got));
    }
  }

  std::filesystem::path directory_;
  std::chrono::steady_clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

std::string Repeated(std::string_view piece, std::size_t size) {
  std::string bytes;
  while (bytes.size() < size)
    bytes.append(piece);
  bytes.resize(size - size % piece.size());
  return bytes;
}

// Typed after the megabyte; the box then ends in it. Upper-case letters that no terminal
// control sequence uses, and no two rounds in a row alike, so that the screen always changes
// and the drawing always holds the whole mark.
std::string_view Mark(std::size_t round) {
  static constexpr std::array<std::string_view, 3> kMarks = {"UVW", "QRY", "NIZ"};
  return kMarks[round % kMarks.size()];
}

// The editor of the first area, its Description box focused.
void OpenDescription(Program& program) {
  program.WaitFor("Pimlo's");
  program.Send("\r");
  program.WaitFor("Zare Devi");
  program.Send("\033e");
  program.WaitFor("Area Number");
  program.Send("\t");
}

void BM_TypedIntoTheDescriptionBox(benchmark::State& state) {
  Program program;
  OpenDescription(program);
  const std::string text = Repeated("the quick brown fox jumps over the lazy dog ", kMegabyte);
  std::size_t round = 0;
  for (auto _ : state) {
    program.Forget();
    program.Send(text);
    const std::string_view mark = Mark(round++);
    program.Send(mark);
    program.WaitFor(mark);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TypedIntoTheDescriptionBox)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_PastedIntoTheDescriptionBox(benchmark::State& state) {
  Program program;
  OpenDescription(program);
  std::string paste = "\033[200~";
  paste.append(Repeated("files\tof the board\r\n", kMegabyte)).append("\033[201~");
  std::size_t round = 0;
  for (auto _ : state) {
    program.Forget();
    program.Send(paste);
    const std::string_view mark = Mark(round++);
    program.Send(mark);
    program.WaitFor(mark);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(paste.size()));
}
BENCHMARK(BM_PastedIntoTheDescriptionBox)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Written last in a whole screen: the bottom right cell goes out with the terminal's wrap at
// the margin turned off and then on again.
constexpr std::string_view kScreenEnd = "\033[?7h";

// The program's start to the About window drawn, its first screen whole.
void BM_StartupToTheAboutWindow(benchmark::State& state) {
  for (auto _ : state) {
    Program program;
    program.WaitFor(kScreenEnd);
    state.SetIterationTime(program.SecondsSinceStart());
  }
}
BENCHMARK(BM_StartupToTheAboutWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();

// The start of a process that does nothing, /bin/true, in a pseudo-terminal of its own, to its
// end: the share of the start-up that any program takes.
void BM_StartOfAProcessThatDoesNothing(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
      execl("/bin/true", "true", static_cast<char*>(nullptr));
      _exit(127);
    }
    waitpid(pid, nullptr, 0);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    close(master);
  }
}
BENCHMARK(BM_StartOfAProcessThatDoesNothing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();

// One full draw of the About window: a resize, then the whole screen drawn again.
void BM_FullDrawOfTheAboutWindow(benchmark::State& state) {
  Program program;
  program.WaitFor(kScreenEnd);
  std::size_t round = 0;
  for (auto _ : state) {
    program.Forget();
    const auto start = std::chrono::steady_clock::now();
    program.Resize(round++ % 2 == 0 ? 26 : 25);
    program.WaitFor(kScreenEnd);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_FullDrawOfTheAboutWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime();

constexpr bench::Figure kFigures[] = {
    {"BM_TypedIntoTheDescriptionBox", nullptr, "a megabyte typed into the program (pty)", 0, 200},
    {"BM_PastedIntoTheDescriptionBox", nullptr, "a megabyte pasted into the program (pty)", 0, 200},
    {"BM_StartupToTheAboutWindow", "BM_FullDrawOfTheAboutWindow",
     "start-up to About drawn (pty) / one full draw", 2.0},
    {"BM_StartOfAProcessThatDoesNothing", nullptr, "start and end of /bin/true (pty), for scale"},
};

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintFigures(argc, argv, kFigures);
}
