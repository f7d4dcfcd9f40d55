// SPDX-License-Identifier: MIT
// The JSON reader against the parser's plain events: on random damage to a small export it
// refuses a text exactly when the parser does, and on every valid text it gives the rows and
// problems that the same areas make when they are taken from the events as they come.
#include "areatool/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "tests/areatool/support.h"
#include "tools/sample_board.h"

namespace areatool::testing {
namespace {

using Json = nlohmann::json;

// A cell as the comparison shows it: its kind and value, a number by the value it stands for.
std::string Shown(Cell::Type type, const std::string& value) {
  return std::to_string(static_cast<int>(type)) + ":" + value;
}

struct Reading {
  bool valid = false;
  std::vector<std::string> rows;      // each row's present cells, one line each
  std::vector<std::string> problems;  // "column: text" of the problems before any fault
};

std::string RowShown(const std::array<std::string, kFieldCount>& cells) {
  std::string row;
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    if (!cells[k].empty()) row += std::string(kFields[k].name) + "=" + cells[k] + "\n";
  }
  return row;
}

Reading OurReading(const std::string& text) {
  Reading reading;
  std::vector<Problem> problems;
  ReadJson(
      text,
      [&reading](const ImportRow& row) {
        std::array<std::string, kFieldCount> cells;
        for (std::size_t k = 0; k < kFieldCount; ++k) {
          const Cell& cell = row.cells[k];
          if (!cell.present) continue;
          std::string value;
          switch (cell.type) {
            case Cell::Type::kText:
              value = cell.text;
              break;
            case Cell::Type::kNumber:
              // Without exceptions: a number too large for a double is shown as none.
              value = Json::parse(cell.text, nullptr, false).dump();
              break;
            case Cell::Type::kBool:
              value = cell.boolean ? "true" : "false";
              break;
            case Cell::Type::kNull:
              break;
            case Cell::Type::kNested:
              value = cell.text;
              break;
          }
          cells[k] = Shown(cell.type, value);
        }
        reading.rows.push_back(RowShown(cells));
      },
      problems);
  reading.valid = true;
  for (const Problem& problem : problems) {
    if (problem.shows_place) {
      reading.valid = false;
    } else {
      reading.problems.push_back(problem.column + ": " + problem.text);
    }
  }
  return reading;
}

// The areas as the reference parser's events give them: an array at the top, its objects the
// areas, each field's first member its value, anything deeper passed over.
class ReferenceAreas : public nlohmann::json_sax<Json> {
 public:
  explicit ReferenceAreas(Reading& reading) : reading_(reading) {}

  bool null() override { return Value(Cell::Type::kNull, ""); }
  bool boolean(bool value) override { return Value(Cell::Type::kBool, value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override {
    return Value(Cell::Type::kNumber, Json(value).dump());
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Value(Cell::Type::kNumber, Json(value).dump());
  }
  bool number_float(number_float_t value, const string_t&) override {
    return Value(Cell::Type::kNumber, Json(value).dump());
  }
  bool string(string_t& value) override { return Value(Cell::Type::kText, value); }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    Value(Cell::Type::kNested, "an object");
    open_.push_back(true);
    return true;
  }
  bool start_array(std::size_t) override {
    Value(Cell::Type::kNested, "an array");
    open_.push_back(false);
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    if (InAreas() && open_.size() == 1) reading_.rows.push_back(RowShown(cells_));
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }

  bool key(string_t& name) override {
    if (!InArea()) return true;
    field_ = kFieldCount;
    if (const auto field = FieldNamed(name)) field_ = *field;
    if (field_ == kFieldCount) {
      reading_.problems.push_back(name + ": " +
                                  (name.empty()
                                       ? "a member without a name is not a field of the area record"
                                       : "not a field of the area record"));
    } else if (!cells_[field_].empty()) {
      reading_.problems.push_back(name + ": given twice");
      field_ = kFieldCount;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool InAreas() const { return !open_.empty() && !open_[0]; }
  bool InArea() const { return open_.size() == 2 && InAreas() && open_[1]; }

  // A value, or the start of an array or object, where it stands.
  bool Value(Cell::Type type, const std::string& value) {
    if (open_.empty()) {
      if (type != Cell::Type::kNested || value != "an array") {
        reading_.problems.push_back(": not an array of areas");
      }
    } else if (open_.size() == 1 && InAreas()) {
      ++areas_;
      if (type == Cell::Type::kNested && value == "an object") {
        cells_ = {};
      } else {
        reading_.problems.push_back(": area " + std::to_string(areas_) + " is not an object");
      }
    } else if (InArea() && field_ != kFieldCount) {
      cells_[field_] = Shown(type, value);
      field_ = kFieldCount;
    }
    return true;
  }

  Reading& reading_;
  std::vector<bool> open_;  // the arrays (false) and objects (true) open, innermost last
  int areas_ = 0;
  std::size_t field_ = kFieldCount;  // the field whose value comes next
  std::array<std::string, kFieldCount> cells_;
};

Reading ReferenceReading(const std::string& text) {
  Reading reading;
  ReferenceAreas areas(reading);
  reading.valid = Json::sax_parse(text, &areas);
  return reading;
}

// The text with a few random changes of the kinds that damage a file: bytes dropped,
// duplicated or flipped, the text cut short, or a piece that matters to JSON put in.
std::string Damaged(std::string text, std::mt19937& random) {
  static const std::vector<std::string> kPieces = {",",
                                                   "\"",
                                                   ":",
                                                   "{",
                                                   "}",
                                                   "[",
                                                   "]",
                                                   " ",
                                                   "\n",
                                                   "0",
                                                   "-",
                                                   ".",
                                                   "e",
                                                   "E+",
                                                   "true",
                                                   "null",
                                                   "\\",
                                                   "\\u",
                                                   "\\uD83D",
                                                   "\\uDE00",
                                                   "\\u00e9",
                                                   "\xC3\xA9",
                                                   "\xE2\x82\xAC",
                                                   "\xF0\x9F\x98\x80",
                                                   "\xC3",
                                                   "\x01",
                                                   "\x7F",
                                                   "\xEF\xBB\xBF"};
  const int changes = 1 + static_cast<int>(random() % 3);
  for (int k = 0; k < changes && !text.empty(); ++k) {
    const std::size_t at = random() % text.size();
    const std::size_t length = std::min<std::size_t>(1 + random() % 4, text.size() - at);
    switch (random() % 5) {
      case 0:
        text.erase(at, length);
        break;
      case 1:
        text.insert(at, text.substr(at, length));
        break;
      case 2:
        text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
        // The reference takes a zero byte for the end of the text, whatever follows it.
        if (text[at] == '\0') text[at] = '\x01';
        break;
      case 3:
        text.resize(at);
        break;
      default:
        text.insert(at, kPieces[random() % kPieces.size()]);
        break;
    }
  }
  return text;
}

// A small export, and an area of what an export never writes but JSON allows.
std::string SmallExport() {
  areafile::testing::WriteBytes(tools::MakeSampleBoard({.seed = 3, .count = 4, .odd = true}));
  std::string text = RunAreatool({"export", "--format", "json"}).out;
  const std::string odd =
      "{ \"Description\" : \"\\u00e9t\\u00E9 \\ud83d\\ude00 \xC3\xA9\\/\\\"\\b\\f\\n\\r\\t\",\n"
      "\t\"Access\\u004cevel\":-0.5e+3, \"Colour\": [1, {\"x\": [[], {}], \"\": null}],\r\n"
      "  \"FilePath\": {\"a\": \"b\"}, \"PreviewFlag\": null, \"CdRomFlag\": 1E2,\n"
      "  \"AccessLevel\": 3, \"\": false}, [true], \"x\", 0, {}";
  // Two of the areas again in other layouts, whose bytes between the members differ.
  const auto areas = nlohmann::ordered_json::parse(text);
  const std::string others = ",\n" + areas[0].dump() + ", " + areas[1].dump(1, '\t');
  text.insert(text.find('{'), odd + ",\n");
  text.insert(text.rfind('}') + 1, others);
  return text;
}

using JsonReaderAgainstReference = areafile::testing::InTempDir;

TEST_F(JsonReaderAgainstReference, FindsTheTextJsonWhenItDoesAndReadsTheSameAreas) {
  const std::string good = SmallExport();
  const Reading read = OurReading(good);
  ASSERT_TRUE(read.valid);
  ASSERT_EQ(read.rows.size(), 8u);
  ASSERT_EQ(read.problems.size(), 6u);
  std::mt19937 random(20261225);
  int valid = 0;
  int invalid = 0;
  for (int run = 0; run < 6000; ++run) {
    const std::string text = run == 0 ? good : Damaged(good, random);
    const Reading reference = ReferenceReading(text);
    const Reading ours = OurReading(text);
    ASSERT_EQ(ours.valid, reference.valid)
        << "run " << run << ": " << ::testing::PrintToString(text);
    if (!reference.valid) {
      ++invalid;
      continue;
    }
    ++valid;
    ASSERT_EQ(ours.rows, reference.rows) << "run " << run;
    ASSERT_EQ(ours.problems, reference.problems) << "run " << run;
  }
  // Both verdicts occur often, so that neither goes untried.
  EXPECT_GT(valid, 500);
  EXPECT_GT(invalid, 500);
}

// The problems of a text as the import shows them, each with its line and place.
std::vector<std::string> ProblemsOf(const std::string& text) {
  std::vector<Problem> problems;
  int rows = 0;
  ReadJson(
      text, [&rows](const ImportRow&) { ++rows; }, problems);
  PlaceProblems(text, problems);
  std::vector<std::string> shown;
  for (const Problem& problem : problems)
    shown.push_back(FormatProblem("in", problem));
  shown.push_back(std::to_string(rows) + " rows");
  return shown;
}

TEST(JsonReader, ReadsValuesNestedDeeperThanAnyStackGoes) {
  constexpr std::size_t kDepth = 1'000'000;
  const std::string arrays = std::string(kDepth, '[') + std::string(kDepth, ']');
  std::string objects;
  for (std::size_t k = 0; k < kDepth; ++k)
    objects += "{\"a\":";
  objects += "1" + std::string(kDepth, '}');
  EXPECT_EQ(ProblemsOf("[{}, " + arrays + "]"),
            (std::vector<std::string>{"in:1: area 2 is not an object", "1 rows"}));
  EXPECT_EQ(
      ProblemsOf("[{\"Colour\": " + objects + "}]"),
      (std::vector<std::string>{"in:1: column Colour: not a field of the area record", "1 rows"}));
  // Never closed, the fault is told where the text ends.
  EXPECT_EQ(ProblemsOf("[{}, " + std::string(kDepth, '[')),
            (std::vector<std::string>{"in:1: area 2 is not an object",
                                      "in:1:1000006: expected a value, found the end of the text",
                                      "1 rows"}));
}

TEST(JsonReader, KeepsWhatWasReadBeforeTheFault) {
  // The first area is handed over whole; the second, cut short, is not.
  EXPECT_EQ(
      ProblemsOf("[{\"Colour\": 1}, 2, {\"AccessLevel\": 1,"),
      (std::vector<std::string>{
          "in:1: column Colour: not a field of the area record", "in:1: area 2 is not an object",
          "in:1:38: expected a member name in double quotes, found the end of the text",
          "1 rows"}));
  // A byte-order mark is no part of the text: the place counts from after it.
  EXPECT_EQ(ProblemsOf("\xEF\xBB\xBF[1 2]"),
            (std::vector<std::string>{"in:1: area 1 is not an object",
                                      "in:1:4: expected ',' or ']' after the value, found '2'",
                                      "0 rows"}));
  // Only one, and only first.
  EXPECT_EQ(ProblemsOf("\xEF\xBB\xBF\xEF\xBB\xBF[]"),
            (std::vector<std::string>{"in:1:1: expected a value, found 'U+FEFF'", "0 rows"}));
  EXPECT_EQ(ProblemsOf("[\xEF\xBB\xBF]"),
            (std::vector<std::string>{"in:1:2: expected a value, found 'U+FEFF'", "0 rows"}));
}

TEST(JsonReader, GivesEachStringTheCharactersTheReferenceGivesIt) {
  // Pieces of strings, escapes above all, at every place in the blocks a long string is read
  // in and at every distance from the end of the text.
  const std::vector<std::string> pieces = {
      "a",   "BBS",     "\\\\",           "\\\\\\\\", "\\n",          "\\\"",
      "\\/", "\\u00e9", "\\uD83D\\uDE00", "\xC3\xA9", "\xE2\x82\xAC", "\\t\\\\",
      " "};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string inside;
    while (inside.size() < random() % 90)
      inside += pieces[random() % pieces.size()];
    const std::string text =
        "[{\"Description\": \"" + inside + "\"}]" + std::string(random() % 40, ' ');
    std::string read = "none";
    std::vector<Problem> problems;
    ReadJson(
        text, [&read](const ImportRow& row) { read = row.cells[kDescription].text; }, problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(text);
    ASSERT_EQ(read, Json::parse(text)[0]["Description"].get<std::string>())
        << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace areatool::testing
