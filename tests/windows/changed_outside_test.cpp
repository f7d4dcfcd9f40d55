// SPDX-License-Identifier: MIT
// A program that takes no lock (a hex editor, a DOS program on a shared folder) changes the
// board while the list is open: the next command does not act on the old area numbers; the
// areas are read again, and Exit asks before it rewrites the file.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/windows/session.h"
#include "windows/listarea.h"

namespace windows::testing {
namespace {

class ChangedOutside : public ProgramTest {
 protected:
  // The list starts with these areas' numbers and descriptions.
  void ExpectListed(const std::vector<Area>& areas) const {
    for (std::size_t n = 1; n <= areas.size(); ++n) {
      // Built by appending: GCC 12 warns falsely (-Wrestrict) of a literal put before a string.
      std::string start(1, ' ');
      start += std::to_string(n);
      start += ". ";
      start += areas[n - 1].description;
      EXPECT_EQ(ShownLine(static_cast<int>(n)).substr(0, start.size()), start);
    }
  }
};

// What the box says when `command` did not run.
std::vector<std::string> ChangedLines(const std::string& command) {
  return {"VIVUDUZ.DAT was changed by another program.", "Its areas are read again from the file.",
          command + " was not done: press it again to do it."};
}
const std::vector<std::string> kChangedLines = ChangedLines("Alpha");
const std::vector<std::string> kSaveLines = {"VIVUDUZ.DAT was changed by another program.",
                                             "Its areas were read again, and this area was not "
                                             "saved.",
                                             "Save again to write it."};
const std::vector<std::string> kExitLines = {"VIVUDUZ.DAT was changed by another program.",
                                             "Rewrite it as it is now and end?",
                                             "(No reads its areas again.)"};

// Writes the bytes over VIVUDUZ.DAT in place, as a plain program does: the editor tells the
// change by the file's length and bytes, whatever its times say.
void WriteInPlace(const Bytes& bytes) {
  std::FILE* file = std::fopen("VIVUDUZ.DAT", "r+b");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

struct OutsideChange {
  const char* name;
  std::function<void()> change;
  // The areas the file holds afterwards.
  std::vector<Area> areas;
};

std::vector<OutsideChange> Changes() {
  const std::vector<Area> renamed = {{.description = "Zeta"}, {.description = "Alpha"}};
  std::vector<Area> appended = NumberedAreas(3);
  appended.push_back({.description = "Added outside"});
  std::vector<Area> overwritten = NumberedAreas(3);
  overwritten[1].description = "Overwritten";
  return {
      {"an area appended in place", [appended] { WriteInPlace(BoardBytes(appended)); }, appended},
      {"a record overwritten in place, the size kept",
       [overwritten] { WriteInPlace(BoardBytes(overwritten)); }, overwritten},
      {"a new file renamed into its place",
       [renamed] {
         WriteFile("NEW.DAT", BoardBytes(renamed));
         std::rename("NEW.DAT", "VIVUDUZ.DAT");
       },
       renamed},
  };
}

TEST_F(ChangedOutside, ACommandAfterAChangeReadsTheAreasAgainInsteadOfActing) {
  for (const OutsideChange& c : Changes()) {
    SCOPED_TRACE(c.name);
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    c.change();
    // Alpha would move records by the old numbers; it does not run.
    p.Key("A-a");
    EXPECT_TRUE(ShowsMessage(kChangedTitle, kChangedLines)) << p.Text();
    p.Key("Enter");
    EXPECT_EQ(Board(), BoardBytes(c.areas));
    ExpectListed(c.areas);
    // The next command runs on the file as it is now.
    p.Key("A-a");
    EXPECT_FALSE(ShowsMessage(kChangedTitle, kChangedLines));
    p.Key("A-x");
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    std::vector<Area> sorted = c.areas;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Area& a, const Area& b) { return a.description < b.description; });
    EXPECT_EQ(Board(), BoardBytes(sorted));
  }
}

// The editor's Save would write the shown area at a number that may name another area now, and
// its write would hide the change from every later command: it writes nothing, the list shows
// the areas read again, and the editor stays open with what was typed, so that Save again
// writes it.
TEST_F(ChangedOutside, ASaveAfterAChangeKeepsTheTypingAndSaveAgainWritesIt) {
  for (const OutsideChange& c : Changes()) {
    SCOPED_TRACE(c.name);
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    SelectLine(2);
    p.Key("A-e");
    Retype(editor::kDescription, "Typed here");
    c.change();
    p.Key("A-s");
    EXPECT_TRUE(ShowsMessage(kChangedTitle, kSaveLines)) << p.Text();
    p.Key("Enter");
    EXPECT_EQ(Board(), BoardBytes(c.areas));
    EXPECT_EQ(EditorBox(editor::kDescription), "Typed here");
    p.Key("A-s");
    EXPECT_FALSE(ShowsMessage(kChangedTitle, kSaveLines)) << p.Text();
    std::vector<Area> saved = c.areas;
    saved[1] = NumberedAreas(3)[1];
    saved[1].description = "Typed here";
    EXPECT_EQ(Board(), BoardBytes(saved));
    p.Key("A-x").Key("A-x");
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(Board(), BoardBytes(saved));
  }
}

// A file that another program cut below the area being edited: Save again adds the area as the
// file's new last one, which the list shows and the rewrite at Exit keeps.
TEST_F(ChangedOutside, SaveAgainOnAFileCutBelowTheAreaAddsItAtTheEnd) {
  WriteBoard(NumberedAreas(3));
  auto& p = OpenList();
  SelectLine(3);
  p.Key("A-e");
  Retype(editor::kDescription, "Typed here");
  const std::vector<Area> shorter = {{.description = "Zeta"}, {.description = "Alpha"}};
  WriteFile("NEW.DAT", BoardBytes(shorter));
  std::rename("NEW.DAT", "VIVUDUZ.DAT");
  p.Key("A-s");
  ASSERT_TRUE(ShowsMessage(kChangedTitle, kSaveLines)) << p.Text();
  p.Key("Enter").Key("A-s");
  std::vector<Area> saved = shorter;
  saved.push_back(NumberedAreas(3)[2]);
  saved.back().description = "Typed here";
  EXPECT_EQ(Board(), BoardBytes(saved));
  p.Key("A-x");
  ExpectListed(saved);
  p.Key("A-x");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board(), BoardBytes(saved));
}

// Each command that did not run is named, and Swap, whose chosen areas named lines of the old
// list, asks for them again.
TEST_F(ChangedOutside, TheBoxNamesTheCommandThatWasNotDone) {
  const struct {
    const char* keys;
    std::vector<std::string> lines;
  } cases[] = {
      {"A-e", ChangedLines("Edit")},
      {"A-d", ChangedLines("Add Area")},
      {"A-r", ChangedLines("Remove")},
      {"A-s",
       {"VIVUDUZ.DAT was changed by another program.", "Its areas are read again from the file.",
        "Swap was not done: choose its areas again."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    p.Key("A-s");  // a Swap source chosen before the change
    Changes().front().change();
    p.Key(c.keys);
    EXPECT_TRUE(ShowsMessage(kChangedTitle, c.lines)) << p.Text();
    p.Key("Enter");
    EXPECT_NE(p.Text().find("SOUR:SOURCE"), std::string::npos) << p.Text();
    p.Key("A-F4");
    ASSERT_TRUE(p.Finished());
  }
}

// A Remove leaves its old last record past the areas; another program's change in place and
// the reading again do not make it an area, and the end without the rewrite still cuts it.
TEST_F(ChangedOutside, ARemovesLeftRecordIsNoAreaAfterAChangeInPlace) {
  std::vector<Area> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto& p = OpenList();
  SelectLine(1);
  p.Key("A-r").Key("Enter");
  std::vector<Area> changed = {areas[1], areas[2], areas[2]};
  changed[0].description = "Changed";
  WriteInPlace(BoardBytes(changed));
  p.Key("A-a");
  EXPECT_TRUE(ShowsMessage(kChangedTitle, kChangedLines)) << p.Text();
  p.Key("Enter");
  EXPECT_EQ(ShownLine(3).find(" 3."), std::string::npos) << "the left record is listed";
  p.Key("A-F4");
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board(), BoardBytes({changed[0], changed[1]}));
}

// Appends the bytes to VIVUDUZ.DAT, as a plain program does.
void Append(const Bytes& bytes) {
  std::FILE* file = std::fopen("VIVUDUZ.DAT", "ab");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// An area that another program appends after the record a Remove left is kept, and the left
// record is not: Close, and Exit with its rewrite, leave each area once and then the appended.
TEST_F(ChangedOutside, ARemovesLeftRecordIsNoAreaAfterAnAppend) {
  for (const bool exit : {false, true}) {
    SCOPED_TRACE(exit ? "Exit, rewritten" : "Close");
    const std::vector<Area> areas = NumberedAreas(12);
    WriteBoard(areas);
    auto& p = OpenList();
    SelectLine(4);
    p.Key("A-r").Key("Enter");
    const Area appended{.description = "Added outside"};
    Append(BoardBytes({appended}));
    if (exit) {
      p.Key("A-x");
      EXPECT_TRUE(ShowsMessage(kChangedTitle, kExitLines)) << p.Text();
      p.Key("A-y");
    } else {
      p.Key("A-F4");
    }
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    std::vector<Area> expected = areas;
    expected.erase(expected.begin() + 3);
    expected.push_back(appended);
    EXPECT_EQ(Board(), BoardBytes(expected));
  }
}

// A board removed or renamed away while the program holds it is never lost: Exit, and an end
// without the rewrite, put its areas back under its name, and Exit says so.
TEST_F(ChangedOutside, ABoardRemovedWhileOpenIsPutBackUnderItsName) {
  const std::vector<std::string> gone = {"VIVUDUZ.DAT was removed or renamed by another program.",
                                         "Its areas were written back under its name."};
  for (const bool exit : {true, false}) {
    SCOPED_TRACE(exit ? "Exit" : "Close");
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    std::rename("VIVUDUZ.DAT", "MOVED.DAT");
    // A command meanwhile runs on the areas held.
    p.Key("A-a");
    EXPECT_FALSE(ShowsMessage(kChangedTitle, kChangedLines)) << p.Text();
    p.Key(exit ? "A-x" : "A-F4");
    if (exit) {
      EXPECT_TRUE(ShowsMessage(kChangedTitle, gone)) << p.Text();
      p.Key("Enter");
    }
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(p.ExitStatus(), 0);
    EXPECT_EQ(Board(), BoardBytes(NumberedAreas(3)));
    std::remove("MOVED.DAT");
  }
}

TEST_F(ChangedOutside, ExitAsksBeforeItRewritesAChangedFile) {
  for (const bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "Yes" : "No");
    const OutsideChange c = Changes().front();
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    c.change();
    p.Key("A-x");
    EXPECT_TRUE(ShowsMessage(kChangedTitle, kExitLines)) << p.Text();
    p.Key(rewrite ? "A-y" : "A-n");
    // Either way nothing of the other program's change is lost.
    EXPECT_EQ(Board(), BoardBytes(c.areas));
    EXPECT_EQ(p.Finished(), rewrite);
    if (!rewrite) {
      EXPECT_EQ(ShownLine(4).substr(0, 17), " 4. Added outside");
      p.Key("A-x");  // now without a question
      ASSERT_TRUE(p.Finished());
      EXPECT_EQ(Board(), BoardBytes(c.areas));
    }
    EXPECT_EQ(p.ExitStatus(), 0);
  }
}

// The program's own writes are not another program's: a Save, a Swap or an Alpha followed by
// a command asks nothing.
TEST_F(ChangedOutside, OwnWritesAreNotChangesFromOutside) {
  WriteBoard({{.description = "b"}, {.description = "a"}, {.description = "c"}});
  auto& p = OpenList();
  p.Key("A-a");
  p.Key("Down").Key("A-e").Key("A-s").Key("A-x");
  p.Key("A-d").Key("Enter").Key("A-s").Key("A-x");
  p.Key("A-r").Key("A-y");
  EXPECT_FALSE(ShowsMessage(kChangedTitle, kChangedLines)) << p.Text();
  p.Key("A-x");
  EXPECT_FALSE(ShowsMessage(kChangedTitle, kExitLines)) << p.Text();
  ASSERT_TRUE(p.Finished());
  EXPECT_EQ(Board().size(), 3 * kRecord);
}

}  // namespace
}  // namespace windows::testing
