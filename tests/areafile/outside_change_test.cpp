// SPDX-License-Identifier: MIT
// What the writer counts as a change by a program that takes no lock: other bytes, another
// length or another file under the name, whenever it was made, even in the moment between an
// own write and its flush; never the file's times, mode, owner or links, and never the
// program's own writes or its completion of an exchange left by a killed process.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/exchange_redo.h"
#include "support.h"

namespace areafile::testing {
namespace {

namespace fs = std::filesystem;

using OutsideChangeTest = InTempDir;

// Writes `bytes` at `offset` of VIVUDUZ.DAT in place, as a program that knows no lock does.
void WriteInPlace(const std::vector<std::uint8_t>& bytes, long offset) {
  std::FILE* file = std::fopen(kAreaFileName, "r+b");
  ASSERT_NE(file, nullptr);
  std::fseek(file, offset, SEEK_SET);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST_F(OutsideChangeTest, OnlyOtherBytesAnotherLengthOrAnotherFileAreAChange) {
  const struct {
    const char* name;
    std::function<void()> change;
    bool changed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the times touched", [] { fs::last_write_time(kAreaFileName, fs::file_time_type{}); },
       false},
      {"the mode changed", [] { ::chmod(kAreaFileName, 0600); }, false},
      {"the owner given again",
       [] { EXPECT_EQ(::chown(kAreaFileName, ::getuid(), ::getgid()), 0); }, false},
      {"a second link made", [] { fs::create_hard_link(kAreaFileName, "BACKUP.DAT"); }, false},
      {"the same bytes written again", [] { WriteInPlace(Bytes({Area("Area 2", 2)}), 256); },
       false},
      {"one byte of an area", [] { WriteInPlace({'x'}, 300); }, true},
      {"one byte of the partial record", [] { WriteInPlace({'x'}, 4 * 256 + 1); }, true},
      {"an area appended", [] { WriteInPlace(Bytes({Area("Added", 9)}), 4 * 256 + 4); }, true},
      {"cut short", [] { fs::resize_file(kAreaFileName, 3 * 256); }, true},
      {"another file renamed into its place",
       [] {
         WriteBoard(NumberedAreas(4), "tail", "NEW.DAT");
         fs::rename("NEW.DAT", kAreaFileName);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(NumberedAreas(4), "tail");
    fs::remove("BACKUP.DAT");
    auto file = AreaFile::OpenAreaFile();
    ASSERT_NE(file, nullptr);
    c.change();
    EXPECT_EQ(file->ChangedOutside(), c.changed);
  }
}

// The program's own writes keep the length and print current, however they move records:
// within the areas, past the end of the file, over a partial record and over a gap.
TEST_F(OutsideChangeTest, OwnWritesOfEveryKindAreNoChange) {
  const struct {
    const char* name;
    std::string trailing;
    std::function<void(AreaFile&)> run;
  } cases[] = {
      {"a write", "", [](AreaFile& f) { f.WriteArea(2, Area("Written", 9)); }},
      {"a write past the end", "", [](AreaFile& f) { f.WriteArea(5, Area("Added", 9)); }},
      {"a write over the partial record", "tail",
       [](AreaFile& f) { f.WriteArea(5, Area("Added", 9)); }},
      {"a write that leaves a gap", "tail", [](AreaFile& f) { f.WriteArea(7, Area("Far", 9)); }},
      {"a swap", "", [](AreaFile& f) { f.SwapAreas(1, 4); }},
      {"slots and removes", "tail",
       [](AreaFile& f) {
         ASSERT_TRUE(f.InsertAreaSlot(1));
         ASSERT_TRUE(f.InsertAreaSlot(6));
         ASSERT_TRUE(f.InsertAreaSlot(7));  // past the end of the file: a gap after it
         f.RemoveArea(2);
         f.RemoveArea(1);
       }},
      {"a sort", "tail",
       [](AreaFile& f) {
         f.WriteArea(1, Area("Zeta", 1));
         f.SortAreas();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(NumberedAreas(4), c.trailing);
    auto file = AreaFile::OpenAreaFile();
    ASSERT_NE(file, nullptr);
    c.run(*file);
    EXPECT_FALSE(file->ChangedOutside());
    // And a change right after them still is one.
    WriteInPlace({'x'}, 10);
    EXPECT_TRUE(file->ChangedOutside());
  }
}

// A program that writes right after each of the editor's writes, before the editor's flush
// and before anything the editor could look at afterwards: its change is noticed.
class WritingAfterEachWrite : public ForwardingServices {
 public:
  explicit WritingAfterEachWrite(std::function<void()> outside) : outside_(std::move(outside)) {}
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override {
    const int rc = ForwardingServices::WriteAt(fd, buffer, count, offset, done);
    if (armed_) outside_();
    return rc;
  }
  bool armed_ = false;

 private:
  std::function<void()> outside_;
};

TEST_F(OutsideChangeTest, AChangeMadeWhileTheProgramWritesIsNoticed) {
  const struct {
    const char* name;
    std::function<void()> outside;
  } watchers[] = {
      {"appends an area", [] { WriteInPlace(Bytes({Area("Appended", 9)}), 8 * 256); }},
      {"writes a byte of another area", [] { WriteInPlace({'x'}, 7 * 256 + 3); }},
  };
  for (const auto& w : watchers) {
    for (const auto& run : std::vector<std::function<void(AreaFile&)>>{
             [](AreaFile& f) { f.WriteArea(1, Area("Saved", 9)); },
             [](AreaFile& f) { f.SwapAreas(1, 2); },
             [](AreaFile& f) { f.SortAreas(); },
         }) {
      SCOPED_TRACE(w.name);
      WriteBoard(Areas({"h", "g", "f", "e", "d", "c", "b", "a"}));
      WritingAfterEachWrite services(w.outside);
      auto file = AreaFile::OpenAreaFile(services);
      ASSERT_NE(file, nullptr);
      services.armed_ = true;
      run(*file);
      services.armed_ = false;
      EXPECT_TRUE(file->ChangedOutside());
    }
  }
}

// A process killed inside an exchange leaves its redo record; the next opening completes the
// exchange, and those writes are the program's own.
TEST_F(OutsideChangeTest, CompletingAnExchangeAtTheOpeningIsNoChange) {
  WriteBoard(Areas({"f", "e", "d", "c", "b", "a"}));
  ASSERT_TRUE(WIFSIGNALED(SortKilledInsideTheFirstExchange()));
  ASSERT_TRUE(Exists(RedoPathFor(kAreaFileName).c_str()));
  const std::vector<std::uint8_t> left = FileBytes();
  auto file = AreaFile::OpenAreaFile();
  ASSERT_NE(file, nullptr);
  ASSERT_NE(FileBytes(), left) << "the opening completed no exchange";
  EXPECT_FALSE(file->ChangedOutside());
}

// Tries, before each of its calls while armed, whether a second writer could take the board.
class SecondWriterAtEachCall : public ForwardingServices {
 public:
  bool armed = false;
  int got_in = 0;

 protected:
  int Before(Call) override {
    if (!armed) return 0;
    try {
      if (AreaFile::OpenAreaFile() != nullptr) ++got_in;
    } catch (const BoardInUse&) {
    }
    return 0;
  }
};

// Reading the file again after another program's change keeps the board locked: the same
// file through the description held, a new file under the name locked before the old one is
// let go. The areas are counted again.
TEST_F(OutsideChangeTest, ReadingAgainKeepsTheBoardLocked) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "a new file under the name" : "a change in place");
    WriteBoard(NumberedAreas(4));
    SecondWriterAtEachCall services;
    auto file = AreaFile::OpenAreaFile(services);
    ASSERT_NE(file, nullptr);
    if (replaced) {
      WriteBoard(NumberedAreas(6), {}, "NEW.DAT");
      fs::rename("NEW.DAT", kAreaFileName);
    } else {
      WriteInPlace(Bytes({Area("Appended", 9)}), 4 * 256);
    }
    ASSERT_TRUE(file->ChangedOutside());
    // A new file is nobody's until it is locked; only the same file is watched throughout.
    services.armed = !replaced;
    file->Reopen();
    services.armed = false;
    EXPECT_EQ(services.got_in, 0);
    EXPECT_EQ(file->AreaCount(), replaced ? 6 : 5);
    EXPECT_FALSE(file->ChangedOutside());
    EXPECT_THROW(AreaFile::OpenAreaFile(), BoardInUse);
  }
}

// What a Remove leaves past the areas is no area after another program's change, as long as it
// holds what the Remove left: records appended after it are moved down over it and counted,
// and the end cuts what is left behind. What the other program cut or changed of it is its
// own. The same whether the areas are read again first or the program just ends.
TEST_F(OutsideChangeTest, RecordsLeftByARemoveAreNoAreasAfterAnotherProgramsChange) {
  const std::vector<FileAreaRecord> six = NumberedAreas(6);
  const FileAreaRecord x = Area("Appended", 20);
  const FileAreaRecord y = Area("Appended too", 21);
  const FileAreaRecord z = Area("Overwritten", 22);
  const auto then = [](std::vector<FileAreaRecord> records,
                       std::initializer_list<FileAreaRecord> more) {
    records.insert(records.end(), more);
    return records;
  };
  const auto remove_one = [](AreaFile& f) { f.RemoveArea(2); };  // 1 3 4 5 6 | 6
  const auto remove_two = [](AreaFile& f) {                      // 1 4 5 6 | 6 6
    f.RemoveArea(2);
    f.RemoveArea(2);
  };
  const std::vector<FileAreaRecord> left_one = Pick(six, {1, 3, 4, 5, 6, 6});
  const struct {
    const char* name;
    std::function<void(AreaFile&)> removes;
    std::vector<FileAreaRecord> outside;  // the records the other program leaves
    std::vector<FileAreaRecord> areas;    // the areas afterwards
  } cases[] = {
      {"an area appended", remove_one, then(left_one, {x}), then(Pick(six, {1, 3, 4, 5, 6}), {x})},
      {"two areas appended", remove_one, then(left_one, {x, y}),
       then(Pick(six, {1, 3, 4, 5, 6}), {x, y})},
      {"an area appended after two left records", remove_two,
       then(Pick(six, {1, 4, 5, 6, 6, 6}), {x}), then(Pick(six, {1, 4, 5, 6}), {x})},
      {"an area changed in place", remove_one,
       then(Pick(six, {1}), {z, six[3], six[4], six[5], six[5]}),
       then(Pick(six, {1}), {z, six[3], six[4], six[5]})},
      {"the left record changed in place", remove_one, then(Pick(six, {1, 3, 4, 5, 6}), {z}),
       then(Pick(six, {1, 3, 4, 5, 6}), {z})},
      {"the left record changed and an area appended", remove_one,
       then(Pick(six, {1, 3, 4, 5, 6}), {z, x}), then(Pick(six, {1, 3, 4, 5, 6}), {z, x})},
      {"cut to the areas", remove_one, Pick(six, {1, 3, 4, 5, 6}), Pick(six, {1, 3, 4, 5, 6})},
      {"cut into the areas", remove_one, Pick(six, {1, 3, 4}), Pick(six, {1, 3, 4})},
  };
  for (const auto& c : cases) {
    for (const bool reload : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (reload ? ", read again" : ", the end alone"));
      WriteBoard(six);
      auto file = AreaFile::OpenAreaFile();
      ASSERT_NE(file, nullptr);
      c.removes(*file);
      WriteBytes(Bytes(c.outside));
      ASSERT_TRUE(file->ChangedOutside());
      if (reload) {
        file->Reopen();
        EXPECT_EQ(file->AreaCount(), static_cast<std::int16_t>(c.areas.size()));
        std::vector<FileAreaRecord> listed(c.areas.size());
        for (std::size_t n = 1; n <= listed.size(); ++n)
          file->ReadArea(static_cast<std::int16_t>(n), listed[n - 1]);
        EXPECT_EQ(listed, c.areas);
        // The moves are the program's own writes.
        EXPECT_FALSE(file->ChangedOutside());
      }
      file->DropRecordsPastTheAreas();
      EXPECT_EQ(FileRecords(), c.areas);
    }
  }
}

}  // namespace
}  // namespace areafile::testing
