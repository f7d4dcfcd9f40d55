// SPDX-License-Identifier: MIT
// A JSON import read in pieces at the same time gives exactly what reading the text whole gives:
// the same records and the same problems at the same lines, wherever the cuts fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "areatool/area_builder.h"
#include "areatool/area_values.h"
#include "areatool/json_format.h"
#include "areatool/json_import.h"
#include "areatool/json_reader.h"
#include "tests/areatool/support.h"
#include "tools/sample_board.h"

namespace areatool::testing {
namespace {

using areafile::FileAreaRecord;

// The two readings are compared by records and problems one at a time, not as whole structs,
// because pieces stays 0 for a text read by ReadWhole.
struct Outcome {
  std::vector<FileAreaRecord> records;
  std::vector<std::string> problems;  // as the import prints them
  std::size_t pieces = 0;             // how many pieces the text was read in
};

// Both ways of reading end here, so the reader's own problems join those the builder already holds
// in the same manner. The elements of problems are moved from and must not be read afterwards.
Outcome Finished(AreaBuilder& builder, std::vector<Problem>& problems) {
  for (Problem& problem : problems)
    builder.AddProblem(std::move(problem));
  Outcome outcome;
  outcome.records = builder.Records();
  for (const Problem& problem : builder.Problems())
    outcome.problems.push_back(FormatProblem("in.json", problem));
  return outcome;
}

Outcome ReadWhole(std::string_view text) {
  AreaBuilder builder;
  std::vector<Problem> problems;
  ReadJson(
      text, [&builder](const ImportRow& row) { builder.Add(row); }, problems);
  return Finished(builder, problems);
}

// The count kept is the one ImportJson returns, not the one asked for: the tests expect 1 where
// the cuts cannot be used.
Outcome ReadInPieces(std::string_view text, std::size_t pieces) {
  AreaBuilder builder;
  std::vector<Problem> problems;
  const std::size_t read = ImportJson(text, pieces, builder, problems);
  Outcome outcome = Finished(builder, problems);
  outcome.pieces = read;
  return outcome;
}

// The JSON export of a sample board with odd records.
std::string ExportedJson(int count, std::uint32_t seed) {
  const std::vector<std::uint8_t> bytes =
      tools::MakeSampleBoard({.seed = seed, .count = count, .odd = true});
  AreaExport values;
  std::string out;
  AppendJsonStart(out);
  for (int n = 0; n < count; ++n) {
    FileAreaRecord record;
    // Records lie end to end, 256 bytes each, so area n = 2 is copied from bytes 512 to 767.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n) * 256, 256, record.bytes.begin());
    AppendJsonArea(values.Next(record), n == 0, out);
  }
  AppendJsonEnd(count == 0, out);
  return out;
}

// Where each area of the export starts: the offset of its "  {" line.
std::vector<std::size_t> AreaStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  // The pattern needs exactly two blanks between the line break and the brace, so a brace indented
  // deeper is passed over. Adding 1 steps off the line break onto the first blank.
  for (std::size_t at = text.find("\n  {"); at != std::string::npos;
       at = text.find("\n  {", at + 1))
    starts.push_back(at + 1);
  return starts;
}

// The text with the member of area `area` (from 1) named `name` given another value.
std::string WithMember(std::string text, int area, const std::string& name,
                       const std::string& value) {
  // The starts are searched anew on each call, since an earlier change to the text may have moved
  // the later areas. The area must exist, as the index is not checked.
  const std::size_t start = AreaStarts(text)[static_cast<std::size_t>(area - 1)];
  // The 4 stands for the two quotes, the colon and the blank: for AccessLevel the value begins 11
  // + 4 = 15 characters after the opening quote.
  const std::size_t at = text.find("\"" + name + "\": ", start) + name.size() + 4;
  // The old value is taken to end at the first comma or line break, so it must hold neither. The
  // new one is pasted in as it stands, which lets a case slip in a further member after it.
  const std::size_t end = text.find_first_of(",\n", at);
  return text.replace(at, end - at, value);
}

// The text with area `area` (from 1) replaced by `value`.
std::string WithArea(std::string text, int area, const std::string& value) {
  const std::size_t start = AreaStarts(text)[static_cast<std::size_t>(area - 1)];
  // The closing "\n  }" is 4 characters long, so the cut ends just after the brace and the comma
  // that follows stays. The value has to bring its own two blanks of indentation.
  return text.replace(start, text.find("\n  }", start) + 4 - start, value);
}

// The text without the member of area `area` (from 1) named `name`, one that is not the last.
std::string WithoutMember(std::string text, int area, const std::string& name) {
  const std::size_t start = AreaStarts(text)[static_cast<std::size_t>(area - 1)];
  // The whole line goes, from its indentation through its line break, and its comma with it.
  // Taking out the last member instead would leave the comma before it dangling and break the
  // JSON.
  const std::size_t at = text.find("    \"" + name + "\": ", start);
  return text.erase(at, text.find('\n', at) + 1 - at);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k)
    text += piece;
  return text;
}

// Built by appending, which GCC 12's optimiser does not take for overlapping copies.
std::string Joined(std::string first, const std::string& second) {
  first += second;
  return first;
}

// Nothing is escaped, so the text must hold no quote, backslash or control character if the result
// is to be one JSON string.
std::string Quoted(const std::string& text) {
  return Joined(Joined("\"", text), "\"");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after what was put in. Turning "\n" into "\r\n" would otherwise find the
  // same line break again and never end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The line an offset of the text is on.
int LineAt(const std::string& text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(),
                                         text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// What the reader hands over of each row: where it starts and, for each member, its line and
// its value as written.
std::vector<std::string> RowsRead(const std::vector<JsonPart>& parts, bool& whole) {
  std::vector<std::string> rows;
  std::vector<Problem> problems;
  whole = true;
  for (const JsonPart& part : parts) {
    // The call stands before "&& whole" so that each part is read even after one has failed; the
    // other way round, the rows of later parts would be missing. The problems found are collected
    // only because the call needs a place for them.
    whole = ReadJsonPart(
                part,
                [&rows](const ImportRow& row) {
                  std::string shown = std::to_string(row.line);
                  for (const Cell& cell : row.cells) {
                    shown += ' ';
                    shown += std::to_string(cell.line);
                    shown += ':';
                    shown += cell.text;
                  }
                  rows.push_back(shown);
                },
                problems) &&
            whole;
  }
  return rows;
}

TEST(JsonPieces, PiecesCutBetweenAreasAreReadAsTheWholeTextReadsThem) {
  const std::string text = ExportedJson(6, 2);
  const std::vector<std::size_t> starts = AreaStarts(text);
  // Cut before areas 3 and 5: each piece but the last ends with an area's brace, each but the
  // first starts after the comma that follows it.
  std::vector<JsonPart> parts;
  std::size_t from = 0;
  for (const std::size_t next : {starts[2], starts[4]}) {
    // The offset next points at the blanks before an area's brace, so searching backwards from it
    // finds the brace that closes the area before.
    const std::size_t brace = text.rfind('}', next);
    // The view is made before substr, so each part points into text instead of into a temporary
    // string; text must outlive parts. The line is that of the piece's first character: for a
    // later piece this is the line of the brace and comma before it, as the line break comes after
    // them.
    parts.push_back({std::string_view(text).substr(from, brace + 1 - from), LineAt(text, from),
                     from == 0, false});
    // The comma between two pieces belongs to neither of them.
    from = text.find(',', brace) + 1;
  }
  parts.push_back({std::string_view(text).substr(from), LineAt(text, from), false, true});

  bool whole = false;
  const std::vector<std::string> in_pieces = RowsRead(parts, whole);
  EXPECT_TRUE(whole);
  bool one_whole = false;
  EXPECT_EQ(in_pieces, RowsRead({JsonPart{text}}, one_whole));
  EXPECT_TRUE(one_whole);
  // Two areas come from each of the three pieces. The count also keeps two equally empty readings
  // from passing.
  EXPECT_EQ(in_pieces.size(), 6u);
}

// A brace at the end of a piece does not prove that an area ended there: in the FilePath case it
// closes the inner object while the area is still open. The return value has to tell such pieces
// apart.
TEST(JsonPieces, APieceThatIsNotARunOfWholeAreasIsToldApart) {
  const struct {
    const char* what;
    JsonPart part;
    // The verdict is about the shape of the piece, not its contents: a member such as Colour,
    // which is no field, leaves it true.
    bool whole;
  } cases[] = {
      {"areas", {"\n  {\"AccessLevel\": 1},\n  {\"Colour\": 2}", 4, false, false}, true},
      {"the last areas", {" {\"AccessLevel\": 1}\n]\n", 4, false, true}, true},
      {"cut inside a string", {"[\n  {\"Description\": \"a}", 1, true, false}, false},
      {"cut after an object inside an area",
       {" {\"FilePath\": {\"x\": 1}", 4, false, false},
       false},
      {"an array where an area belongs", {" [1]", 4, false, false}, false},
      {"a number where an area belongs", {" 7", 4, false, false}, false},
      {"not an array", {"{\"AccessLevel\": 1}", 1, true, true}, false},
      {"broken JSON", {" {\"AccessLevel\": 1,,}", 4, false, false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Problem> problems;
    EXPECT_EQ(ReadJsonPart(
                  c.part, [](const ImportRow&) {}, problems),
              c.whole);
  }
}

TEST(JsonPieces, AnImportReadInPiecesGivesWhatTheWholeTextGives) {
  const std::string good = ExportedJson(20, 9);
  // kInPieces wants exactly the number of pieces asked for and kWhole wants 1. With kEither the
  // number is left unchecked, since braces in strings or nested objects may or may not lie where a
  // cut falls; the records and problems must match all the same.
  enum class Read { kInPieces, kWhole, kEither };
  const struct {
    const char* what;
    std::string text;
    Read read;
  } cases[] = {
      {"good areas", good, Read::kInPieces},
      {"CR LF line ends and a byte-order mark",
       Joined("\xEF\xBB\xBF", Replaced(good, "\n", "\r\n")), Read::kInPieces},
      {"blanks and line breaks before the commas", Replaced(good, "},\n  {", "}\n  ,\n  {"),
       Read::kInPieces},
      {"problems of values and members in several areas",
       WithMember(WithMember(WithMember(good, 4, "AccessLevel", "40000"), 11, "PreviewFlag", "7"),
                  17, "FilePath", "12"),
       Read::kInPieces},
      {"a member that is not a field, and one given twice",
       WithMember(WithMember(good, 8, "CdRomFlag", "true, \"Colour\": 1"), 15, "CdRomFlag",
                  "true, \"AccessLevel\": 1"),
       Read::kInPieces},
      {"a missing member", WithoutMember(good, 13, "SearchableFlag"), Read::kInPieces},
      {"braces and commas in strings",
       WithMember(WithMember(WithMember(good, 3, "Description", "\"a}, {b\""), 9, "Description",
                             "\"c\\\"},\""),
                  14, "UploadPath", "\"}  , \""),
       Read::kEither},
      {"cuts inside a long string",
       WithMember(ExportedJson(2, 1), 1, "Description", Quoted(Repeated("},", 10000))),
       Read::kWhole},
      {"objects inside areas",
       WithMember(WithMember(good, 5, "FilePath", "{\"a\": {}}"), 12, "UploadPath",
                  "[{\"b\": 1}, {}]"),
       Read::kEither},
      {"an area that is not an object", WithArea(good, 16, "  [1, {}]"), Read::kWhole},
      {"a number where an area belongs", WithArea(good, 7, "  5"), Read::kWhole},
      {"broken JSON late in the text", WithMember(good, 18, "AccessLevel", "1,"), Read::kWhole},
      {"no closing bracket", good.substr(0, good.rfind(']')), Read::kWhole},
      {"something after the array", good + "[]", Read::kWhole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome whole = ReadWhole(c.text);
    // With at most 12 pieces for the 20 areas of the good text, there are enough areas for each
    // piece to get at least one.
    for (std::size_t pieces = 2; pieces <= 12; ++pieces) {
      SCOPED_TRACE(pieces);
      const Outcome in_pieces = ReadInPieces(c.text, pieces);
      EXPECT_EQ(in_pieces.records, whole.records);
      EXPECT_EQ(in_pieces.problems, whole.problems);
      if (c.read == Read::kInPieces) {
        EXPECT_EQ(in_pieces.pieces, pieces);
      } else if (c.read == Read::kWhole) {
        // One bad piece is enough to bring the count down to 1, even when the fault lies late, as
        // in area 18 of 20.
        EXPECT_EQ(in_pieces.pieces, 1u);
      }
    }
  }
}

TEST(JsonPieces, RandomChangesReadInPiecesGiveWhatTheWholeTextGives) {
  const std::string good = ExportedJson(12, 5);
  // With a fixed seed the engine gives the same numbers each time the test is run.
  std::mt19937 random(20261225);
  // Counts the readings that really used several pieces, out of 300 runs times 3 piece counts, 900
  // in all. Without it the test would also pass if each text fell back to being read whole.
  int read_in_pieces = 0;
  for (int run = 0; run < 300; ++run) {
    const std::string text = Mutated(good, random);
    const Outcome whole = ReadWhole(text);
    for (const std::size_t pieces : {std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      const Outcome in_pieces = ReadInPieces(text, pieces);
      ASSERT_EQ(in_pieces.records, whole.records) << "run " << run << ", " << pieces;
      ASSERT_EQ(in_pieces.problems, whole.problems) << "run " << run << ", " << pieces;
      if (in_pieces.pieces > 1) ++read_in_pieces;
    }
  }
  // Most changes leave the cuts whole, so the pieces were read together far more than once.
  EXPECT_GT(read_in_pieces, 300);
}

TEST(JsonPieces, ASmallTextOrOneProcessorsWorthIsReadWhole) {
  EXPECT_EQ(JsonPieces(0), 1u);
  EXPECT_EQ(JsonPieces(100000), 1u);
  // This is 64 MiB, or 67108864 bytes, large enough that the limits below come from the processors
  // and the cap of 8.
  const std::size_t large = JsonPieces(std::size_t{64} << 20);
  // hardware_concurrency may return 0 when the number is not known, so the upper limit is kept at
  // 1 or more.
  EXPECT_LE(large, std::max(1U, std::thread::hardware_concurrency()));
  EXPECT_LE(large, 8u);
  // Two pieces are asked for only where there are two processors: with 1 the result may be 1, with
  // 4 it must lie from 2 to 4, and with 16 from 2 to 8.
  EXPECT_GE(large, std::min(2U, std::thread::hardware_concurrency()));
  // Four pieces are asked for here and in the next line, but with no area or just one there is no
  // comma between areas to cut at.
  EXPECT_EQ(ReadInPieces("[]", 4).pieces, 1u);
  EXPECT_EQ(ReadInPieces("[{\"AccessLevel\": 1}]", 4).pieces, 1u);
}

}  // namespace
}  // namespace areatool::testing
