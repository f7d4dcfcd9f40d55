// SPDX-License-Identifier: MIT
// import: every value checked before anything is written, every problem reported with its line
// and column, and what a clean import makes of the values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "areafile/convert.h"
#include "areatool/import_text.h"
#include "areatool/json_reader.h"
#include "tests/areatool/support.h"

namespace areatool::testing {
namespace {

using areafile::FileAreaRecord;
using areafile::testing::Exists;
using areafile::testing::FileBytes;
using areafile::testing::FileRecords;
using areafile::testing::InTempDir;

// Runs the import command on small CSV and JSON texts and checks its exit status, the lines it
// prints and the bytes of the area file afterwards. The helpers at the top build one valid area as
// a CSV row or a JSON object and let a test replace single values, so a text differs from a good
// one just where the test needs it. Expected messages carry line and column numbers counted from
// the layout those helpers produce, so the helpers and the table of refused cases must change
// together. The fixture writes a board of two areas before each test and keeps its bytes, which a
// refused import has to leave as they were. The last test calls the reading functions directly
// instead of the command.
const std::string kZeroTail(152, '0');

const std::vector<std::string> kColumns = {
    "AccessLevel",         "Description",         "FilePath",
    "UploadPath",          "PreviewFlag",         "SecurityEqualFlag",
    "CdRomFlag",           "SearchableFlag",      "FreeDownloadFlag",
    "PrivilegedSecurity1", "PrivilegedSecurity2", "PrivilegedSecurity3",
    "PrivilegedSecurity4", "PrivilegedSecurity5", "RecordTail"};

using Values = std::map<std::string, std::string>;

// A valid area's values as CSV fields, with some replaced.
std::vector<std::string> CsvFields(const Values& changed = {}) {
  // The tail is written as hex, two digits a byte, so its 76 bytes take 152 characters. Columns
  // without an entry here, the flags and the five PrivilegedSecurity levels, get "0" further down.
  Values values = {{"AccessLevel", "10"},
                   {"Description", "Games"},
                   {"FilePath", "C:\\G\\"},
                   {"UploadPath", "C:\\U\\"},
                   {"RecordTail", kZeroTail}};
  // Replacements go in after the defaults and win over them. A name that is not in kColumns has no
  // effect on a CSV row, because the loop below looks up names from kColumns alone; a test that
  // wants an extra column writes it into the text itself.
  for (const auto& [name, value] : changed)
    values[name] = value;
  std::vector<std::string> fields;
  for (const std::string& column : kColumns) {
    // A value replaced by an empty string is still found in the map and stays empty, so an empty
    // cell can be told apart from a column that was not given and becomes "0".
    const auto it = values.find(column);
    fields.push_back(it != values.end() ? it->second : "0");
  }
  return fields;
}

// Joins fields with commas and ends the line with LF. Nothing is quoted here: a value with a
// comma, a quote or a line break must bring its own quotes. The comma depends on the line having
// text already, so callers pass a first field that is not empty.
std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields)
    line += (line.empty() ? "" : ",") + field;
  return line + "\n";
}

std::string CsvHeader() {
  return Join(kColumns);
}
std::string CsvRow(const Values& changed = {}) {
  return Join(CsvFields(changed));
}

// A valid area as the export writes it in JSON, one member per line, some values replaced
// (written as given, so "\"10\"" is a string) and some members left out.
std::string JsonArea(const Values& changed = {}, const std::vector<std::string>& left_out = {}) {
  Values values = {{"AccessLevel", "10"},
                   {"Description", "\"Games\""},
                   {"FilePath", "\"C:\\\\G\\\\\""},
                   {"UploadPath", "\"C:\\\\U\\\\\""},
                   {"RecordTail", "\"" + kZeroTail + "\""}};
  // Flags are JSON words here, where the CSV helper writes 0. This runs before the replacements,
  // so a test can still give a flag another value such as 2 or 1.0.
  for (const std::string& column : kColumns) {
    if (column.ends_with("Flag")) values[column] = "false";
  }
  for (const auto& [name, value] : changed)
    values[name] = value;
  std::vector<std::string> members;
  for (const std::string& column : kColumns) {
    // A member left out takes its line with it, and each later member of that area moves up by
    // one. With RecordTail left out the area takes 16 lines instead of 17.
    if (std::find(left_out.begin(), left_out.end(), column) != left_out.end()) continue;
    const auto it = values.find(column);
    members.push_back("    \"" + column + "\": " + (it != values.end() ? it->second : "0"));
  }
  for (const auto& [name, value] : changed) {
    if (std::find(kColumns.begin(), kColumns.end(), name) == kColumns.end()) {
      members.push_back("    \"" + name + "\": " + value);
    }
  }
  std::string text = "  {\n";
  // The comma goes after each member but the last, because JSON allows none before the closing
  // brace. The returned text has no line break after the brace, so that JsonAreas can put its own
  // comma there.
  for (std::size_t k = 0; k < members.size(); ++k)
    text += members[k] + (k + 1 < members.size() ? ",\n" : "\n");
  return text + "  }";
}

std::string JsonAreas(const std::vector<std::string>& areas) {
  std::string text = "[\n";
  for (std::size_t k = 0; k < areas.size(); ++k)
    text += areas[k] + (k + 1 < areas.size() ? ",\n" : "\n");
  return text + "]\n";
}

class Import : public InTempDir {
 protected:
  void SetUp() override {
    // The base class goes first, because the board below is written under a relative name and has
    // to land in the directory the test then works in.
    InTempDir::SetUp();
    areafile::testing::WriteBoard(areafile::testing::Areas({"Old one", "Old two"}));
    // Read back from the file rather than built in memory, so that later comparisons are between
    // bytes on disk before and after an import.
    before_ = FileBytes();
  }

  // Imports the text as `name` and expects it refused with exactly these lines before the
  // summary, the area file as it was and no scratch file left.
  void ExpectRefused(const std::string& name, const std::string& text,
                     const std::vector<std::string>& problems) {
    // The board must still hold the bytes of before_ when this is called. A refusal leaves them,
    // which is why one test can call this many times without writing the board again.
    WriteText(name, text);
    const ToolRun run = RunAreatool({"import", name});
    EXPECT_EQ(run.status, 1);
    // The summary line is derived from the number of expected problems, so the cases list problems
    // alone. One problem gives "1 problem", two give "2 problems". The whole list is compared, so
    // an additional message or another order fails as well as a missing one.
    std::vector<std::string> expected = problems;
    expected.push_back("areatool: " + std::to_string(problems.size()) +
                       (problems.size() == 1 ? " problem" : " problems") +
                       "; VIVUDUZ.DAT is unchanged");
    EXPECT_EQ(Lines(run.err), expected);
    // Messages go to standard error; a refused import prints nothing on standard output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FileBytes(), before_);
    EXPECT_FALSE(ScratchLeft());
  }

  // Bytes of the board as SetUp wrote it. Tests compare with it after a refusal or a dry run; a
  // test that changes the board and still needs this comparison has to write the same two areas
  // again first.
  std::vector<std::uint8_t> before_;
};

// One text that import must refuse. `what` is shown when the case fails, `name` is the file the
// text is written to and also the prefix of the expected problems, which are listed in the order
// they are printed.
struct RefusedCase {
  const char* what;
  std::string name;
  std::string text;
  std::vector<std::string> problems;
};

// Builds the table of refused texts. It is a function and not a constant because many texts are
// put together from the helpers at run time. A position reads line:column with both counted from
// 1; a problem with a value in a text of several lines has the line alone, and one in the syntax
// has both.
std::vector<RefusedCase> RefusedCases() {
  const std::string h = CsvHeader();
  const std::string ok = CsvRow();
  std::vector<std::string> extra = CsvFields();
  // One field more than the header has names, which makes 16 against 15.
  extra.push_back("1");
  std::vector<std::string> short_row = CsvFields();
  // Two fields fewer, which makes 13. A row of the wrong length is expected to give one message
  // about its count and none about single columns.
  short_row.pop_back();
  short_row.pop_back();
  // Header and row without the tail column. Leaving the column out is not a header problem in
  // itself; it is reported once there are areas that need a tail. So the case that also cuts the
  // first 12 characters, "AccessLevel,", and has no rows expects a complaint about AccessLevel
  // alone.
  std::vector<std::string> no_tail_header = kColumns;
  no_tail_header.pop_back();
  std::vector<std::string> no_tail_row = CsvFields();
  no_tail_row.pop_back();
  // Limits are tried one step past the edge: -32769, 41 characters for 40, 61 for 60. Columns can
  // be checked by hand: in the row 10,"Games the open quote is character 4, and in 10,Ga"mes",x
  // the stray quote is character 6. Columns and lengths count characters, not bytes: an é before a
  // bad byte moves it by one column though it takes two bytes, and a tail of é and 151 zeros has
  // the right length, so its complaint is about the digit. A byte-order mark counts for nothing.
  return {
      {"a number above the range",
       "in.csv",
       h + ok + CsvRow({{"AccessLevel", "40000"}}),
       {"in.csv:3: column AccessLevel: \"40000\" is outside -32768 ... 32767"}},
      {"a number below the range",
       "in.csv",
       h + CsvRow({{"PrivilegedSecurity3", "-32769"}}),
       {"in.csv:2: column PrivilegedSecurity3: \"-32769\" is outside -32768 ... 32767"}},
      {"a fraction",
       "in.csv",
       h + CsvRow({{"AccessLevel", "2.5"}}),
       {"in.csv:2: column AccessLevel: \"2.5\" is not a whole number"}},
      {"an empty number",
       "in.csv",
       h + CsvRow({{"PrivilegedSecurity5", ""}}),
       {"in.csv:2: column PrivilegedSecurity5: \"\" is not a whole number"}},
      {"a description over its capacity",
       "in.csv",
       h + CsvRow({{"Description", std::string(41, 'd')}}),
       {"in.csv:2: column Description: 41 characters, more than the 40 the field holds"}},
      {"a path over its capacity",
       "in.csv",
       h + CsvRow({{"FilePath", std::string(61, 'p')}}),
       {"in.csv:2: column FilePath: 61 characters, more than the 60 the field holds"}},
      {"a flag that is not one",
       "in.csv",
       h + CsvRow({{"CdRomFlag", "maybe"}}),
       {"in.csv:2: column CdRomFlag: \"maybe\" is not 0, 1, true, false, yes or no"}},
      {"a character without a code-page byte",
       "in.csv",
       h + CsvRow({{"Description", "Price \xE2\x82\xAC"}}),
       {"in.csv:2: column Description: the character U+20AC (\xE2\x82\xAC) is not in the code "
        "page"}},
      {"bytes that are not UTF-8",
       "in.csv",
       h + CsvRow({{"UploadPath", "C:\\\xFF"}}),
       {"in.csv:2: column UploadPath: the byte \\xFF is not UTF-8"}},
      {"a short tail",
       "in.csv",
       h + CsvRow({{"RecordTail", std::string(150, 'A')}}),
       {"in.csv:2: column RecordTail: 150 characters, not 152 hex digits"}},
      {"a tail with a letter that is no hex digit",
       "in.csv",
       h + CsvRow({{"RecordTail", "G" + std::string(151, '0')}}),
       {"in.csv:2: column RecordTail: a character other than 0-9, A-F and a-f, not 152 hex "
        "digits"}},
      {"a tail whose last character is no hex digit, after lower-case ones",
       "in.csv",
       h + CsvRow({{"RecordTail", std::string(150, 'a') + "fg"}}),
       {"in.csv:2: column RecordTail: a character other than 0-9, A-F and a-f, not 152 hex "
        "digits"}},
      {"a row with a column too many",
       "in.csv",
       h + Join(extra),
       {"in.csv:2: 16 columns, the header has 15"}},
      {"a row with columns missing",
       "in.csv",
       h + ok + ok + Join(short_row),
       {"in.csv:4: 13 columns, the header has 15"}},
      {"a column that is not a field",
       "in.csv",
       "Colour," + h + "red," + ok,
       {"in.csv:1: column Colour: not a field of the area record"}},
      {"a column without a name, as a spreadsheet writes an extra column",
       "in.csv",
       "," + h + "," + ok,
       {"in.csv:1: column 1 of the header has no name"}},
      {"a column named twice",
       "in.csv",
       "AccessLevel," + h + "1," + ok,
       {"in.csv:1: column AccessLevel: named twice in the header"}},
      {"a column missing from the header",
       "in.csv",
       Join(no_tail_header).substr(12),
       {"in.csv:1: column AccessLevel: missing from the header"}},
      {"a quote that is never closed",
       "in.csv",
       h + ok + "10,\"Games\n",
       {"in.csv:3:4: not valid CSV: a quoted field that is never closed"}},
      {"a quote inside a bare field",
       "in.csv",
       h + ok + "10,Ga\"mes\",x\n",
       {"in.csv:3:6: not valid CSV: a quote inside a field that does not start with one"}},
      {"text after a closing quote",
       "in.csv",
       h + "10,\"Ga\"mes,x\n",
       {"in.csv:2:8: not valid CSV: text after the closing quote of a field"}},
      {"lines that end in CR alone, a quoted line break among them",
       "in.csv",
       [&] {
         std::string text =
             h + CsvRow({{"Description", "\"Two\rlines\""}}) + ok + CsvRow({{"AccessLevel", "-"}});
         std::replace(text.begin(), text.end(), '\n', '\r');
         return text;
       }(),
       {"in.csv:2: column Description: the character U+000D is not in the code page",
        "in.csv:5: column AccessLevel: \"-\" is not a whole number"}},
      // A text that is CSV of another kind: one line that says so, not a problem per column.
      {"tab-separated text",
       "in.csv",
       [&] {
         // No value of the default row holds a comma, so replacing each comma changes separators
         // and nothing else. The header is then a single long name, which without a check for this
         // would be reported as an unknown column with the real ones missing.
         std::string text = h + ok;
         std::replace(text.begin(), text.end(), ',', '\t');
         return text;
       }(),
       {"in.csv:1: the header is separated by tabs (TSV); import reads CSV separated by commas"}},
      {"semicolons",
       "in.csv",
       [&] {
         // The same exchange with semicolons. The expected result is again one line about the
         // separator, placed on the header line, although the row below it is affected too.
         std::string text = h + ok;
         std::replace(text.begin(), text.end(), ',', ';');
         return text;
       }(),
       {"in.csv:1: the header is separated by semicolons, as spreadsheets in some languages save "
        "CSV; import reads CSV separated by commas"}},
      {"a separator line first",
       "in.csv",
       "sep=,\r\n" + h + ok,
       {"in.csv:1: the first line 'sep=,' names a separator, as one spreadsheet program writes "
        "it; import reads CSV separated by commas, without that line"}},
      {"a file without a header", "in.csv", "\r\n\r\n", {"in.csv:1: no header line"}},
      // A tail not given would lose the area's bytes that no field names without a word.
      {"no RecordTail column",
       "in.csv",
       Join(no_tail_header) + Join(no_tail_row) + Join(no_tail_row),
       {"in.csv:2: column RecordTail: no tail given for 2 areas; --keep-tails takes each "
        "area's from the area of the same number in VIVUDUZ.DAT, --zero-tails makes them 76 "
        "zero bytes"}},
      {"an empty RecordTail cell",
       "in.csv",
       h + ok + CsvRow({{"RecordTail", ""}}),
       {"in.csv:3: column RecordTail: no tail given for 1 area; --keep-tails takes each "
        "area's from the area of the same number in VIVUDUZ.DAT, --zero-tails makes them 76 "
        "zero bytes"}},
      {"every problem of every row, in order",
       "in.csv",
       h + CsvRow({{"AccessLevel", "x"}, {"SearchableFlag", "2"}}) + ok +
           CsvRow({{"Description", std::string(45, 'd')}}),
       {"in.csv:2: column AccessLevel: \"x\" is not a whole number",
        "in.csv:2: column SearchableFlag: \"2\" is not 0, 1, true, false, yes or no",
        "in.csv:4: column Description: 45 characters, more than the 40 the field holds"}},
      {"the line of a row after a quoted line break",
       "in.csv",
       h + CsvRow({{"Description", "\"Two\nlines\""}}) + CsvRow({{"AccessLevel", "-"}}),
       {"in.csv:2: column Description: the character U+000A is not in the code page",
        "in.csv:4: column AccessLevel: \"-\" is not a whole number"}},
      {"a fraction in JSON",
       "in.json",
       JsonAreas({JsonArea({{"AccessLevel", "3.5"}})}),
       {"in.json:3: column AccessLevel: 3.5 is not a whole number"}},
      {"a word for a number",
       "in.json",
       JsonAreas({JsonArea(), JsonArea({{"PrivilegedSecurity2", "\"ten\""}})}),
       {"in.json:30: column PrivilegedSecurity2: \"ten\" is not a whole number"}},
      {"a number out of range in JSON",
       "in.json",
       JsonAreas({JsonArea({{"AccessLevel", "99999999999999999999"}})}),
       {"in.json:3: column AccessLevel: 99999999999999999999 is outside -32768 ... 32767"}},
      {"a number for a text",
       "in.json",
       JsonAreas({JsonArea({{"Description", "12"}})}),
       {"in.json:4: column Description: 12 is not a text"}},
      {"an array for a text",
       "in.json",
       JsonAreas({JsonArea({{"FilePath", "[\"C:\"]"}})}),
       {"in.json:5: column FilePath: an array is not a text"}},
      {"a flag of 2",
       "in.json",
       JsonAreas({JsonArea({{"PreviewFlag", "2"}})}),
       {"in.json:7: column PreviewFlag: 2 is not 0, 1, true, false, yes or no"}},
      {"a tail that is null, which is no tail given",
       "in.json",
       JsonAreas({JsonArea({{"RecordTail", "null"}})}),
       {"in.json:2: column RecordTail: no tail given for 1 area; --keep-tails takes each "
        "area's from the area of the same number in VIVUDUZ.DAT, --zero-tails makes them 76 "
        "zero bytes"}},
      {"a tail that is a number other than a spreadsheet's 0",
       "in.csv",
       h + CsvRow({{"RecordTail", "1.2E+151"}}),
       {"in.csv:2: column RecordTail: 8 characters, not 152 hex digits"}},
      {"a RecordTail member missing and one empty",
       "in.json",
       JsonAreas({JsonArea(), JsonArea({}, {"RecordTail"}), JsonArea({{"RecordTail", "\"\""}})}),
       {"in.json:19: column RecordTail: no tail given for 2 areas; --keep-tails takes each "
        "area's from the area of the same number in VIVUDUZ.DAT, --zero-tails makes them 76 "
        "zero bytes"}},
      {"a member missing",
       "in.json",
       JsonAreas({JsonArea({}, {"UploadPath"})}),
       {"in.json:2: column UploadPath: missing"}},
      {"a member that is not a field",
       "in.json",
       JsonAreas({JsonArea({{"Colour", "\"red\""}})}),
       {"in.json:18: column Colour: not a field of the area record"}},
      {"a member without a name",
       "in.json",
       JsonAreas({JsonArea({{"", "1"}})}),
       {"in.json:18: a member without a name is not a field of the area record"}},
      {"an object instead of the array",
       "in.json",
       JsonArea(),
       {"in.json:1: not an array of areas"}},
      {"an area that is not an object",
       "in.json",
       JsonAreas({JsonArea(), "  [1]"}),
       {"in.json:19: area 2 is not an object"}},
      // Values shown in messages: control characters, marks and stray bytes written out.
      {"a value with a tab",
       "in.csv",
       h + CsvRow({{"AccessLevel", "1\t2"}}),
       {"in.csv:2: column AccessLevel: \"1\\t2\" is not a whole number"}},
      {"a column name with a control character and a stray byte",
       "in.csv",
       "Col\x01\xFF," + h + "x," + ok,
       {"in.csv:1: column Col\\x01\\xFF: not a field of the area record"}},
      {"a value of a million characters, cut in its message",
       "in.csv",
       h + CsvRow({{"AccessLevel", std::string(1'000'000, 'x')}}),
       {"in.csv:2: column AccessLevel: \"" + std::string(40, 'x') + "...\" is not a whole number"}},
      {"a member name of a hundred characters, cut in its message",
       "in.json",
       JsonAreas({JsonArea({{std::string(100, 'N'), "1"}})}),
       {"in.json:18: column " + std::string(40, 'N') + "...: not a field of the area record"}},
      {"a fault after a byte-order mark, its column counted without it",
       "in.csv",
       "\xEF\xBB\xBF"
       "Access\"Level," +
           h.substr(12),
       {"in.csv:1:7: not valid CSV: a quote inside a field that does not start with one"}},
      {"a combining mark",
       "in.csv",
       h + CsvRow({{"Description", "Cafe\xCC\x81"}}),
       {"in.csv:2: column Description: the character U+0301 is not in the code page"}},
      {"a tail of one character",
       "in.csv",
       h + CsvRow({{"RecordTail", "A"}}),
       {"in.csv:2: column RecordTail: 1 character, not 152 hex digits"}},
      {"a tail of 152 characters that are not all hex digits",
       "in.csv",
       h + CsvRow({{"RecordTail", "\xC3\xA9" + std::string(151, '0')}}),
       {"in.csv:2: column RecordTail: a character other than 0-9, A-F and a-f, not 152 hex "
        "digits"}},
      {"a number past every range in JSON",
       "in.json",
       JsonAreas({JsonArea({{"AccessLevel", "1e400"}})}),
       {"in.json:3:20: 1e400 is a number too large to read"}},
      {"a fraction written with an exponent",
       "in.json",
       JsonAreas({JsonArea({{"AccessLevel", "15e-1"}})}),
       {"in.json:3: column AccessLevel: 15e-1 is not a whole number"}},
      // Where the text stops being JSON: line, column in characters, and what was expected.
      {"two commas",
       "in.json",
       "[\n  {\n    \"AccessLevel\": 10,,\n",
       {"in.json:3:23: expected a member name in double quotes, found ','"}},
      {"a word that is no value",
       "in.json",
       "[{\"AccessLevel\": tru}]",
       {"in.json:1:18: expected a value, found 'tru'"}},
      {"a member without its colon",
       "in.json",
       "[{\"Description\" \"Games\"}]",
       {"in.json:1:17: expected ':' after the member name, found '\"'"}},
      {"two areas without a comma",
       "in.json",
       "[\n" + JsonArea() + "\n" + JsonArea() + "\n]",
       {"in.json:19:3: expected ',' or ']' after the value, found '{'"}},
      {"a comma after the last area",
       "in.json",
       JsonAreas({JsonArea()}).insert(JsonAreas({JsonArea()}).rfind('}') + 1, ","),
       {"in.json:19:1: expected a value, found ']'"}},
      {"text after the array",
       "in.json",
       "[]\nx",
       {"in.json:2:1: expected the end of the text, found 'x'"}},
      {"an array never closed",
       "in.json",
       "[",
       {"in.json:1:2: expected a value, found the end of the text"}},
      {"a text of blanks alone",
       "in.json",
       " \n",
       {"in.json:2:1: expected a value, found the end of the text"}},
      {"a string never closed",
       "in.json",
       "[{\"Description\": \"Games}]",
       {"in.json:1:18: this string is never closed"}},
      {"a tab inside a string",
       "in.json",
       "[{\"Description\": \"Ga\tmes\"}]",
       {"in.json:1:21: the control character \\t stands in a string unescaped"}},
      {"an escape JSON does not have",
       "in.json",
       "[{\"Description\": \"C:\\G\"}]",
       {"in.json:1:21: \\G is not an escape of JSON (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)"}},
      {"a byte that is not UTF-8, the column counting characters",
       "in.json",
       "[{\"Description\": \"\xC3\xA9t\xE9\"}]",
       {"in.json:1:21: the byte \\xE9 is not UTF-8"}},
      {"a \\u escape without its four digits",
       "in.json",
       "[{\"Description\": \"a\\u12G\"}]",
       {"in.json:1:20: \\u is not followed by four hex digits"}},
      {"a high surrogate without the low one",
       "in.json",
       "[{\"Description\": \"a\\uD83D\\u0041\"}]",
       {"in.json:1:20: a high surrogate without the low one after it"}},
      {"a low surrogate alone",
       "in.json",
       "[{\"Description\": \"a\\uDE00\"}]",
       {"in.json:1:20: a low surrogate without the high one before it"}},
      {"a minus sign without digits",
       "in.json",
       "[{\"AccessLevel\": -x}]",
       {"in.json:1:19: expected a digit, found 'x'"}},
      {"a number with a leading zero",
       "in.json",
       "[{\"AccessLevel\": 010}]",
       {"in.json:1:19: expected ',' or '}' after the member, found '1'"}},
      {"lines that end in CR alone",
       "in.json",
       "[\r  {\r    \"AccessLevel\": 10,,\r",
       {"in.json:3:23: expected a member name in double quotes, found ','"}},
      {"a fault inside a value that is no field",
       "in.json",
       JsonAreas({JsonArea({{"Colour", "[tru]"}})}),
       {"in.json:18: column Colour: not a field of the area record",
        "in.json:18:16: expected a value, found 'tru'"}},
  };
}

TEST_F(Import, EveryProblemIsReportedAndTheFileStaysAsItWas) {
  // The cases share one directory and one board. Each writes its text over that of the case
  // before, and each one's check that the board is unchanged is also the starting condition of the
  // next.
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.name, c.text, c.problems);
  }
}

// JSON on one line, as json.dumps and jq -c write it: a problem names its area and its column.
TEST_F(Import, AProblemInJsonOnOneLineNamesItsAreaAndColumn) {
  // The first area is valid, so a position or an area number taken from the wrong area shows. The
  // second has one problem with a known field and one with a member that is no field.
  std::string text =
      JsonAreas({JsonArea(), JsonArea({{"AccessLevel", "40000"}, {"Colour", "\"red\""}})});
  // Takes out the line breaks and then shortens runs of blanks to one. This does not touch the
  // values, since none of them holds a line break or two blanks in a row.
  std::erase(text, '\n');
  while (text.find("  ") != std::string::npos)
    text.erase(text.find("  "), 1);
  // Start of the second area: the first opening brace after the first closing one. Searching from
  // here is needed because both areas have an AccessLevel member, and the one in the first area is
  // not the one at fault.
  const std::size_t second = text.find('{', text.find('}'));
  // The column of a member is that of the quote that opens its name, not of its value. find counts
  // from 0 and the messages from 1, hence the added 1. The text is ASCII, so the byte offset
  // equals the count of characters.
  const auto column = [&](const char* name) {
    return std::to_string(text.find(std::string("\"") + name + "\"", second) + 1);
  };
  const std::vector<std::string> problems = {
      "in.json:1:" + column("AccessLevel") +
          ": area 2: column AccessLevel: 40000 is outside -32768 ... 32767",
      "in.json:1:" + column("Colour") + ": area 2: column Colour: not a field of the area record"};
  ExpectRefused("in.json", text, problems);
  // A byte-order mark before the text moves no column.
  ExpectRefused("in.json", "\xEF\xBB\xBF" + text, problems);
}

TEST_F(Import, AMemberGivenTwiceIsReportedAtItsSecondLine) {
  std::string area = JsonArea();
  area.insert(area.find("    \"Description\""), "    \"AccessLevel\": 11,\n");
  ExpectRefused("in.json", JsonAreas({area}), {"in.json:4: column AccessLevel: given twice"});
}

TEST_F(Import, MoreAreasThanTheFileHoldsAreRefused) {
  std::string text = CsvHeader();
  const std::string row = CsvRow();
  for (int k = 0; k < 32768; ++k)
    text += row;
  ExpectRefused("in.csv", text, {"in.csv:32769: more than 32767 areas; the file holds no more"});

  // Each JSON area takes 17 lines after the opening line: the last one starts on line 557041.
  const std::vector<std::string> areas(32768, JsonArea());
  // The start of the last area is 2 + 32767 * 17 = 557041, the line of its opening brace.
  ExpectRefused("in.json", JsonAreas(areas),
                {"in.json:557041: more than 32767 areas; the file holds no more"});
}

TEST_F(Import, ReplacesTheFileWithTheAreasAsTheEditorsSaveStoresThem) {
  // Columns in another order and no tail, which --zero-tails makes zero; values with blanks
  // around them, paths without their closing backslash, flags in every spelling, a byte 0 and
  // a code-page character.
  WriteText("in.csv",
            "Description,FilePath,UploadPath,AccessLevel,PreviewFlag,SecurityEqualFlag,"
            "CdRomFlag,SearchableFlag,FreeDownloadFlag,PrivilegedSecurity1,PrivilegedSecurity2,"
            "PrivilegedSecurity3,PrivilegedSecurity4,PrivilegedSecurity5\r\n"
            "\"  Caf\xC3\xA9 \xE2\x90\x80 \",C:\\FILES,\"D:\\UP \",-32768,TRUE,false,Yes,No, true ,"
            "32767,-1,+5,0,7\r\n"
            "\"\",\"\",\"   \",0,0,0,0,0,0,0,0,0,0,0\r\n");
  // The header has no RecordTail column, so without this option the import would be refused for
  // want of tails.
  const ToolRun run = RunAreatool({"import", "--zero-tails", "in.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "VIVUDUZ.DAT: 2 areas replaced by 2\n");
  const std::vector<FileAreaRecord> records = FileRecords();
  ASSERT_EQ(records.size(), 2u);

  // The expected record is built field by field and compared as a whole, so a byte changed in a
  // place no test names would show as well. What is not set here, such as the two flags given as
  // false and No and the tail, is expected to be as in a new record.
  FileAreaRecord first;
  // The outer blanks are gone and the blank between the two characters stays. é becomes the byte
  // 0x82 and the character U+2400 in the text becomes a byte 0. That byte is added as a char,
  // because a string literal would end at it.
  areafile::StringStore(std::string("Caf\x82 ") + '\0', first.Description());
  areafile::StringStore("C:\\FILES\\", first.FilePath());
  // The blank at the end of the path is kept, and the closing backslash is added after it: "D:\UP
  // " turns into "D:\UP \".
  areafile::StringStore("D:\\UP \\", first.UploadPath());
  first.SetAccessLevel(-32768);
  first.SetFlagByte(areafile::Flag::kPreview, 1);
  first.SetFlagByte(areafile::Flag::kCdRom, 1);
  first.SetFlagByte(areafile::Flag::kFreeDownload, 1);
  // The last five columns of the first row. "+5" is read as 5, and the index counts from 0 where
  // the column names count from 1, so PrivilegedSecurity1 is index 0.
  const std::int16_t levels[] = {32767, -1, 5, 0, 7};
  for (std::size_t k = 0; k < 5; ++k)
    first.SetPrivilegedSecurity(k, levels[k]);
  EXPECT_EQ(records[0], first);

  // An empty path and a path of three blanks both end up as a single backslash, while an empty
  // description stays empty.
  FileAreaRecord second;
  areafile::StringStore("", second.Description());
  areafile::StringStore("\\", second.FilePath());
  areafile::StringStore("\\", second.UploadPath());
  EXPECT_EQ(records[1], second);
}

TEST_F(Import, WholeNumbersAreTakenInEverySpellingOfTheirValue) {
  // As spreadsheets and data-frame libraries write them: with a zero fraction, an exponent, a
  // negative zero.
  const Values numbers = {{"AccessLevel", "10.0"},
                          {"PrivilegedSecurity1", "1e1"},
                          {"PrivilegedSecurity2", "-0.0"},
                          {"PrivilegedSecurity3", "150E-1"},
                          {"PrivilegedSecurity4", "+3.20e1"}};
  // JSON has no numbers with a leading plus sign, so the fourth level is given as the string "32"
  // here. That also shows that a number in quotes is accepted where a number is expected.
  Values json_numbers = numbers;
  json_numbers["PrivilegedSecurity4"] = "\"32\"";
  json_numbers["PreviewFlag"] = "1.0";
  // Both formats have to give the same values: 1e1 is 10, -0.0 is 0, 150E-1 is 15 and +3.20e1 is
  // 32. A message names the file, which tells which format failed.
  for (const auto& [name, text] : {std::pair{"in.csv", CsvHeader() + CsvRow(numbers)},
                                   {"in.json", JsonAreas({JsonArea(json_numbers)})}}) {
    WriteText(name, text);
    const ToolRun run = RunAreatool({"import", name});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<FileAreaRecord> records = FileRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].AccessLevel(), 10) << name;
    EXPECT_EQ(records[0].PrivilegedSecurity(0), 10) << name;
    EXPECT_EQ(records[0].PrivilegedSecurity(1), 0) << name;
    EXPECT_EQ(records[0].PrivilegedSecurity(2), 15) << name;
    EXPECT_EQ(records[0].PrivilegedSecurity(3), 32) << name;
  }
  // Read after the loop, so this is the board the JSON import left, the later of the two. The CSV
  // row did not set the flag to 1; here it comes from 1.0.
  EXPECT_EQ(FileRecords()[0].FlagByte(areafile::Flag::kPreview), 1);
}

TEST_F(Import, EscapedAndDoubledQuotesStandForTheirCharacters) {
  // Values the readers make rather than take where they stand: JSON escapes of one character
  // and \u, between plain text; a CSV field with doubled quotes.
  const std::string json = JsonAreas({JsonArea(
      {{"Description", R"("\"Q\" \/ \\ caf\u00e9 \u0041")"}, {"FilePath", R"("C:\\A\\")"}})});
  // In CSV the whole field is quoted and each quote inside it is doubled, so it starts with three:
  // one that opens the field and two that stand for one character. Backslashes mean nothing
  // special in CSV and are written once.
  const std::string csv = CsvHeader() + CsvRow({{"Description", "\"\"\"Q\"\" / \\ caf\xC3\xA9 A\""},
                                                {"FilePath", "C:\\A\\"}});
  for (const auto& [name, text] : {std::pair{"in.json", json}, {"in.csv", csv}}) {
    SCOPED_TRACE(name);
    WriteText(name, text);
    const ToolRun run = RunAreatool({"import", name});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<FileAreaRecord> records = FileRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].DescriptionValue(), "\"Q\" / \\ caf\x82 A");
    EXPECT_EQ(records[0].FilePathValue(), "C:\\A\\");
  }
}

// An empty import, or one cut off before its first area, would empty the board without a word.
// A text of no bytes is no areas too, in either format.
TEST_F(Import, AnEmptyListOfAreasEmptiesAFileWithAreasOnlyWithForce) {
  // Four ways to give no areas: a header without rows, an empty array, and a text of no bytes
  // under each extension. The empty text is not treated as a missing header or as broken JSON.
  for (const auto& [name, text] : {std::pair{"in.csv", CsvHeader()},
                                   {"in.json", "[]"},
                                   {"empty.csv", ""},
                                   {"empty.json", ""}}) {
    SCOPED_TRACE(name);
    WriteText(name, text);
    // Without --force the command must refuse, with status 1 and the board untouched. This goes
    // first in each round, because the forced run after it empties the file.
    const ToolRun refused = RunAreatool({"import", name});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, std::string("areatool: ") + name +
                               " holds no areas, and --force is not given; VIVUDUZ.DAT is "
                               "unchanged\n");
    EXPECT_EQ(FileBytes(), before_);

    const ToolRun forced = RunAreatool({"import", "--force", name});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.err, "VIVUDUZ.DAT: 2 areas replaced by 0\n");
    EXPECT_TRUE(FileBytes().empty());

    // Nothing to lose: an empty file stays as it is.
    const ToolRun again = RunAreatool({"import", name});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "VIVUDUZ.DAT: unchanged\n");
    // The forced import left an empty file, so the two areas are written again. The next round
    // needs them for its comparison with before_, and the piped run after the loop needs a board
    // with something to lose.
    areafile::testing::WriteBoard(areafile::testing::Areas({"Old one", "Old two"}));
  }
  // With "-" the text comes from standard input, which the message names in words instead of
  // showing the dash.
  const ToolRun piped = RunAreatool({"import", "-"}, CsvHeader());
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err,
            "areatool: standard input holds no areas, and --force is not given; VIVUDUZ.DAT is "
            "unchanged\n");
}

// Every import that gets as far as the area file ends with one line that says what became of it.
TEST_F(Import, EndsWithALineThatSaysWhatBecameOfTheAreaFile) {
  // A single valid area, so replacing the two on the board changes their number.
  const std::string one = CsvHeader() + CsvRow();
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string board_name;
    std::string board_tail;  // a partial record after the two areas
    // The text to import. Empty means that the board's own export is used, which gives the same
    // areas back.
    std::string text;
    std::string line;
  } cases[] = {
      {"fewer areas",
       {"import", "in.csv"},
       "VIVUDUZ.DAT",
       "",
       one,
       "VIVUDUZ.DAT: 2 areas replaced by 1"},
      {"more areas",
       {"import", "in.csv"},
       "VIVUDUZ.DAT",
       "",
       one + CsvRow() + CsvRow(),
       "VIVUDUZ.DAT: 2 areas replaced by 3"},
      {"the file found in lower case",
       {"import", "in.csv"},
       "vivuduz.dat",
       "",
       one,
       "vivuduz.dat: 2 areas replaced by 1"},
      {"a file named with -f",
       {"-fboard.dat", "import", "in.csv"},
       "board.dat",
       "",
       one,
       "board.dat: 2 areas replaced by 1"},
      {"the same areas and a partial record",
       {"import", "in.csv"},
       "VIVUDUZ.DAT",
       "part",
       "",
       "VIVUDUZ.DAT: 2 areas replaced by 2, the partial record at its end dropped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp has already written VIVUDUZ.DAT. It must go, or the case with the lower-case name
    // would find that file instead of vivuduz.dat.
    std::filesystem::remove("VIVUDUZ.DAT");
    areafile::testing::WriteBoard(areafile::testing::Areas({"Old one", "Old two"}), c.board_tail,
                                  c.board_name.c_str());
    // The export runs after the board is written with its partial record, so the text holds the
    // two complete areas alone. The partial record is then the one difference between the board
    // and the result.
    WriteText("in.csv", c.text.empty() ? RunAreatool({"-f", c.board_name, "export"}).out : c.text);
    const ToolRun run = RunAreatool(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.line + "\n");
    // The size has to be a whole number of records, which proves that the four bytes "part" are
    // really gone and not just reported so.
    EXPECT_EQ(std::filesystem::file_size(c.board_name) % areafile::kRecordSize, 0u);
    // Each case starts without the board of the one before, since the default name and the
    // lower-case one are both found without -f.
    std::filesystem::remove(c.board_name);
  }

  // The same areas again: the file is not written.
  areafile::testing::WriteBoard(areafile::testing::Areas({"Old"}));
  WriteText("in.csv", one);
  ASSERT_EQ(RunAreatool({"import", "in.csv"}).status, 0);
  // The file's time is set back by an hour. Without that, a rewrite soon after the first import
  // could leave a time too close to the old one to tell apart.
  const auto written = std::filesystem::last_write_time("VIVUDUZ.DAT");
  std::filesystem::last_write_time("VIVUDUZ.DAT", written - std::chrono::hours(1));
  const ToolRun again = RunAreatool({"import", "in.csv"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "VIVUDUZ.DAT: unchanged\n");
  // The old time is still there, so the second import did not rewrite the file, which the message
  // alone would not prove.
  EXPECT_EQ(std::filesystem::last_write_time("VIVUDUZ.DAT"), written - std::chrono::hours(1));
}

// --dry-run checks everything an import checks and says what it would do; it writes nothing.
// Areas the import would write byte for byte are no reason to leave a partial record at the
// end of the file: it is dropped, as the editor's rewrite drops it.
TEST_F(Import, TheSameAreasStillDropAPartialRecord) {
  WriteText("in.csv", CsvHeader() + CsvRow() + CsvRow({{"Description", "Two"}}));
  // The first import brings the board to exactly the bytes this text produces. The second can then
  // differ from it in nothing but the four bytes added below.
  ASSERT_EQ(RunAreatool({"import", "in.csv"}).status, 0);
  const std::vector<std::uint8_t> areas = FileBytes();
  std::vector<std::uint8_t> with_partial = areas;
  with_partial.insert(with_partial.end(), {'p', 'a', 'r', 't'});
  areafile::testing::WriteBytes(with_partial);
  const ToolRun run = RunAreatool({"import", "in.csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "VIVUDUZ.DAT: 2 areas replaced by 2, the partial record at its end dropped\n");
  // The complete records are unchanged to the byte and the four extra ones are gone, so the
  // comparison of areas must not end the import before the leftover is looked at.
  EXPECT_EQ(FileBytes(), areas);
}

TEST_F(Import, ADryRunSaysWhatWouldBecomeOfTheFileAndWritesNothing) {
  WriteText("in.csv", CsvHeader() + CsvRow());
  const ToolRun run = RunAreatool({"import", "--dry-run", "in.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The line is that of a real import with a remark in brackets added, and the status is that of
  // success.
  EXPECT_EQ(run.err, "VIVUDUZ.DAT: 2 areas replaced by 1 (dry run: nothing written)\n");
  EXPECT_EQ(FileBytes(), before_);

  // A dry run also fails where the real import would: with no areas and no --force it returns 1,
  // the same as without --dry-run.
  WriteText("empty.csv", CsvHeader());
  EXPECT_EQ(RunAreatool({"import", "--dry-run", "empty.csv"}).status, 1);
  WriteText("bad.csv", CsvHeader() + CsvRow({{"AccessLevel", "x"}}));
  const ToolRun bad = RunAreatool({"import", "--dry-run", "bad.csv"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "bad.csv:2: column AccessLevel: \"x\" is not a whole number\n"
            "areatool: 1 problem; VIVUDUZ.DAT is unchanged\n");
  EXPECT_EQ(FileBytes(), before_);
  EXPECT_FALSE(Exists("TEMPTXT.DAT"));
}

// Without tails, --keep-tails takes each area's tail from the area of the same number in the
// file the import replaces, and --zero-tails makes it zero; a tail that is given is used.
TEST_F(Import, TailsNotGivenAreKeptOrZeroedAsTheOptionSays) {
  // Area 1 gets a tail of bytes 1 and area 2 a tail of bytes 2, so a tail taken from the wrong
  // area, or from none, can be told by its value.
  auto old_areas = areafile::testing::Areas({"Old one", "Old two"});
  for (std::size_t k = 0; k < old_areas.size(); ++k) {
    for (std::size_t b = 0; b < areafile::layout::kRecordTailSize; ++b)
      old_areas[k].bytes[areafile::layout::kRecordTail + b] = static_cast<std::uint8_t>(k + 1);
  }
  std::vector<std::string> header = kColumns;
  header.pop_back();
  std::vector<std::string> row = CsvFields();
  row.pop_back();
  const std::string given(152, 'A');
  // Three rows against two old areas: the third has no area of the same number to take a tail
  // from, which is the edge case of --keep-tails.
  const std::string without_column = Join(header) + Join(row) + Join(row) + Join(row);
  const std::string one_empty = CsvHeader() + CsvRow({{"RecordTail", given}}) +
                                CsvRow({{"RecordTail", ""}}) + CsvRow({{"RecordTail", ""}});
  // JSON's null is no tail given, as an empty one.
  const std::string one_null =
      JsonAreas({JsonArea({{"RecordTail", "\"" + given + "\""}}),
                 JsonArea({{"RecordTail", "null"}}), JsonArea({{"RecordTail", "null"}})});
  // The board is written again for each option, because the import before it has replaced the old
  // tails.
  for (const std::string& text : {without_column, one_empty, one_null}) {
    for (const char* option : {"--keep-tails", "--zero-tails"}) {
      SCOPED_TRACE(option);
      areafile::testing::WriteBoard(old_areas);
      const char* name = text == one_null ? "in.json" : "in.csv";
      WriteText(name, text);
      const ToolRun run = RunAreatool({"import", option, name});
      ASSERT_EQ(run.status, 0) << run.err;
      const std::vector<FileAreaRecord> records = FileRecords();
      ASSERT_EQ(records.size(), 3u);
      const bool keep = std::string(option) == "--keep-tails";
      for (std::size_t k = 0; k < 3; ++k) {
        // With --keep-tails and no tail given, the three areas get 1, 2 and 0; with --zero-tails,
        // 0 for each.
        std::uint8_t expected = keep && k < 2 ? static_cast<std::uint8_t>(k + 1) : 0;
        // In the two texts that give the first area a tail, its 152 digits A are 76 bytes of 0xAA.
        // They win over both options, so neither the old tail nor zero may show up there.
        if (text != without_column && k == 0) expected = 0xAA;
        for (const std::uint8_t byte : records[k].RecordTail())
          EXPECT_EQ(byte, expected) << "area " << k + 1;
      }
    }
  }
}

// A spreadsheet saves the CSV it opened with numbers as it shows them: the all-zero tail as 0,
// levels and flags without quotes or leading zeros, texts quoted only where they need it. That
// imports as the export was, the 0 as the all-zero tail whatever the option.
TEST_F(Import, ASpreadsheetsCsvOfAnExportImportsAsTheExport) {
  std::vector<FileAreaRecord> areas(2);
  areafile::StringStore("Games", areas[0].Description());
  areafile::StringStore("C:\\G\\", areas[0].FilePath());
  areafile::StringStore("\\", areas[0].UploadPath());
  areafile::StringStore("Text, files", areas[1].Description());
  areafile::StringStore("\\", areas[1].FilePath());
  areafile::StringStore("\\", areas[1].UploadPath());
  areas[1].SetAccessLevel(-5);
  areas[1].SetFlagByte(areafile::Flag::kCdRom, 1);
  areafile::testing::WriteBoard(areas);
  // The bytes that a lossless round trip has to bring back. They are taken before the board is
  // overwritten with a different area below.
  const std::vector<std::uint8_t> exported = FileBytes();
  // The sheet's rows end in CRLF while the header line ends in LF, and the tail is 0 once bare and
  // once in quotes. Both spellings stand for 76 zero bytes. The second description is quoted
  // because it holds a comma.
  const std::string sheet = CsvHeader() + "0,Games,C:\\G\\,\\,0,0,0,0,0,0,0,0,0,0,0\r\n" +
                            "-5,\"Text, files\",\\,\\,0,0,1,0,0,0,0,0,0,0,\"0\"\r\n";
  WriteText("sheet.csv", sheet);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"import", "sheet.csv"}, {"import", "--keep-tails", "sheet.csv"}}) {
    // A board with other content makes sure that the import really writes. With --keep-tails it
    // also offers an old area 1, which must not be used: the 0 counts as a tail that was given.
    areafile::testing::WriteBoard(areafile::testing::Areas({"Other"}));
    const ToolRun run = RunAreatool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileBytes(), exported) << args.size();
  }
}

TEST_F(Import, StandardInputIsNamedSoInEveryMessage) {
  // The second argument of RunAreatool is what the command reads as standard input. The name
  // replaces the file name in front of the line number.
  const ToolRun run = RunAreatool({"import", "-"}, CsvHeader() + CsvRow({{"AccessLevel", "x"}}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.err), (std::vector<std::string>{
                                "standard input:2: column AccessLevel: \"x\" is not a whole number",
                                "areatool: 1 problem; VIVUDUZ.DAT is unchanged"}));
}

TEST_F(Import, ReadsStandardInputAndTheFormatFollowsTheNameOrTheOption) {
  const std::string json = JsonAreas({JsonArea({{"AccessLevel", "77"}})});
  // Each case gives its text either as a file or as standard input. The level 77 is not the 10 of
  // the helpers, so finding it on the board shows that this text was read, and read in the right
  // format.
  struct {
    std::vector<std::string> args;
    std::string file_text;
    std::string input;
  } cases[] = {
      {{"import", "-", "--format", "json"}, "", json},
      {{"import", "AREAS.JSON"}, json, ""},
      {{"import", "--format=json", "areas.txt"}, json, ""},
      // Without --format, JSON is known by its first character as well as by its name.
      {{"import", "areas.txt"}, json, ""},
      {{"import", "-"}, "", "\xEF\xBB\xBF  " + json},
      {{"import", "-"}, "", CsvHeader() + CsvRow({{"AccessLevel", "77"}})},
      // The last line without its line break.
      {{"import", "end.csv"},
       [] {
         // Join ends the row with a line break; taking off the last character leaves a row that
         // ends with the file.
         std::string text = CsvHeader() + CsvRow({{"AccessLevel", "77"}});
         text.pop_back();
         return text;
       }(),
       ""},
      // The byte-order mark that some spreadsheet programs write first.
      {{"import", "bom.csv"}, "\xEF\xBB\xBF" + CsvHeader() + CsvRow({{"AccessLevel", "77"}}), ""},
  };
  for (const auto& c : cases) {
    areafile::testing::WriteBoard(areafile::testing::Areas({"Old"}));
    // In each case that has a file text, the file name is the last argument. Cases that read
    // standard input leave the text empty and no file is written.
    if (!c.file_text.empty()) WriteText(c.args.back(), c.file_text);
    const ToolRun run = RunAreatool(c.args, c.input);
    ASSERT_EQ(run.status, 0) << c.args.back() << ": " << run.err;
    const std::vector<FileAreaRecord> records = FileRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].AccessLevel(), 77);
  }
}

TEST_F(Import, AFileThatCannotBeReadIsFileTroubleWithTheSystemsReason) {
  std::filesystem::create_directory("folder");
  // A missing file and a directory both end with status 3, unlike the 1 for a text that was read
  // and refused. The reason after the colon is the system's own wording.
  for (const auto& [name, reason] :
       {std::pair{"absent.csv", "No such file or directory"}, {"folder", "Is a directory"}}) {
    const ToolRun run = RunAreatool({"import", name});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, std::string("areatool: ") + name + ": cannot be read: " + reason + "\n");
    EXPECT_EQ(FileBytes(), before_);
  }

  WriteText("in.csv", CsvHeader() + CsvRow());
  // A link whose target does not exist. It is reported as not found, under the name of the link
  // and not of its target, just as a name with nothing behind it.
  std::filesystem::create_symlink("gone.dat", "LINK.DAT");
  for (const char* board : {"NOBOARD.DAT", "LINK.DAT"}) {
    const ToolRun run = RunAreatool({"-f", board, "import", "in.csv"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              std::string("areatool: ") + board + ": not found: No such file or directory\n");
  }
  // The failed import must not have created the area file it was asked to replace.
  EXPECT_FALSE(Exists("NOBOARD.DAT"));
  const ToolRun folder = RunAreatool({"-f", "folder", "import", "in.csv"});
  EXPECT_EQ(folder.err, "areatool: folder: not a regular file\n");
}

TEST_F(Import, ADirectoryOrLinkNamedLikeTheEditorsScratchFileIsLeftAlone) {
  // The import writes through a scratch file of its own, so that the editor's TEMPTXT.DAT, of
  // whatever kind, is no concern of it.
  for (const bool link : {false, true}) {
    // The directory made in the first round is empty, so remove can take it away. The link that
    // takes its place points to nothing, so writing through it would create a file named
    // elsewhere.
    if (link) {
      std::filesystem::remove("TEMPTXT.DAT");
      std::filesystem::create_symlink("elsewhere", "TEMPTXT.DAT");
    } else {
      std::filesystem::create_directory("TEMPTXT.DAT");
    }
    WriteText("in.csv", CsvHeader() + CsvRow({{"AccessLevel", "5"}}));
    const ToolRun run = RunAreatool({"import", "in.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileRecords().at(0).AccessLevel(), 5);
    // True for the link round and false for the directory round: a link that had been replaced by
    // a file, or removed, would fail here.
    EXPECT_EQ(std::filesystem::is_symlink("TEMPTXT.DAT"), link);
    // The board goes back to two areas, so that the second round has something to replace. Without
    // this it would already hold the area with level 5 and the import would leave the file alone.
    areafile::testing::WriteBoard(areafile::testing::Areas({"Old one", "Old two"}));
  }
}

TEST_F(Import, ReadsAPipeThatCannotSeek) {
  // A FIFO, as a process substitution <(jq ...) or /dev/stdin from a pipe hands it over.
  ASSERT_EQ(::mkfifo("areas.fifo", 0600), 0);
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
  // thread of its own. Each row is over 152 bytes long, so 3000 rows are more than 450,000 bytes,
  // and the reader has to go on reading until the end instead of trusting a size.
  std::thread writer([] {
    std::string text = CsvHeader();
    for (int k = 0; k < 3000; ++k)
      text += CsvRow({{"AccessLevel", std::to_string(k)}});
    WriteText("areas.fifo", text);
  });
  const ToolRun run = RunAreatool({"import", "areas.fifo"});
  // Joined before the first assertion, since ASSERT_EQ leaves the function on failure and a thread
  // that is still joinable when destroyed ends the whole program.
  writer.join();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<FileAreaRecord> records = FileRecords();
  ASSERT_EQ(records.size(), 3000u);
  // The level of each row is its number, so 2999 in the last area shows that the end of the text
  // arrived and the order was kept.
  EXPECT_EQ(records.back().AccessLevel(), 2999);
}

TEST_F(Import, ATextEndingAtOrNearTheEndOfAPageIsReadToItsLastByte) {
  // A regular file is read in one call of its size with room to spare: whatever its size, the
  // reader gets every byte and none past its end.
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // 3 is the smallest size the texts below can have, because the second one starts with three
  // fixed characters. The others lie just before, at and just after the end of a page, and at the
  // end of the second one.
  for (const std::size_t size : {std::size_t{3}, page - 1, page, page + 1, 2 * page}) {
    SCOPED_TRACE(size);
    // A string alone, a member name never closed, and blanks after an empty array.
    const std::string string = '"' + std::string(size - 2, 'x') + '"';
    // The three texts are each exactly `size` bytes long: 1 + (size - 2) + 1, 3 + (size - 3) and 2
    // + (size - 2). This one makes the reader look for a closing quote up to the last byte, and
    // the string it complains about starts at column 3.
    const std::string open = "[{\"" + std::string(size - 3, 'x');
    const std::string blanks = "[]" + std::string(size - 2, ' ');
    for (const auto& [written, problem] :
         {std::pair{string, std::string("in:1: not an array of areas")},
          {open, "in:1:3: this string is never closed"},
          {blanks, ""}}) {
      WriteText("areas.json", written);
      const std::string text = ReadImportText("areas.json");
      // Checked before parsing, so that lost or added bytes are reported as such and not as a
      // puzzling syntax message.
      ASSERT_EQ(text, written);
      std::vector<Problem> problems;
      // The areas themselves do not matter here, so the function that receives each row does
      // nothing. The order of the calls does matter: FormatProblem is not given the text, so
      // whatever PlaceProblems works out from it has to be done before.
      ReadJson(
          text, [](const ImportRow&) {}, problems);
      PlaceProblems(text, problems);
      std::vector<std::string> shown;
      for (const Problem& found : problems)
        shown.push_back(FormatProblem("in", found));
      // An empty `problem` stands for no problems at all, as for the empty array followed by
      // blanks.
      EXPECT_EQ(shown,
                problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{problem});
    }
  }
}

}  // namespace
}  // namespace areatool::testing
