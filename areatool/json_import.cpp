// SPDX-License-Identifier: MIT
#include "areatool/json_import.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

#include "areafile/area_file.h"
#include "areatool/json_reader.h"

namespace areatool {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kMostPieces = 8;

bool IsJsonBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cuts the text into up to `pieces` pieces of about equal size. Each cut follows the first
// closing brace at or past its share of the text that has a comma after it (blanks between
// allowed); whether that brace really ends an area, only reading the pieces tells.
std::vector<JsonPart> CutBetweenAreas(std::string_view text, std::size_t pieces) {
  std::vector<JsonPart> parts;
  std::size_t start = 0;
  int line = 1;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t brace = text.find('}', std::max(start, k * text.size() / pieces));
    std::size_t after = brace;
    while (brace != std::string_view::npos) {
      after = brace + 1;
      while (after < text.size() && IsJsonBlank(text[after]))
        ++after;
      if (after < text.size() && text[after] == ',') break;
      brace = text.find('}', after);
    }
    if (brace == std::string_view::npos) break;
    parts.push_back({text.substr(start, brace + 1 - start), line, start == 0, false});
    const std::size_t next = after + 1;
    line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                        text.begin() + static_cast<std::ptrdiff_t>(next), '\n'));
    start = next;
  }
  parts.push_back({text.substr(start), line, start == 0, true});
  return parts;
}

struct PieceRead {
  AreaBuilder builder;
  std::vector<Problem> problems;
  bool whole = false;  // the piece was a run of whole areas
};

void ReadPiece(const JsonPart& part, PieceRead& read) {
  try {
    const RowSink sink = [&read](const ImportRow& row) { read.builder.Add(row); };
    read.whole = ReadJsonPart(part, sink, read.problems);
  } catch (...) {
    // The text is then read again whole on the caller's thread, where a failure such as
    // running out of memory reaches the caller.
    read.whole = false;
  }
}

}  // namespace

std::size_t JsonPieces(std::size_t text_size) {
  const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(text_size / kPieceBytes, 1, std::min(processors, kMostPieces));
}

std::size_t ImportJson(std::string_view text, std::size_t pieces, AreaBuilder& builder,
                       std::vector<Problem>& problems) {
  const RowSink sink = [&builder](const ImportRow& row) { builder.Add(row); };
  const std::vector<JsonPart> parts = CutBetweenAreas(text, pieces);
  if (parts.size() == 1) {
    ReadJson(text, sink, problems);
    return 1;
  }

  std::vector<PieceRead> reads(parts.size());
  {
    std::vector<std::jthread> threads;
    threads.reserve(parts.size() - 1);
    for (std::size_t k = 1; k < parts.size(); ++k) {
      try {
        threads.emplace_back(ReadPiece, std::cref(parts[k]), std::ref(reads[k]));
      } catch (const std::system_error&) {
        ReadPiece(parts[k], reads[k]);  // no thread to be had: read it here
      }
    }
    ReadPiece(parts[0], reads[0]);
  }  // every thread joined

  int rows = builder.Rows();
  bool whole = true;
  for (const PieceRead& read : reads) {
    rows += read.builder.Rows();
    whole = whole && read.whole;
  }
  if (!whole || rows > areafile::kMaxAreas) {
    ReadJson(text, sink, problems);
    return 1;
  }
  for (PieceRead& read : reads) {
    builder.Append(std::move(read.builder));
    problems.insert(problems.end(), std::make_move_iterator(read.problems.begin()),
                    std::make_move_iterator(read.problems.end()));
  }
  return parts.size();
}

}  // namespace areatool
