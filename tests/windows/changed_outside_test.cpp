// SPDX-License-Identifier: MIT
// A program that takes no lock (a hex editor, a DOS program on a shared folder) changes the
// board while the list is open: the next command does not act on the old area numbers; the
// areas are read again, and Exit asks before it rewrites the file.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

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

const std::vector<std::string> kChangedLines = {"VIVUDUZ.DAT was changed by another program.",
                                                "Its areas are read again from the file."};
const std::vector<std::string> kExitLines = {"VIVUDUZ.DAT was changed by another program.",
                                             "Rewrite it as it is now and end?",
                                             "(No reads its areas again.)"};

timespec ChangeTime(const char* name) {
  struct stat st {};
  ::stat(name, &st);
  return st.st_ctim;
}

// Writes the bytes over VIVUDUZ.DAT in place, as a plain program does, until the file's
// change time shows it (the clock of the file system may be coarser than a test).
void WriteInPlace(const Bytes& bytes) {
  const timespec before = ChangeTime("VIVUDUZ.DAT");
  for (;;) {
    std::FILE* file = std::fopen("VIVUDUZ.DAT", "r+b");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const timespec after = ChangeTime("VIVUDUZ.DAT");
    if (after.tv_sec != before.tv_sec || after.tv_nsec != before.tv_nsec) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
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
// its write would hide the change from every later command: it writes nothing, and the list
// shows the areas read again.
TEST_F(ChangedOutside, ASaveAfterAChangeWritesNothingAndReadsTheAreasAgain) {
  for (const OutsideChange& c : Changes()) {
    SCOPED_TRACE(c.name);
    WriteBoard(NumberedAreas(3));
    auto& p = OpenList();
    p.Key("A-e");
    Retype(editor::kDescription, "Typed here");
    c.change();
    p.Key("A-s");
    EXPECT_TRUE(ShowsMessage(kChangedTitle, kChangedLines)) << p.Text();
    p.Key("Enter");
    EXPECT_EQ(Board(), BoardBytes(c.areas));
    EXPECT_TRUE(ListFocused()) << p.Text();
    ExpectListed(c.areas);
    // Exit then rewrites the file as the other program left it, without a question.
    p.Key("A-x");
    EXPECT_FALSE(ShowsMessage(kChangedTitle, kExitLines)) << p.Text();
    ASSERT_TRUE(p.Finished());
    EXPECT_EQ(Board(), BoardBytes(c.areas));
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
