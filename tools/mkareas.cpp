// SPDX-License-Identifier: MIT
// mkareas: writes a sample VIVUDUZ.DAT.
//
//   mkareas [--seed S] [--odd] [--count N] FILE
//   mkareas -h | --help | --version
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "areaedit/version.h"
#include "tools/sample_board.h"

namespace {

// Tells a wrong command line from a file that could not be written, which ends with status 1.
constexpr int kUsageStatus = 2;

constexpr char kUsage[] =
    "usage: mkareas [--seed S] [--odd] [--count N] FILE\n"
    "       mkareas -h | --help | --version\n"
    "  writes FILE as a VIVUDUZ.DAT of N areas (default 40, at most 32767) with\n"
    "  made-up descriptions, DOS paths, flags and levels; the same seed S (default 1)\n"
    "  gives the same file. --odd adds records met in files written elsewhere: a\n"
    "  description length above 40, a flag byte of 2, a negative level, a tail that\n"
    "  is not zero, and a trailing partial record.\n";

int Usage(const char* why) {
  std::fprintf(stderr, "mkareas: %s\n%s", why, kUsage);
  return kUsageStatus;
}

// Accepts a number only if it fills the whole text and lies in low ... high. On failure `value` is
// untouched, so the option keeps its default.
template <typename T>
bool ParseNumber(std::string_view text, T low, T high, T& value) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The first test catches an empty text and a number too large for T, the second one trailing
  // characters, as in "12x".
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tools::SampleBoardOptions options;
  const char* file = nullptr;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // As the other two programs: help and version on standard output, nothing written.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("mkareas %s\n", areaedit::kVersion);
      return 0;
    }
    if (arg == "--odd") {
      options.odd = true;
    } else if (arg == "--seed" || arg == "--count") {
      if (k + 1 >= argc) return Usage("a number must follow --seed and --count");
      // Stepping `k` here takes the number out of the loop, which would otherwise treat it as
      // FILE.
      const std::string_view value = argv[++k];
      const bool ok = arg == "--seed"
                          ? ParseNumber<std::uint32_t>(value, 0, UINT32_MAX, options.seed)
                          : ParseNumber<int>(value, 0, 32767, options.count);
      // A lone "-" passes as an ordinary file name; it does not mean standard output.
      if (!ok) return Usage("the seed is 0 ... 4294967295 and the count 0 ... 32767");
    } else if (arg.starts_with("-") && arg != "-") {
      return Usage("unknown option");
    } else if (file != nullptr) {
      return Usage("only one FILE");
    } else {
      file = argv[k];
    }
  }
  // Checked after the loop, so options may stand before or after FILE.
  if (file == nullptr) return Usage("FILE is missing");

  const std::vector<std::uint8_t> bytes = tools::MakeSampleBoard(options);
  // "wb" empties an existing file, so it is opened only once the arguments are accepted and the
  // bytes are ready.
  std::FILE* out = std::fopen(file, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "mkareas: %s: %s\n", file, std::strerror(errno));
    return 1;
  }
  // With a count of 0 and no --odd there are no bytes; 0 written equals 0 wanted, and an empty
  // file is a success.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose comes first in the condition so that it runs even after a short write; buffered bytes
  // may fail to reach the disk only at this point.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "mkareas: %s: %s\n", file, std::strerror(errno));
    return 1;
  }
  return 0;
}
