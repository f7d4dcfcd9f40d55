// SPDX-License-Identifier: MIT
// The redo record of an exchange as the next opening of the area file finds it: in every state
// the exchange can have been left in, torn, or belonging to another board; on a file that may
// not be written; and an exchange refused before it touches the file when no redo record can
// be made.
#include "areafile/exchange_redo.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/failure.h"
#include "support.h"

namespace areafile::testing {
namespace {

namespace fs = std::filesystem;

using ExchangeRedoTest = InTempDir;

const std::string kRedo = RedoPathFor(kAreaFileName);

// The redo record of exchanging areas 2 and 5 of `areas`, left as a killed process leaves it:
// after an earlier exchange's record (that exchange complete), so that it is stored through
// the side file's mapping, as every record of a sort but the first is.
void LeaveRedo(const std::vector<FileAreaRecord>& areas) {
  ExchangeRedo redo(SystemFileServices(), kAreaFileName, 0644);
  redo.Record(1, 6, areas[0], areas[5]);
  redo.Record(2, 5, areas[1], areas[4]);
}

std::vector<FileAreaRecord> Exchanged(std::vector<FileAreaRecord> areas) {
  std::swap(areas[1], areas[4]);
  return areas;
}

TEST_F(ExchangeRedoTest, OpeningCompletesTheExchangeOrLeavesAFileItDoesNotFit) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  const std::vector<FileAreaRecord> exchanged = Exchanged(areas);
  FileAreaRecord torn = areas[1];  // the first write cut short after 100 bytes
  std::memcpy(torn.bytes.data(), areas[4].bytes.data(), 100);
  std::vector<FileAreaRecord> first_written = areas;
  first_written[1] = areas[4];
  std::vector<FileAreaRecord> torn_first = areas;
  torn_first[1] = torn;
  std::vector<FileAreaRecord> other_board = areas;  // put back from an older copy
  other_board[1] = Area("Other", 70);
  const struct {
    const char* name;
    std::vector<FileAreaRecord> board;     // the file as the exchange left it
    std::function<void()> spoil;           // what happened to the redo record itself
    std::vector<FileAreaRecord> expected;  // the file after the opening
    PendingRedo found;
  } cases[] = {
      {"before the first write", areas, [] {}, exchanged, PendingRedo::kCompleted},
      {"between the two writes", first_written, [] {}, exchanged, PendingRedo::kCompleted},
      {"in the first write", torn_first, [] {}, exchanged, PendingRedo::kCompleted},
      {"after both writes", exchanged, [] {}, exchanged, PendingRedo::kCompleted},
      {"the record cut short", areas, [] { fs::resize_file(kRedo, 300); }, areas,
       PendingRedo::kDiscarded},
      {"a byte of the record changed", areas,
       [] {
         std::vector<std::uint8_t> bytes = FileBytes(kRedo.c_str());
         bytes[20] ^= 1;
         fs::remove(kRedo);
         WriteBytes(bytes, kRedo.c_str());
       },
       areas, PendingRedo::kDiscarded},
      {"another board since", other_board, [] {}, other_board, PendingRedo::kDiscarded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(c.board);
    LeaveRedo(areas);
    c.spoil();
    {
      int fd = -1;
      ASSERT_EQ(SystemFileServices().Open(kAreaFileName, O_RDWR, 0, fd), 0);
      EXPECT_EQ(CompletePendingExchange(SystemFileServices(), kAreaFileName, fd, true,
                                        static_cast<off_t>(c.board.size() * kRecordSize)),
                c.found);
      SystemFileServices().Close(fd);
    }
    EXPECT_EQ(FileRecords(), c.expected);
    EXPECT_FALSE(Exists(kRedo.c_str()));
    // The opening of the area file does the same: with nothing left, it finds nothing.
    ASSERT_NE(AreaFile::OpenAreaFile(), nullptr);
    EXPECT_EQ(FileRecords(), c.expected);
  }
}

// Nothing may read the areas half exchanged: a file that may not be written does not open
// while its exchange needs completing, and opens once it is whole.
TEST_F(ExchangeRedoTest, AFileWeMayNotWriteDoesNotOpenHalfExchanged) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  WriteBoard(areas);
  LeaveRedo(areas);
  RefusingServices refused(Call::kOpen, EACCES, 1);
  try {
    AreaFile::OpenAreaFile(refused);
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Text(), "Permission denied");
  }
  EXPECT_EQ(FileRecords(), areas);
  EXPECT_TRUE(Exists(kRedo.c_str()));

  WriteBoard(Exchanged(areas));
  LeaveRedo(areas);
  RefusingServices refused_again(Call::kOpen, EACCES, 1);
  const auto file = AreaFile::OpenAreaFile(refused_again);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->ReadOnly());
  EXPECT_FALSE(Exists(kRedo.c_str()));
}

// An exchange whose first area is the last record of the file (a = count) is completed as any
// other: a record naming the last area is no record past the file.
TEST_F(ExchangeRedoTest, AnExchangeOfTheLastRecordIsCompletedToo) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  std::vector<FileAreaRecord> exchanged = areas;
  std::swap(exchanged[5], exchanged[1]);
  std::vector<FileAreaRecord> first_written = areas;
  first_written[5] = areas[1];
  for (const auto& left : {areas, first_written}) {
    WriteBoard(left);
    {
      ExchangeRedo redo(SystemFileServices(), kAreaFileName, 0644);
      redo.Record(6, 2, areas[5], areas[1]);
    }
    ASSERT_NE(AreaFile::OpenAreaFile(), nullptr);
    EXPECT_EQ(FileRecords(), exchanged);
    EXPECT_FALSE(Exists(kRedo.c_str()));
  }
}

// The completed exchange is on disk before its redo record goes: the flush of the area file
// comes after its two writes and before the removal.
TEST_F(ExchangeRedoTest, ACompletedExchangeIsFlushedBeforeItsRecordIsRemoved) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  WriteBoard(areas);
  LeaveRedo(areas);
  ForwardingServices services;
  ASSERT_NE(AreaFile::OpenAreaFile(services), nullptr);
  const std::vector<Call>& calls = services.Calls();
  const auto remove = std::find(calls.begin(), calls.end(), Call::kRemove);
  ASSERT_NE(remove, calls.end());
  const auto last_write =
      std::find(std::make_reverse_iterator(remove), calls.rend(), Call::kWriteAt);
  ASSERT_NE(last_write, calls.rend());
  EXPECT_NE(std::find(last_write.base(), remove, Call::kSyncData), remove)
      << "the redo record goes before the exchange is on disk";
}

// Services that make no new file, as a full disk does not.
class CreateRefused : public ForwardingServices {
 public:
  int Open(const char* path, int flags, mode_t mode, int& fd) override {
    if ((flags & O_CREAT) != 0) return ENOSPC;
    return ForwardingServices::Open(path, flags, mode, fd);
  }
};

// When the redo record cannot be made, the exchange is refused before it touches the file.
TEST_F(ExchangeRedoTest, AnExchangeWithoutItsRedoRecordIsRefusedBeforeItWrites) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(6);
  const struct {
    const char* name;
    std::function<void()> setup;
    bool refuse;
    const char* text;
  } cases[] = {
      {"a directory of that name", [] { fs::create_directory(kRedo); }, false,
       "File already exists"},
      {"a link of that name", [] { fs::create_symlink("elsewhere", kRedo); }, false,
       "File already exists"},
      {"no room for it", [] {}, true, "Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(areas);
    CreateRefused refusing;
    ForwardingServices plain;
    FileServices& services = c.refuse ? static_cast<FileServices&>(refusing) : plain;
    auto file = AreaFile::OpenAreaFile(services);
    ASSERT_NE(file, nullptr);
    // Made after the opening, which would have refused it (side_file_test.cpp).
    c.setup();
    try {
      file->SwapAreas(2, 5);
      ADD_FAILURE() << "swapped";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Text(), c.text);
      EXPECT_EQ(failure.File(), kRedo);  // the report names the side file as the cause
    }
    EXPECT_EQ(FileRecords(), areas);
    EXPECT_EQ(Exists(kRedo.c_str()), !c.refuse);
    fs::remove(kRedo);
  }
}

}  // namespace
}  // namespace areafile::testing
