// SPDX-License-Identifier: MIT
// mkareas: writes a sample VIVUDUZ.DAT.
//
//   mkareas [--seed S] [--odd] [--count N] [--force] FILE
//   mkareas -h | --help | --version
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "areaedit/version.h"
#include "tools/sample_board.h"

namespace {

// Status for a bad command line; a file that cannot be made or written ends with 1 instead.
constexpr int kUsageStatus = 2;

constexpr char kUsage[] =
    "usage: mkareas [--seed S] [--odd] [--count N] [--force] FILE\n"
    "       mkareas -h | --help | --version\n"
    "  writes FILE as a VIVUDUZ.DAT of N areas (default 40, at most 32767) with\n"
    "  made-up descriptions, DOS paths, flags and levels; the same seed S (default 1)\n"
    "  gives the same file. --odd adds records met in files written elsewhere: a\n"
    "  description length above 40, a flag byte of 2, a negative level, a tail that\n"
    "  is not zero, and a trailing partial record. An existing FILE is replaced only\n"
    "  with --force.\n";

// Prints the reason and the usage text on standard error and hands back the exit status, so that
// main can return the call's result directly.
int Usage(const std::string& why) {
  std::fprintf(stderr, "mkareas: %s\n%s", why.c_str(), kUsage);
  return kUsageStatus;
}

// Reads the whole of the text as a decimal number within low..high. On failure value keeps what it
// held, so a default in the options survives.
template <typename T>
bool ParseNumber(std::string_view text, T low, T high, T& value) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // An error covers empty text, a leading '+' and a number too big for T, such as 4294967296 for
  // the seed. The end check refuses leftovers: "12x" parses as 12 but stops at the x.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tools::SampleBoardOptions options;
  const char* file = nullptr;
  bool force = false;
  // Arguments are handled left to right and the first one that decides wins: "--bogus --help" is a
  // usage error, "--help --bogus" prints the help.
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
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--seed" || arg == "--count") {
      if (k + 1 >= argc) return Usage(std::string(arg) + " needs a number after it");
      // Steps past the value so the loop does not take it for FILE. Whatever follows is used as
      // the number: "--seed --odd" fails on '--odd'.
      const std::string_view value = argv[++k];
      if (arg == "--seed" && !ParseNumber<std::uint32_t>(value, 0, UINT32_MAX, options.seed)) {
        return Usage("the seed is a whole number from 0 to 4294967295, not '" + std::string(value) +
                     "'");
      }
      if (arg == "--count" && !ParseNumber<int>(value, 0, 32767, options.count)) {
        return Usage("the count is a whole number from 0 to 32767, not '" + std::string(value) +
                     "'");
      }
    } else if (arg.starts_with("-") && arg != "-") {
      // A lone "-" passes on as an ordinary file name.
      return Usage("unknown option '" + std::string(arg) + "'");
    } else if (file != nullptr) {
      return Usage("only one FILE");
    } else {
      file = argv[k];
    }
  }
  if (file == nullptr) return Usage("FILE is missing");

  const std::vector<std::uint8_t> bytes = tools::MakeSampleBoard(options);
  // A board's real VIVUDUZ.DAT is never replaced by a sample without --force: "x" makes the
  // file only when no entry of that name exists (a link to one included).
  std::FILE* out = std::fopen(file, force ? "wb" : "wbx");
  if (out == nullptr && errno == EEXIST) {
    std::fprintf(stderr, "mkareas: %s already exists; --force replaces it\n", file);
    return 1;
  }
  if (out == nullptr) {
    std::fprintf(stderr, "mkareas: %s: %s\n", file, std::strerror(errno));
    return 1;
  }
  // The result is kept rather than acted on at once, because the file must be closed either way.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose comes first in the condition so that it runs even after a short write; buffered bytes
  // may fail to reach the disk only here.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "mkareas: %s: %s\n", file, std::strerror(errno));
    return 1;
  }
  return 0;
}
