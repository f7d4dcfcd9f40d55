// SPDX-License-Identifier: MIT
// The area editor: filling it from a record, Save with its backslash and capacity rules, Back,
// Next and Exit, and where a saved record's tail comes from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/windows/faulty_disk.h"
#include "tests/windows/session.h"
#include "windows/main.h"

namespace windows::testing {
namespace {

using ::testing::HasSubstr;

using editor::kAccessLevel;
using editor::kAreaNumber;
using editor::kDescription;
using editor::kFilePath;
using editor::kUploadPath;
using editor::PrivilegedLevel;

// Drives the whole program by keys against a small board file and checks the area editor from both
// sides: what its boxes show, and which bytes Save leaves in the file. The tests write a board,
// open the list, enter the editor through Edit or Add Area, retype boxes and then compare the
// screen, the focus or the records. The board must be written before the list is opened, since the
// program reads its areas from there. Areas and records are counted from 1, but the vectors of
// expected areas from 0, so area 2 is areas[1].
class Editor : public ProgramTest {
 protected:
  // Opens the list and edits that area.
  forms::testing::Driver& EditArea(int area) {
    auto& p = OpenList();
    SelectLine(area);
    return p.Key("A-e");
  }
};

// The record mixes signs, a zero, the 16-bit maximum and alternating flags, so a box filled from a
// neighbouring field would show a wrong value.
TEST_F(Editor, ShowsEveryFieldOfTheAreaWithTheFocusInTheAccessLevel) {
  WriteBoard({{.description = "First"},
              {.description = "Games",
               .access_level = -5,
               .file_path = "D:\\GAMES\\",
               .upload_path = "D:\\UP\\",
               .flags = {1, 0, 1, 0, 1},
               .privileged = {1, -2, 300, 0, 32767}}});
  auto& p = EditArea(2);
  EXPECT_TRUE(p.Shows("SF File Areas EDITOR"));
  EXPECT_EQ(EditorBox(kAccessLevel), "-5");
  EXPECT_EQ(EditorBox(kDescription), "Games");
  EXPECT_EQ(EditorBox(kFilePath), "D:\\GAMES\\");
  EXPECT_EQ(EditorBox(kUploadPath), "D:\\UP\\");
  EXPECT_EQ(EditorBox(kAreaNumber), " 2");
  // A number that is not negative is shown with a blank in the place of its sign, so 300 appears
  // as " 300" while -2 has no blank.
  const char* levels[] = {" 1", "-2", " 300", " 0", " 32767"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(EditorBox(PrivilegedLevel(k)), levels[k]);
  const bool yes[] = {true, false, true, false, true};
  for (int pair = 0; pair < 5; ++pair)
    EXPECT_EQ(EditorYes(pair), yes[pair]) << pair;
  for (const char* text :
       {"Description:", "File Path:", "Upload Path:", "Access Level:", "Area Number:", "Preview",
        "Security Level", "CDROM", "Searchable", "Free DownLoad", "Privileged Security:", "Back",
        "Next", "Save", "Exit", "YES", "NO", "=>"}) {
    EXPECT_TRUE(p.Shows(text)) << text;
  }
  EXPECT_EQ(EditorFocus(), kAccessLevel);
}

// Expects the whole file byte for byte, so the test also fails if Save touches area 1 or 3, or
// loses the part of record 2 that the editor does not show.
TEST_F(Editor, SaveWritesTheShownAreaKeepingItsTailAndExitShowsItInTheList) {
  std::vector<Area> areas = NumberedAreas(3);
  areas[1].flags = {0, 1, 0, 1, 0};
  WriteBoard(areas);
  auto& p = EditArea(2);
  Retype(kDescription, "Modem games");
  Retype(kAccessLevel, "25");
  Retype(PrivilegedLevel(2), "-7");
  p.Key("A-s");
  EXPECT_TRUE(p.Shows("SF File Areas EDITOR"));  // Save leaves the editor open, silently
  // Starting from the old area and changing just the three retyped fields makes the expected
  // record keep the old flags, paths and tail.
  Area saved = areas[1];
  saved.description = "Modem games";
  saved.access_level = 25;
  saved.privileged[2] = -7;
  EXPECT_EQ(Board(), BoardBytes({areas[0], saved, areas[2]}));
  p.Key("A-x");
  EXPECT_FALSE(p.Shows("SF File Areas EDITOR"));
  // This title in the top row is the mark of a refreshed list; leaving through the window menu
  // keeps the earlier title.
  EXPECT_THAT(Row(0), HasSubstr("Pimlo's FileArea Editor."));
  // The number and description take 15 characters, and 30 blanks put the first flag in column 46.
  // Flags 0, 1, 0, 1, 0 read F, =, F, T, F, followed by the new access level 25.
  EXPECT_EQ(ShownLine(2), " 2. Modem games" + std::string(30, ' ') + "F  =    F   T   F    25");
}

TEST_F(Editor, ExitWithoutSaveLeavesTheFileAndTheLine) {
  WriteBoard(NumberedAreas(2));
  const Bytes before = Board();
  auto& p = EditArea(1);
  Retype(kDescription, "Typed, not saved");
  p.Key("A-x");
  EXPECT_EQ(ShownLine(1).substr(0, 10), " 1. Area 1");
  EXPECT_EQ(Board(), before);
}

// With no area before the first one, Back stays on area 1 but still fills the boxes from the file,
// so the typed description is dropped.
TEST_F(Editor, BackOnTheFirstAreaTellsAndShowsItAgainFromTheFile) {
  WriteBoard(NumberedAreas(2));
  auto& p = EditArea(1);
  Retype(kDescription, "Typed, not saved");
  p.Key("A-b");
  EXPECT_TRUE(ShowsMessage("", {std::string(kFirstAreaText)}));
  p.Key("Enter");
  EXPECT_EQ(EditorBox(kDescription), "Area 1");
  EXPECT_EQ(EditorBox(kAreaNumber), " 1");
}

// The mirror case of Back on the first area: the number stays 3, not 4, and the unsaved text gives
// way to the stored one.
TEST_F(Editor, NextOnTheLastAreaTellsAndShowsItAgainFromTheFile) {
  WriteBoard(NumberedAreas(3));
  auto& p = EditArea(3);
  Retype(kDescription, "Typed, not saved");
  p.Key("A-n");
  EXPECT_TRUE(ShowsMessage("", {std::string(kLastAreaText)}));
  p.Key("Enter");
  EXPECT_EQ(EditorBox(kDescription), "Area 3");
  EXPECT_EQ(EditorBox(kAreaNumber), " 3");
}

TEST_F(Editor, BackAndNextStepThroughTheAreas) {
  WriteBoard(NumberedAreas(3));
  auto& p = EditArea(1);
  p.Key("A-n").Key("A-n");
  EXPECT_EQ(EditorBox(kDescription), "Area 3");
  EXPECT_EQ(EditorBox(kAreaNumber), " 3");
  p.Key("A-b");
  EXPECT_EQ(EditorBox(kDescription), "Area 2");
  EXPECT_EQ(EditorBox(kAreaNumber), " 2");
  EXPECT_FALSE(p.Shows(std::string(kFirstAreaText)));
}

// Each case saves one box of the same area and checks three things: the box after Save, the stored
// value, and the blanks that fill the rest of the field. The closing backslash goes after whatever
// was typed, even a trailing blank or nothing at all. Leading blanks stay in the box but are not
// stored.
TEST_F(Editor, PathsGetAClosingBackslashAndEveryTextIsCutToItsCapacity) {
  const std::string sixty(60, 'P');
  const std::string fifty(50, 'D');
  const struct {
    forms::ControlName box;
    std::string typed;
    std::string shown;  // in the box after Save
    std::size_t field;
    std::string stored;
  } cases[] = {
      {kFilePath, "C:\\FILES", "C:\\FILES\\", kFilePathAt, "C:\\FILES\\"},
      {kFilePath, "C:\\FILES\\", "C:\\FILES\\", kFilePathAt, "C:\\FILES\\"},
      {kUploadPath, "C:\\FILES ", "C:\\FILES \\", kUploadPathAt, "C:\\FILES \\"},
      {kUploadPath, "", "\\", kUploadPathAt, "\\"},
      {kFilePath, "  C:\\UP", "  C:\\UP\\", kFilePathAt, "C:\\UP\\"},
      {kFilePath, sixty, "", kFilePathAt, sixty},  // the backslash falls past the capacity
      {kDescription, "  Games ", "  Games", kDescriptionAt, "Games"},
      {kDescription, fifty, "", kDescriptionAt, fifty.substr(0, 40)},
  };
  WriteBoard(NumberedAreas(1));
  auto& p = EditArea(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Retype(c.box, c.typed);
    p.Key("A-s");
    // An empty expectation means the box is not compared; the two overlong texts use it, and just
    // their stored form counts.
    if (!c.shown.empty()) {
      EXPECT_EQ(EditorBox(c.box), c.shown);
    }
    const Bytes record = RecordOf(Board(), 1);
    // Sixty characters and a backslash make 61, so the cut to 60 drops the backslash; fifty
    // characters of description are cut to 40.
    EXPECT_EQ(StringField(record, c.field), c.stored);
    // The padding after the value is blanks.
    const std::size_t capacity = c.field == kDescriptionAt ? 40 : 60;
    // The value starts one byte after the start of its field. For "Games" that leaves 40 - 5 = 35
    // blanks to check, for "C:\FILES\" 60 - 9 = 51.
    EXPECT_EQ(
        std::string(record.begin() + static_cast<std::ptrdiff_t>(c.field + 1 + c.stored.size()),
                    record.begin() + static_cast<std::ptrdiff_t>(c.field + 1 + capacity)),
        std::string(capacity - c.stored.size(), ' '));
  }
  // Shown again from the file, the long path has no backslash.
  p.Key("A-n").Key("Enter");
  EXPECT_EQ(EditorBox(kFilePath), sixty.substr(0, 49));
}

// The backslash Save adds goes after the text, so the next key lands where the caret was:
// at the end of what was typed, or in its middle after Left.
TEST_F(Editor, TheBackslashThatSaveAddsLeavesTheCaretWhereItWas) {
  const struct {
    std::vector<const char*> before_save;
    std::string shown;  // after Save and typing Z
  } cases[] = {
      {{}, "D:\\ABZ\\"},
      {{"Left", "Left"}, "D:\\ZAB\\"},
  };
  WriteBoard(NumberedAreas(1));
  auto& p = EditArea(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Retype(kFilePath, "D:\\AB");
    for (const char* key : c.before_save)
      p.Key(key);
    p.Key("A-s").Type("Z");
    EXPECT_EQ(EditorBox(kFilePath), c.shown);
  }
}

// The box is only a display: the editor keeps its own current area. Typing 3 neither redirects the
// Save to area 3 nor makes Next start from there, so Next shows area 2.
TEST_F(Editor, SaveWritesAtTheCurrentAreaWhateverTheAreaNumberBoxSays) {
  const std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = EditArea(1);
  Retype(kAreaNumber, "3");
  Retype(kDescription, "Saved at one");
  p.Key("A-s");
  Area saved = areas[0];
  saved.description = "Saved at one";
  EXPECT_EQ(Board(), BoardBytes({saved, areas[1], areas[2]}));
  p.Key("A-n");
  EXPECT_EQ(EditorBox(kAreaNumber), " 2");
}

// The check covers the access level and the five privileged levels, and comes before any effect of
// Save. The message counts the privileged levels from 1, so PrivilegedLevel(3) is number 4. "1E5"
// is refused as too large, and "&H8000" as 32768 instead of wrapping round to -32768.
TEST_F(Editor, ALevelThatDoesNotFitIsRefusedWithTheFocusInItsBox) {
  const struct {
    forms::ControlName box;
    const char* typed;
    const char* message;
  } cases[] = {
      {kAccessLevel, "40000", "Access Level must be between -32768 and 32767."},
      {kAccessLevel, "1E5", "Access Level must be between -32768 and 32767."},
      {PrivilegedLevel(3), "-32769", "Privileged Security 4 must be between -32768 and 32767."},
      {PrivilegedLevel(0), "32768", "Privileged Security 1 must be between -32768 and 32767."},
      {PrivilegedLevel(4), "&H8000", "Privileged Security 5 must be between -32768 and 32767."},
  };
  WriteBoard(NumberedAreas(2));
  const Bytes before = Board();
  auto& p = EditArea(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Retype(kDescription, "Not saved");
    // A path without its closing backslash shows whether Save changed the boxes before it refused.
    Retype(kUploadPath, "C:\\NO");
    Retype(c.box, c.typed);
    p.Key("A-s");
    EXPECT_TRUE(ShowsMessage("", {c.message, "The area was not saved."}));
    p.Key("Enter");
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(EditorFocus(), c.box);
    EXPECT_EQ(EditorBox(c.box), c.typed);
    EXPECT_EQ(EditorBox(kUploadPath), "C:\\NO");  // no backslash added either
    // A level that fits goes back into the box, otherwise the next case would be refused for this
    // box and not for its own.
    Retype(c.box, "0");
  }
  // The limits themselves fit.
  Retype(kAccessLevel, "-32768");
  Retype(PrivilegedLevel(3), "32767");
  p.Key("A-s");
  const Bytes record = RecordOf(Board(), 2);
  // Levels are two bytes each: the access level stands at offset 0, and privileged level 3 at 3 *
  // 2 = 6 bytes into its group.
  EXPECT_EQ(Int16Field(record, 0), -32768);
  EXPECT_EQ(Int16Field(record, kPrivilegedAt + 6), 32767);
}

// A refused Save writes nothing at all: a new area's slot keeps the copy of the area after it,
// and an empty file stays empty.
TEST_F(Editor, ARefusedSaveOfANewAreaWritesNothing) {
  const std::vector<Area> areas = NumberedAreas(3);
  const struct {
    std::vector<Area> board;
    int line;  // 0: no line selected
    Bytes after;
  } cases[] = {
      {areas, 2, BoardBytes({areas[0], areas[1], areas[1], areas[2]})},
      {{}, 0, Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board.size());
    WriteBoard(c.board);
    auto& p = OpenList();
    if (c.line > 0) SelectLine(c.line);
    p.Key("A-d").Key("Enter");
    Retype(kDescription, "Not saved");
    Retype(kAccessLevel, "99999");
    p.Key("A-s");
    EXPECT_TRUE(ShowsMessage(
        "", {"Access Level must be between -32768 and 32767.", "The area was not saved."}));
    p.Key("Enter");
    EXPECT_EQ(Board(), c.after);
  }
}

// Area 1 is shown first to give the pairs a known selection. On area 2 the bytes 2, 2 and 200
// leave pairs 0, 2 and 4 at yes, no and yes, while 0 and 1 set the other two. Save then writes the
// selection, so 2, 0, 2, 1, 200 becomes 1, 0, 0, 1, 1.
TEST_F(Editor, AFlagByteOtherThanZeroOrOneKeepsThePairsSelection) {
  std::vector<Area> areas = NumberedAreas(2);
  areas[0].flags = {1, 1, 0, 0, 1};
  areas[1].flags = {2, 0, 2, 1, 200};
  WriteBoard(areas);
  auto& p = EditArea(1);
  p.Key("A-n");
  const bool yes[] = {true, false, false, true, true};
  for (int pair = 0; pair < 5; ++pair)
    EXPECT_EQ(EditorYes(pair), yes[pair]) << pair;
  p.Key("A-s");
  Area saved = areas[1];
  saved.flags = {1, 0, 0, 1, 1};
  EXPECT_EQ(RecordOf(Board(), 2), RecordBytes(saved));
}

// A new area has no tail of its own and gets the one read last. Showing area 2 reads its tail, but
// the refresh on Exit goes on to area 4, so the area added at 1 carries the tail of area 4.
TEST_F(Editor, ANewAreaTakesTheTailOfTheLastAreaTheListRefreshRead) {
  // Edit area 2, leave (the refresh reads every area, the last one last), then add an area.
  const std::vector<Area> areas = NumberedAreas(4);
  WriteBoard(areas);
  auto& p = EditArea(2);
  p.Key("A-x");
  SelectLine(1);
  p.Key("A-d").Key("Enter").Key("A-s");
  const Bytes record = RecordOf(Board(), 1);
  const Bytes last = RecordBytes(areas[3]);
  EXPECT_EQ(Bytes(record.begin() + kTailAt, record.end()),
            Bytes(last.begin() + kTailAt, last.end()));
  // The description is empty although the slot was a copy of area 1: Add Area opens blank boxes,
  // and Save stores them.
  EXPECT_EQ(StringField(record, kDescriptionAt), "");
}

// After Add Area at 3 the file holds areas 1, 2, 3, 3, 4. Next shows number 4, the former area 3,
// and Back shows the slot at 3 with its copy. Both carry the tail of area 3, which the saved
// record then keeps.
TEST_F(Editor, ANewAreaTakesTheTailOfTheAreaLastShownInTheEditor) {
  // Add at area 3, step Back (area 2 is shown) and Next (the copy at area 3), then Save.
  const std::vector<Area> areas = NumberedAreas(4);
  WriteBoard(areas);
  auto& p = OpenList();
  SelectLine(3);
  p.Key("A-d").Key("Enter").Key("A-n");
  EXPECT_EQ(EditorBox(kDescription), "Area 3");  // the area that was area 3
  EXPECT_EQ(EditorBox(kAreaNumber), " 4");
  p.Key("A-b");
  EXPECT_EQ(EditorBox(kDescription), "Area 3");  // its copy, still unsaved
  EXPECT_EQ(EditorBox(kAreaNumber), " 3");
  Retype(kDescription, "New");
  p.Key("A-s");
  Area saved = areas[2];
  saved.description = "New";
  EXPECT_EQ(Board(), BoardBytes({areas[0], areas[1], saved, areas[2], areas[3]}));
}

// Closing this way skips what Exit does, so the list keeps its first title. The next Edit must
// fill every box again, or the unsaved text would reappear under another area.
TEST_F(Editor, ClosedThroughItsWindowMenuTheListIsNotRefreshedAndTheNextEditFillsItAgain) {
  WriteBoard(NumberedAreas(2));
  auto& p = EditArea(2);
  Retype(kDescription, "Typed, not saved");
  p.Key("A-F4");
  EXPECT_FALSE(p.Shows("SF File Areas EDITOR"));
  EXPECT_THAT(Row(0), HasSubstr("Zare Devi File Areas"));
  SelectLine(1);
  p.Key("A-e");
  EXPECT_EQ(EditorBox(kDescription), "Area 1");
  EXPECT_EQ(EditorFocus(), kAccessLevel);
}

// However the editor comes up, it stands on the Access Level box with its text selected, so the
// typed number replaces the stored one.
TEST_F(Editor, EveryOpeningStandsOnTheAccessLevelAndTypingReplacesIt) {
  const struct {
    const char* way;
    std::vector<const char*> keys;  // from the list, up to the editor showing area 2
    int record;
  } cases[] = {
      {"Edit", {"Down", "Down", "A-e"}, 2},
      // Exit rebuilds the list: with no line selected Edit takes area 1.
      {"Edit, Exit, Edit", {"Down", "Down", "A-e", "A-x", "A-e"}, 1},
      // Left on its Exit button, the editor still opens on its first field.
      {"Edit, Tab to Exit, Exit, Edit",
       {"Down", "Down", "A-e", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Enter", "A-e"},
       1},
      {"Edit, Alt+F4, Edit", {"Down", "Down", "A-e", "Tab", "A-F4", "A-e"}, 2},
      {"Add Area after Edit, Exit", {"Down", "Down", "A-e", "A-x", "A-d", "Enter"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    for (const char* key : c.keys)
      p.Key(key);
    ASSERT_TRUE(p.Shows("SF File Areas EDITOR"));
    EXPECT_EQ(EditorFocus(), kAccessLevel);
    // Only a selected text gives exactly 7 here; otherwise the digit would join the stored number.
    p.Type("7").Key("A-s");
    EXPECT_EQ(Int16Field(RecordOf(Board(), c.record), 0), 7);
  }
}

// A refused Save puts the focus back in the box whose number does not fit, its text selected
// once the message has closed.
TEST_F(Editor, TypingAfterARefusedSaveReplacesTheNumberThatDidNotFit) {
  WriteBoard(NumberedAreas(2));
  auto& p = EditArea(1);
  for (const forms::ControlName box : {kAccessLevel, PrivilegedLevel(1)}) {
    Retype(box, "99999");
    // Enter closes the message, and just then the text must be selected: without that, typing 25
    // would add to 99999 and the second Save would be refused too.
    p.Key("A-s").Key("Enter");
    ASSERT_EQ(EditorFocus(), box);
    p.Type("25").Key("A-s");
  }
  const Bytes record = RecordOf(Board(), 1);
  EXPECT_EQ(Int16Field(record, 0), 25);
  EXPECT_EQ(Int16Field(record, kPrivilegedAt + 2), 25);
}

// Reading exactly 9 from the record shows that closing the help brings back the selected text as
// well as the focus.
TEST_F(Editor, F1ShowsTheKeysOfTheEditorAndLeavesItsFocus) {
  WriteBoard(NumberedAreas(2));
  auto& p = EditArea(2);
  p.Key("F1");
  for (const char* text : {"Alt+B Back", "Alt+N Next", "Alt+S Save", "Alt+X Exit", "Left, Right"})
    EXPECT_TRUE(p.Shows(text)) << text;
  p.Key("Esc");
  EXPECT_FALSE(p.Shows("Alt+B Back"));
  EXPECT_EQ(EditorFocus(), kAccessLevel);
  p.Type("9").Key("A-s");
  EXPECT_EQ(Int16Field(RecordOf(Board(), 2), 0), 9);
}

TEST_F(Editor, AFullDiskAtSaveEndsTheProgramWithItsReport) {
  WriteBoard(NumberedAreas(2));
  const Bytes before = Board();
  FaultyDisk services;
  // The fault is set before the program starts, so the list and the editor have to come up without
  // writing for the test to reach Save. Reads still work.
  services.write_error = ENOSPC;
  auto& p = StartWith(services).Key("Enter");
  SelectLine(2);
  p.Key("A-e");
  Retype(kDescription, "Never written");
  p.Key("A-s");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(p.ExitStatus(), 255);
  // Only the start of the report is compared, up to the address, whose value is left open.
  EXPECT_THAT(FailureLine(),
              ::testing::StartsWith("Disk full in line 0 of module LISTAREA at address "));
  // The write fails before a byte reaches the file, so the board must equal the copy taken at the
  // start.
  EXPECT_EQ(Board(), before);
}

}  // namespace
}  // namespace windows::testing
