// SPDX-License-Identifier: MIT
// Any text given to the import's readers, as CSV and as JSON: each gives records or a refusal,
// never a crash. A clean reading holds no more records than the file takes; a refusal says at
// least one problem, each at a line of the text, and no message carries a raw control
// character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areatool/area_builder.h"
#include "areatool/csv_format.h"
#include "areatool/json_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::size_t LinesOf(const std::string& text) {
  std::size_t lines = 1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n')))
      ++lines;
  }
  return lines;
}

void CheckReading(const std::string& text, bool json) {
  areatool::AreaBuilder builder;
  std::vector<areatool::Problem> problems;
  const areatool::RowSink sink = [&builder](const areatool::ImportRow& row) { builder.Add(row); };
  if (json) {
    areatool::ReadJson(text, sink, problems);
  } else {
    areatool::ReadCsv(text, sink, problems);
  }
  for (areatool::Problem& problem : problems)
    builder.AddProblem(std::move(problem));
  const std::vector<areatool::Problem> all = builder.Problems(text);
  if (all.empty()) {
    Check(builder.Records().size() <= static_cast<std::size_t>(areafile::kMaxAreas));
    Check(builder.Records().size() == builder.Rows());
    return;
  }
  const std::size_t lines = LinesOf(text);
  for (const areatool::Problem& problem : all) {
    Check(problem.line >= 1 && problem.line <= lines);
    Check(!problem.text.empty());
    for (const char c : areatool::FormatProblem("in", problem)) {
      const auto byte = static_cast<unsigned char>(c);
      Check(byte >= 0x20 && byte != 0x7F);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReading(text, false);
  CheckReading(text, true);
  return 0;
}
