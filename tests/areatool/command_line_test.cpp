// SPDX-License-Identifier: MIT
// The command line: usage errors, help and version, list as the editor's list shows the areas,
// and -f for a file elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "areaedit/version.h"
#include "areafile/area_list_line.h"
#include "areafile/exchange_redo.h"
#include "areafile/file_location.h"
#include "areatool/tool.h"
#include "codepage/codepage.h"
#include "tests/areatool/support.h"

namespace areatool::testing {
namespace {

using areafile::testing::InTempDir;

using CommandLine = InTempDir;

// The test's directory holds no board and no import file, so each of these command lines has to be
// refused on its arguments alone, with status 2 and not the 3 that a missing file gives.
TEST_F(CommandLine, BadUsageIsStatusTwoWithTheReason) {
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, "no command given"},
      {{"show"}, "unknown command 'show'"},
      {{"list", "--colour"}, "unknown option '--colour'"},
      {{"export", "--format", "xml"}, "unknown format 'xml' (csv or json; for check text or json)"},
      {{"export", "--format"}, "--format needs a value"},
      {{"check", "-f"}, "-f needs a value"},
      {{"import"}, "import takes one file"},
      {{"import", "a.csv", "b.csv"}, "import takes one file"},
      {{"list", "extra"}, "unexpected argument 'extra'"},
      {{"check", "--count"}, "--count belongs to list"},
      {{"list", "--format", "csv"}, "--format belongs to check, export and import"},
      {{"check", "--format", "csv"}, "check writes text or json"},
      {{"export", "--format=text"}, "export writes csv or json"},
      {{"import", "--format", "text", "a.txt"}, "import reads csv or json"},
      {{"list", "--count=yes"}, "--count takes no value"},
      {{"export", "--strict"}, "--strict belongs to check"},
      {{"check", "--force"}, "--force belongs to import"},
      {{"export", "--dry-run"}, "--dry-run belongs to import"},
      {{"list", "--keep-tails"}, "--keep-tails belongs to import"},
      {{"import", "--keep-tails", "--zero-tails", "a.csv"},
       "--keep-tails and --zero-tails exclude each other"},
      {{"--file=", "list"}, "--file needs a file name"},
      // After "--" an option is an operand.
      {{"list", "--", "--count"}, "unexpected argument '--count'"},
      {{"--", "-f", "x", "list"}, "unknown command '-f'"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunAreatool(c.args);
    EXPECT_EQ(run.status, 2) << c.reason;
    // The whole of standard error is compared, so a second message, or a missing hint at the end,
    // fails the case as surely as a wrong reason does.
    EXPECT_EQ(run.err, "areatool: " + c.reason + "\nTry 'areatool --help'.\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const char* help : {"--help", "-h"}) {
    // Help is asked for after a command, in a directory without a board: it has to win over
    // running list, which would find nothing to read.
    const ToolRun run = RunAreatool({"list", help});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: areatool [-f FILE] list [--count]\n")) << run.out;
  }
  const ToolRun version = RunAreatool({"--version"});
  EXPECT_EQ(version.status, 0);
  // The expected number comes from the editor's own constant, so the tool and the editor must
  // report the same version and a new one needs no change here.
  EXPECT_EQ(version.out, std::string("areatool ") + areaedit::kVersion + "\n");
}

// The help names every option that the manual page describes.
TEST_F(CommandLine, HelpListsEveryOptionOfTheManualPage) {
  // InTempDir has changed the current directory, so the page is reached through the source
  // directory and not by a path relative to where the tests were started.
  std::ifstream page(std::string(AREAEDIT_SOURCE_DIR) + "/doc/areatool.1.scd");
  ASSERT_TRUE(page.is_open());
  const std::string help = RunAreatool({"--help"}).out;
  std::vector<std::string> lines;
  for (std::string line; std::getline(page, line);)
    lines.push_back(line);
  int options = 0;
  bool in_options = false;
  // The body looks one line ahead for the description, so the last line is never taken as an
  // entry. The sum on the left also keeps an empty page from wrapping the unsigned size below
  // zero.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    // Only a top-level heading switches the section on or off; a line starting with "## " does not
    // match "# " and leaves the state as it is.
    if (line.starts_with("# ")) in_options = line == "# OPTIONS";
    // An entry: "*-f* _FILE_, *--file* _FILE_" above its indented description.
    if (!in_options || !line.starts_with("*-") || !lines[k + 1].starts_with('\t')) continue;
    // Takes each starred option name of the entry in turn. For "*-f* _FILE_, *--file* _FILE_" the
    // first match is at 0 and its closing star at 3, which gives "-f"; the search goes on from 4,
    // finds 13 and 20, and gives "--file". Starting after the closing star keeps that star from
    // being read as an opening one.
    for (std::size_t at = line.find("*-"); at != std::string::npos; at = line.find("*-", at)) {
      const std::size_t end = line.find('*', at + 1);
      const std::string name = line.substr(at + 1, end - at - 1);
      EXPECT_NE(help.find(name), std::string::npos) << name;
      ++options;
      at = end + 1;
    }
  }
  // A floor on the names found: if the page's layout changed so that no entry matched, the loop
  // would check nothing and the test would otherwise pass.
  EXPECT_GE(options, 12);
}

// The ways of writing an option and its value that other tools take.
TEST_F(CommandLine, OptionsAndValuesAreTakenInTheUsualSpellings) {
  std::filesystem::create_directory("board");
  // There is no board under the default name, so a count of 2 can only come from the file that the
  // option names.
  areafile::testing::WriteBoard(areafile::testing::Areas({"One", "Two"}), {}, "board/AREAS.DAT");
  // The first element spells out its type because the type of the list is deduced from it; bare
  // braces alone would not compile.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--file=board/AREAS.DAT", "list", "--count"},
        {"-fboard/AREAS.DAT", "list", "--count"},
        {"list", "--count", "--file", "board/AREAS.DAT"}}) {
    const ToolRun run = RunAreatool(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    EXPECT_EQ(run.out, "2\n") << args[0];
  }
  const std::string json = RunAreatool({"-f", "board/AREAS.DAT", "export", "--format", "JSON"}).out;
  EXPECT_TRUE(json.starts_with("[\n  {")) << json;

  // "--" ends the options: a file whose name starts with a dash.
  WriteText("-areas.json", json);
  const ToolRun run =
      RunAreatool({"-f", "board/AREAS.DAT", "import", "--dry-run", "--", "-areas.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The summary goes to standard error and opens with the path as given to -f. Only its two ends
  // are checked, which leaves the wording between them free.
  EXPECT_TRUE(run.err.starts_with("board/AREAS.DAT: ")) << run.err;
  EXPECT_TRUE(run.err.ends_with(" (dry run: nothing written)\n")) << run.err;
}

TEST_F(CommandLine, ListShowsTheEditorsLinesInUtf8AndCountsTheAreas) {
  auto areas = areafile::testing::Areas({"Caf\x82 games", "Box \xC9\xCD\xBB", "Third"});
  // The seven trailing bytes are less than a record of 256, so neither the list nor the count may
  // show a fourth area.
  areafile::testing::WriteBoard(areas, "partial");
  const ToolRun run = RunAreatool({"list"});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < areas.size(); ++k) {
    expected.push_back(codepage::CodePageToUtf8(
        areafile::AreaListLine(static_cast<std::int16_t>(k + 1), areas[k])));
  }
  EXPECT_EQ(Lines(run.out), expected);
  // The expected lines above were made with the same conversion functions, so an error there could
  // cancel out. These literals check it independently: byte 82 becomes C3 A9, and C9 CD BB become
  // three box-drawing characters of three bytes each.
  EXPECT_NE(run.out.find("Caf\xC3\xA9 games"), std::string::npos);
  EXPECT_NE(run.out.find("Box \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"), std::string::npos);

  const ToolRun count = RunAreatool({"list", "--count"});
  EXPECT_EQ(count.status, 0);
  EXPECT_EQ(count.out, "3\n");
}

// An exchange that a killed editor left half done is completed before the areas are read, as
// the editor's own start does: each area once, the redo record gone.
TEST_F(CommandLine, AReaderCompletesAnExchangeLeftHalfDone) {
  const auto areas = areafile::testing::Areas({"First", "Second", "Third"});
  // The state halfway through exchanging areas 1 and 3: the third is already in the first place
  // and still in its own, so "First" survives only in the redo record.
  areafile::testing::WriteBoard({areas[2], areas[1], areas[2]});
  {
    areafile::ExchangeRedo redo(areafile::SystemFileServices(), areafile::kAreaFileName, 0644);
    redo.Record(1, 3, areas[0], areas[2]);
  }
  const ToolRun run = RunAreatool({"list"});
  EXPECT_EQ(run.status, 0);
  // Must stop the test on a mismatch, since the next line indexes the third line.
  ASSERT_EQ(Lines(run.out).size(), 3u);
  EXPECT_NE(Lines(run.out)[2].find("First"), std::string::npos);
  // Listing has to repair the file itself, not just show the right order.
  EXPECT_EQ(areafile::testing::FileRecords(),
            (std::vector<areafile::FileAreaRecord>{areas[2], areas[1], areas[0]}));
  EXPECT_FALSE(std::filesystem::exists(areafile::RedoPathFor(areafile::kAreaFileName)));
}

TEST_F(CommandLine, ListOnALocaleWithoutTheCharactersShowsWhatItHolds) {
  areafile::testing::WriteBoard(areafile::testing::Areas({"Caf\x82 \xC9"}));
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const OutputText latin1("ISO-8859-1");
  // Calls RunTool directly to hand it an output text of another character set. Latin-1 has the
  // accented letter as the single byte E9 but no box-drawing character, so C9 comes out as a
  // question mark.
  ASSERT_EQ(RunTool({"list"}, {in, out, err, latin1}), 0);
  EXPECT_TRUE(out.str().starts_with(" 1. Caf\xE9 ?")) << out.str();
}

TEST_F(CommandLine, FileNamesAnAreaFileElsewhereAndImportReplacesThatOne) {
  std::filesystem::create_directory("board");
  areafile::testing::WriteBoard(areafile::testing::Areas({"Here"}));
  const std::vector<std::uint8_t> here = areafile::testing::FileBytes();
  areafile::testing::WriteBoard(areafile::testing::Areas({"There", "Too"}), {}, "board/AREAS.DAT");
  const ToolRun count = RunAreatool({"-f", "board/AREAS.DAT", "list", "--count"});
  EXPECT_EQ(count.out, "2\n");

  WriteText("one.json", RunAreatool({"export", "--format", "json"}).out);
  const ToolRun run = RunAreatool({"import", "one.json", "-f", "board/AREAS.DAT"});
  ASSERT_EQ(run.status, 0) << run.err;
  // One record of 256 bytes: the two areas that were there are replaced by the one exported from
  // the default board, not added to.
  EXPECT_EQ(areafile::testing::FileBytes("board/AREAS.DAT").size(), 256u);
  EXPECT_EQ(areafile::testing::FileBytes(), here);
  EXPECT_FALSE(ScratchLeft("board"));
  EXPECT_FALSE(ScratchLeft());
}

TEST_F(CommandLine, ALowerCaseBoardIsFoundAsTheEditorFindsItAndKeepsItsName) {
  areafile::testing::WriteBoard(areafile::testing::Areas({"One", "Two"}), {}, "vivuduz.dat");
  EXPECT_EQ(RunAreatool({"list", "--count"}).out, "2\n");

  const std::string exported = RunAreatool({"export"}).out;
  WriteText("areas.csv", exported);
  const ToolRun run = RunAreatool({"import", "areas.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RunAreatool({"export"}).out, exported);
  // Two records under the lower-case name, and no upper-case file beside it: the import must write
  // back to the name it found, or the directory would end up with two boards.
  EXPECT_EQ(areafile::testing::FileBytes("vivuduz.dat").size(), 512u);
  EXPECT_FALSE(std::filesystem::exists("VIVUDUZ.DAT"));

  // A file named with -f is that file: no search in other cases.
  const ToolRun named = RunAreatool({"-f", "VIVUDUZ.DAT", "list"});
  EXPECT_EQ(named.status, 3);
  EXPECT_NE(named.err.find("VIVUDUZ.DAT"), std::string::npos) << named.err;
}

TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFileTroubleNotASuccess) {
  // Two areas of the same description, so that check finds a problem.
  areafile::testing::WriteBoard(areafile::testing::Areas({"Same", "Same"}));
  const OutputText utf8("UTF-8");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"list", "--count"}, {"check"}, {"export"}, {"--help"}}) {
    std::istringstream in;
    // A stream without a buffer is in a bad state from the start, so no output gets through. Each
    // command must notice this and return 3 in place of its usual status, even --help, which reads
    // no board.
    std::ostream full(nullptr);  // every write fails, as on a full disk
    std::ostringstream err;
    EXPECT_EQ(RunTool(args, {in, full, err, utf8}), 3) << args[0];
    EXPECT_NE(err.str().find("standard output: cannot write"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace areatool::testing
