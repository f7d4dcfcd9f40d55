// SPDX-License-Identifier: MIT
#include "areafile/area_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "areafile/exchange_redo.h"
#include "areafile/failure.h"
#include "operations.h"
#include "signals/signals.h"
#include "support.h"
#include "tools/sample_board.h"

namespace areafile::testing {
namespace {

namespace fs = std::filesystem;

using AreaFileTest = InTempDir;

std::unique_ptr<AreaFile> Open(FileServices& services = SystemFileServices()) {
  std::unique_ptr<AreaFile> file = AreaFile::OpenAreaFile(services);
  EXPECT_NE(file, nullptr);
  return file;
}

// The areas of every exchange the file tells, in order.
using Exchanges = std::vector<std::pair<int, int>>;
std::shared_ptr<Exchanges> WatchExchanges(AreaFile& file) {
  auto exchanges = std::make_shared<Exchanges>();
  file.SetExchangeObserver(
      [exchanges](std::int16_t a, std::int16_t b) { exchanges->emplace_back(a, b); });
  return exchanges;
}

// The failure text of running `action`, or "" when it does not fail.
template <typename Action>
std::string FailureOf(Action&& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Text();
  }
  return "";
}

// Whether `bytes` hold the bytes of `part` somewhere.
bool Holds(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}
bool Holds(const std::vector<std::uint8_t>& bytes, const FileAreaRecord& record) {
  return Holds(bytes, Bytes({record}));
}

TEST_F(AreaFileTest, OpenFindsOnlyARegularFileOfThatName) {
  EXPECT_EQ(AreaFile::OpenAreaFile(), nullptr);
  EXPECT_FALSE(Exists(kAreaFileName));  // nothing is created

  fs::create_directory(kAreaFileName);
  EXPECT_EQ(AreaFile::OpenAreaFile(), nullptr);
  fs::remove(kAreaFileName);

  // Links that name no regular file: a directory, nothing, themselves.
  fs::create_directory("FOLDER");
  for (const char* target : {"FOLDER", "NOWHERE.DAT", kAreaFileName}) {
    fs::create_symlink(target, kAreaFileName);
    EXPECT_EQ(AreaFile::OpenAreaFile(), nullptr) << target;
    fs::remove(kAreaFileName);
  }
  EXPECT_FALSE(Exists("NOWHERE.DAT"));
}

// The file is looked up, then opened: a link put in its place between the two is not followed.
TEST_F(AreaFileTest, OpenRefusesALinkThatReplacedTheFileAfterTheLookUp) {
  WriteBoard(NumberedAreas(2));
  TriggerServices swapping(
      2,
      [] {
        fs::rename(kAreaFileName, "OTHER.DAT");
        fs::create_symlink("OTHER.DAT", kAreaFileName);
      },
      false);
  EXPECT_EQ(AreaFile::OpenAreaFile(swapping), nullptr);
  ASSERT_EQ(swapping.Calls().size(), 2u);
  EXPECT_EQ(swapping.Calls()[1], Call::kOpen);
  EXPECT_EQ(FileBytes("OTHER.DAT"), Bytes(NumberedAreas(2)));
}

TEST_F(AreaFileTest, AreaCountIsTheLengthInWholeRecords) {
  const struct {
    std::size_t bytes;
    int areas;
  } cases[] = {{0, 0}, {255, 0}, {256, 1}, {1000, 3}, {1024, 4}};
  for (const auto& c : cases) {
    WriteBytes(std::vector<std::uint8_t>(c.bytes, 0x41));
    EXPECT_EQ(Open()->AreaCount(), c.areas) << c.bytes;
  }
}

TEST_F(AreaFileTest, MoreAreasThanTheCountHoldsIsAnOverflow) {
  WriteBytes({});
  fs::resize_file(kAreaFileName, 32767 * kRecordSize + 255);
  EXPECT_EQ(Open()->AreaCount(), 32767);
  fs::resize_file(kAreaFileName, 32768 * kRecordSize);
  EXPECT_EQ(FailureOf([] { AreaFile::OpenAreaFile(); }), "Overflow");
}

TEST_F(AreaFileTest, ReadGivesTheRecordAndZerosPastTheEnd) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas, std::string(232, 'p'));  // 1000 bytes
  auto file = Open();
  FileAreaRecord record;
  for (int n = 1; n <= 3; ++n) {
    file->ReadArea(static_cast<std::int16_t>(n), record);
    EXPECT_EQ(record, areas[static_cast<std::size_t>(n - 1)]);
  }
  FileAreaRecord partial;
  std::fill_n(partial.bytes.begin(), 232, 'p');
  file->ReadArea(4, record);
  EXPECT_EQ(record, partial);
  record.bytes.fill(0xEE);
  file->ReadArea(200, record);
  EXPECT_EQ(record, FileAreaRecord{});
  EXPECT_EQ(FailureOf([&] { file->ReadArea(0, record); }), "Bad record number");
  EXPECT_EQ(FailureOf([&] { file->ReadArea(-3, record); }), "Bad record number");
}

TEST_F(AreaFileTest, WriteOverwritesOneRecordOrExtendsTheFile) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas, std::string(10, 'p'));
  auto file = Open();
  const FileAreaRecord changed = Area("Changed", 77);
  file->WriteArea(2, changed);
  file->WriteArea(4, Area("Fourth", 4));  // over the partial record, one past the end
  EXPECT_EQ(FileBytes(), Bytes({areas[0], changed, areas[2], Area("Fourth", 4)}));
  EXPECT_EQ(FailureOf([&] { file->WriteArea(0, changed); }), "Bad record number");
  EXPECT_EQ(FileBytes().size(), 4 * kRecordSize);
}

TEST_F(AreaFileTest, AFileWeMayNotWriteLoadsAndItsFirstWriteIsRefused) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas);
  // The system refuses to open the file for writing (we may run as a user whom permission bits
  // do not stop, so the refusal comes through the services).
  FailingServices refusing(2, EACCES);
  auto file = Open(refusing);
  ASSERT_EQ(refusing.Calls()[1], Call::kOpen);
  EXPECT_EQ(file->AreaCount(), 3);
  FileAreaRecord record;
  file->ReadArea(3, record);
  EXPECT_EQ(record, areas[2]);
  EXPECT_EQ(FailureOf([&] { file->WriteArea(1, record); }), "Permission denied");
  EXPECT_EQ(FailureOf([&] { file->SwapAreas(1, 2); }), "Permission denied");
  EXPECT_EQ(FailureOf([&] { file->RewriteAreaFile(); }), "Permission denied");
  EXPECT_EQ(FileBytes(), Bytes(areas));
  EXPECT_FALSE(Exists(kScratchFileName));
}

TEST_F(AreaFileTest, SwapWritesTheFirstThenTheSecondAndTellsTheExchange) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(10);
  WriteBoard(areas);
  ForwardingServices services;
  auto file = Open(services);
  const auto exchanges = WatchExchanges(*file);
  file->SwapAreas(3, 7);
  EXPECT_EQ(*exchanges, (Exchanges{{3, 7}}));
  // The redo record of both areas first, beside the file; then area 3's place, then area 7's.
  // The file keeps its length, and the redo record is gone at the end.
  const auto& writes = services.Writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].file, RedoPathFor(kAreaFileName));
  EXPECT_TRUE(Holds(writes[0].bytes, areas[2]) && Holds(writes[0].bytes, areas[6]));
  EXPECT_EQ(writes[1].offset, 2 * 256);
  EXPECT_EQ(writes[1].bytes, Bytes({areas[6]}));
  EXPECT_EQ(writes[2].offset, 6 * 256);
  EXPECT_EQ(writes[2].bytes, Bytes({areas[2]}));
  EXPECT_FALSE(Exists(RedoPathFor(kAreaFileName).c_str()));
  EXPECT_EQ(FileBytes(), Bytes(Pick(areas, {1, 2, 7, 4, 5, 6, 3, 8, 9, 10})));
}

TEST_F(AreaFileTest, SwapOfFarAreasTouchesOnlyThose) {
  std::vector<FileAreaRecord> areas = NumberedAreas(1200);
  WriteBoard(areas);
  auto file = Open();
  const auto exchanges = WatchExchanges(*file);
  file->SwapAreas(1000, 1200);
  EXPECT_EQ(*exchanges, (Exchanges{{1000, 1200}}));
  std::swap(areas[999], areas[1199]);
  EXPECT_EQ(FileBytes(), Bytes(areas));
  EXPECT_EQ(FailureOf([&] { file->SwapAreas(1, 1201); }), "Bad record number");
  EXPECT_EQ(FailureOf([&] { file->SwapAreas(0, 2); }), "Bad record number");
  EXPECT_EQ(FileBytes(), Bytes(areas));
}

TEST_F(AreaFileTest, InsertOpensASlotByMovingLaterAreasUp) {
  const struct {
    int count;
    int at;
    std::vector<int> expected;  // the old numbers of the records afterwards
  } cases[] = {
      {4, 1, {1, 1, 2, 3, 4}},
      {4, 3, {1, 2, 3, 3, 4}},
      {4, 4, {1, 2, 3, 4, 4}},
      {4, 5, {1, 2, 3, 4}},  // at the end: nothing moves, the file grows when the editor saves
  };
  for (const auto& c : cases) {
    const std::vector<FileAreaRecord> areas = NumberedAreas(c.count);
    WriteBoard(areas);
    auto file = Open();
    EXPECT_TRUE(file->InsertAreaSlot(static_cast<std::int16_t>(c.at)));
    EXPECT_EQ(file->AreaCount(), c.count + 1);
    std::vector<FileAreaRecord> expected;
    for (int n : c.expected)
      expected.push_back(areas[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(FileBytes(), Bytes(expected)) << c.at;
  }
  auto file = Open();
  EXPECT_EQ(FailureOf([&] { file->InsertAreaSlot(0); }), "Bad record number");
  EXPECT_EQ(FailureOf([&] { file->InsertAreaSlot(7); }), "Bad record number");
}

TEST_F(AreaFileTest, InsertIntoAnEmptyFileAndSaveGivesOneArea) {
  WriteBytes({});
  auto file = Open();
  EXPECT_TRUE(file->InsertAreaSlot(1));
  EXPECT_EQ(file->AreaCount(), 1);
  EXPECT_TRUE(FileBytes().empty());
  const FileAreaRecord saved = Area("New", 1);
  file->WriteArea(1, saved);
  file->RewriteAreaFile();
  EXPECT_EQ(FileBytes(), Bytes({saved}));
}

TEST_F(AreaFileTest, InsertIntoAnEmptyFileWithoutSaveRewritesOneZeroRecord) {
  WriteBytes({});
  auto file = Open();
  EXPECT_TRUE(file->InsertAreaSlot(1));
  FileAreaRecord record;
  record.bytes.fill(1);
  file->ReadArea(1, record);
  EXPECT_EQ(record, FileAreaRecord{});
  file->RewriteAreaFile();
  EXPECT_EQ(FileBytes(), std::vector<std::uint8_t>(kRecordSize, 0));
}

TEST_F(AreaFileTest, InsertAtTheLimitWritesNothingAndSaysSo) {
  WriteBytes({});
  fs::resize_file(kAreaFileName, 32767 * kRecordSize);
  ForwardingServices services;
  auto file = Open(services);
  ASSERT_EQ(file->AreaCount(), kMaxAreas);
  EXPECT_FALSE(file->InsertAreaSlot(1));
  EXPECT_EQ(file->AreaCount(), kMaxAreas);
  EXPECT_TRUE(services.Writes().empty());
  EXPECT_EQ(fs::file_size(kAreaFileName), 32767 * kRecordSize);
}

TEST_F(AreaFileTest, RemoveMovesLaterAreasDownAndLeavesTheLastRecord) {
  const struct {
    int count;
    int at;
    std::vector<int> expected;  // the old numbers of the records afterwards
  } cases[] = {
      {10, 3, {1, 2, 4, 5, 6, 7, 8, 9, 10, 10}},
      {4, 1, {2, 3, 4, 4}},
      {4, 4, {1, 2, 3, 4}},  // the last area: nothing moves
  };
  for (const auto& c : cases) {
    const std::vector<FileAreaRecord> areas = NumberedAreas(c.count);
    WriteBoard(areas);
    auto file = Open();
    file->RemoveArea(static_cast<std::int16_t>(c.at));
    EXPECT_EQ(file->AreaCount(), c.count - 1);
    std::vector<FileAreaRecord> expected;
    for (int n : c.expected)
      expected.push_back(areas[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(FileBytes(), Bytes(expected)) << c.at;
    file->RewriteAreaFile();
    expected.pop_back();
    EXPECT_EQ(FileBytes(), Bytes(expected)) << c.at;
  }
}

TEST_F(AreaFileTest, RemoveWithNoAreasChangesNothing) {
  WriteBytes({'x'});
  ForwardingServices services;
  auto file = Open(services);
  file->RemoveArea(1);
  EXPECT_EQ(file->AreaCount(), 0);
  EXPECT_TRUE(services.Writes().empty());
  file.reset();  // one writer at a time
  WriteBoard(NumberedAreas(2));
  auto two = Open();
  EXPECT_EQ(FailureOf([&] { two->RemoveArea(3); }), "Bad record number");
  EXPECT_EQ(two->AreaCount(), 2);
}

TEST_F(AreaFileTest, InsertAfterRemoveOverwritesTheLeftRecord) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas);
  auto file = Open();
  file->RemoveArea(1);                   // 2 3 | 3
  ASSERT_TRUE(file->InsertAreaSlot(2));  // 2 3 3: the third record written anew
  EXPECT_EQ(FileBytes(), Bytes({areas[1], areas[2], areas[2]}));
  EXPECT_EQ(file->AreaCount(), 3);
}

// An end without the rewrite cuts off what Removes left past the areas and nothing else; a
// trailing partial record stays after the areas.
TEST_F(AreaFileTest, DroppingRecordsPastTheAreasCutsOnlyWhatARemoveLeft) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(4);
  const struct {
    const char* name;
    std::string trailing;
    std::function<void(AreaFile&)> run;
    std::vector<FileAreaRecord> expected;
  } cases[] = {
      {"no Remove", "tail", [](AreaFile&) {}, areas},
      {"one Remove", "tail", [](AreaFile& f) { f.RemoveArea(2); }, Pick(areas, {1, 3, 4})},
      {"two Removes, no partial record", "",
       [](AreaFile& f) {
         f.RemoveArea(4);
         f.RemoveArea(1);
       },
       Pick(areas, {2, 3})},
      {"a Remove and an Add Area", "tail",
       [](AreaFile& f) {
         f.RemoveArea(1);
         ASSERT_TRUE(f.InsertAreaSlot(1));
       },
       Pick(areas, {2, 2, 3, 4})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBoard(areas, c.trailing);
    ForwardingServices services;
    auto file = Open(services);
    c.run(*file);
    const std::size_t writes = services.Writes().size();
    file->DropRecordsPastTheAreas();
    std::vector<std::uint8_t> expected = Bytes(c.expected);
    expected.insert(expected.end(), c.trailing.begin(), c.trailing.end());
    EXPECT_EQ(FileBytes(), expected);
    if (c.expected.size() == areas.size()) {
      EXPECT_EQ(services.Writes().size(), writes);  // nothing to cut: not touched
    }
  }
}

std::vector<std::string> Descriptions(const std::vector<FileAreaRecord>& records) {
  std::vector<std::string> descriptions;
  for (const FileAreaRecord& record : records)
    descriptions.push_back(record.DescriptionValue());
  return descriptions;
}

TEST_F(AreaFileTest, SortOrdersByDescriptionByteByByte) {
  const struct {
    std::vector<std::string> before, after;
  } cases[] = {
      {{"beta", "Alpha", "alpha", "Beta"}, {"Alpha", "Beta", "alpha", "beta"}},
      {{"Games 2", "Games", ""}, {"", "Games", "Games 2"}},
      {{"\x82t\xE9", "zzz", "\x81"}, {"zzz", "\x81", "\x82t\xE9"}},  // unsigned codes
  };
  for (const auto& c : cases) {
    std::vector<FileAreaRecord> areas;
    for (const std::string& d : c.before)
      areas.push_back(Area(d, static_cast<int>(areas.size())));
    WriteBoard(areas);
    Open()->SortAreas();
    EXPECT_EQ(Descriptions(FileRecords()), c.after);
  }
}

TEST_F(AreaFileTest, SortMayCarryARecordPastAnEqualKey) {
  const std::vector<FileAreaRecord> areas = Areas({"B", "B", "A"});
  WriteBoard(areas);
  Open()->SortAreas();
  EXPECT_EQ(FileBytes(), Bytes(Pick(areas, {3, 2, 1})));
}

TEST_F(AreaFileTest, SortKeyIsTheStoredCharactersUpToTheCapacityUntrimmed) {
  std::vector<FileAreaRecord> areas = Areas({"M", "Z", "AAAA"});
  // Length byte 45: the key is all 40 characters, so "AAAB..." sorts after "AAAA".
  std::span<std::uint8_t> field = areas[0].Description().Bytes();
  std::fill(field.begin() + 1, field.end(), 'A');
  field[4] = 'B';
  field[0] = 45;
  // A blank stored before the Z (by another program) is part of the key and sorts first.
  std::span<std::uint8_t> blank = areas[1].Description().Bytes();
  blank[0] = 2;
  blank[1] = ' ';
  blank[2] = 'Z';
  WriteBoard(areas);
  Open()->SortAreas();
  EXPECT_EQ(FileBytes(), Bytes(Pick(areas, {2, 3, 1})));
}

// A length byte above the capacity counts as the capacity, so the key never reaches into the
// bytes after the field (the file path's length byte and characters).
TEST_F(AreaFileTest, SortKeyOfALengthByteAboveTheCapacityEndsAtTheField) {
  const struct {
    std::uint8_t first_length;
    std::uint8_t second_length;
  } cases[] = {{45, 40}, {40, 200}, {41, 255}};
  for (const auto& c : cases) {
    std::vector<FileAreaRecord> areas = Areas({"", ""});
    for (std::size_t k = 0; k < areas.size(); ++k) {
      std::span<std::uint8_t> field = areas[k].Description().Bytes();
      std::fill(field.begin() + 1, field.end(), 'X');
    }
    areas[0].Description().Bytes()[0] = c.first_length;
    areas[1].Description().Bytes()[0] = c.second_length;
    // The bytes after the field differ, and the first record's would sort later.
    areas[0].FilePath().Bytes()[0] = 0xF0;
    areas[1].FilePath().Bytes()[0] = 0x01;
    WriteBoard(areas);
    ForwardingServices services;
    Open(services)->SortAreas();
    EXPECT_TRUE(services.Writes().empty()) << int{c.first_length} << ' ' << int{c.second_length};
    EXPECT_EQ(FileBytes(), Bytes(areas));
  }
}

TEST_F(AreaFileTest, SortedFileIsNotWritten) {
  WriteBoard(Areas({"", "A", "A", "Games", "Games 2", "a"}));
  const std::vector<std::uint8_t> before = FileBytes();
  ForwardingServices services;
  auto file = Open(services);
  file->SortAreas();
  EXPECT_TRUE(services.Writes().empty());
  EXPECT_EQ(FileBytes(), before);
}

// The selection sort worked out on the keys alone: the exchanges (i, m) in order.
std::vector<std::pair<int, int>> ModelExchanges(std::vector<std::string> keys,
                                                std::vector<int>& order) {
  std::vector<std::pair<int, int>> exchanges;
  const int n = static_cast<int>(keys.size());
  order.resize(keys.size());
  for (int k = 0; k < n; ++k)
    order[static_cast<std::size_t>(k)] = k + 1;
  auto at = [](auto& v, int k) -> auto& {
    return v[static_cast<std::size_t>(k - 1)];
  };
  for (int i = 1; i <= n; ++i) {
    int m = i;
    for (int j = i + 1; j <= n; ++j) {
      if (at(keys, j) < at(keys, m)) m = j;
    }
    if (m > i) {
      exchanges.emplace_back(i, m);
      std::swap(at(keys, i), at(keys, m));
      std::swap(at(order, i), at(order, m));
    }
  }
  return exchanges;
}

// Services that refuse to map the file, so that the sort reads every record from it.
class MapRefused : public ForwardingServices {
  int Before(Call call) override { return call == Call::kMap ? ENOMEM : 0; }
};

// Services that map nothing, or everything, and keep the side file's bytes as they are when
// each write begins.
class RedoAtEachWrite : public ForwardingServices {
 public:
  explicit RedoAtEachWrite(bool mapped) : mapped_(mapped) {}
  int WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
              std::size_t& done) override {
    const std::string redo = RedoPathFor(kAreaFileName);
    redo_bytes_.push_back(Exists(redo.c_str()) ? FileBytes(redo.c_str())
                                               : std::vector<std::uint8_t>{});
    return ForwardingServices::WriteAt(fd, buffer, count, offset, done);
  }
  const std::vector<std::vector<std::uint8_t>>& RedoBytes() const { return redo_bytes_; }

 protected:
  int Before(Call call) override {
    return !mapped_ && (call == Call::kMap || call == Call::kMapForWriting) ? ENOMEM : 0;
  }

 private:
  bool mapped_;
  std::vector<std::vector<std::uint8_t>> redo_bytes_;
};

class SortModelTest : public InTempDir, public ::testing::WithParamInterface<bool> {};

// With the mappings and without them (every record read from the file, every redo record
// written), the sort makes the exchanges of the selection sort in the same order, writing i
// before m each time, each with its redo record in the side file before it writes.
TEST_P(SortModelTest, ExchangesFollowTheSelectionSort) {
  const bool mapped = GetParam();
  const std::vector<std::uint8_t> board = tools::MakeSampleBoard({.seed = 7, .count = 60});
  WriteBytes(board);
  const std::vector<FileAreaRecord> areas = FileRecords();
  std::vector<std::string> keys;
  for (const FileAreaRecord& area : areas)
    keys.push_back(area.DescriptionValue());
  std::vector<int> order;
  const std::vector<std::pair<int, int>> exchanges = ModelExchanges(keys, order);
  ASSERT_GT(exchanges.size(), 20u);

  RedoAtEachWrite services(mapped);
  auto file = Open(services);
  const auto told = WatchExchanges(*file);
  file->SortAreas();
  EXPECT_EQ(*told, exchanges);

  // The redo record is written before the first exchange; with the mapping, the later ones
  // are stored through it rather than written.
  const std::string redo = RedoPathFor(kAreaFileName);
  std::vector<std::pair<std::string, off_t>> expected_writes;
  for (std::size_t k = 0; k < exchanges.size(); ++k) {
    if (k == 0 || !mapped) expected_writes.emplace_back(redo, 0);
    expected_writes.emplace_back(kAreaFileName, (exchanges[k].first - 1) * 256);
    expected_writes.emplace_back(kAreaFileName, (exchanges[k].second - 1) * 256);
  }
  const auto& writes = services.Writes();
  std::vector<std::pair<std::string, off_t>> made;
  for (const auto& write : writes)
    made.emplace_back(write.file, write.offset);
  ASSERT_EQ(made, expected_writes);
  const auto mappings =
      std::count(services.Calls().begin(), services.Calls().end(), Call::kMapForWriting);
  EXPECT_EQ(mappings, 1);  // once an operation, refused or not
  // When each of an exchange's two writes begins, the side file holds both records of that
  // exchange: the one written at i and the one written at m.
  for (std::size_t k = 0; k + 1 < writes.size(); ++k) {
    if (writes[k].file != kAreaFileName) continue;
    for (const std::size_t at : {k, k + 1}) {
      const std::vector<std::uint8_t>& redo_bytes = services.RedoBytes()[at];
      EXPECT_TRUE(Holds(redo_bytes, writes[k].bytes) && Holds(redo_bytes, writes[k + 1].bytes))
          << "exchange writes " << k << " and " << k + 1 << ", at " << at;
    }
    ++k;
  }
  std::vector<FileAreaRecord> expected;
  for (int n : order)
    expected.push_back(areas[static_cast<std::size_t>(n - 1)]);
  EXPECT_EQ(FileBytes(), Bytes(expected));

  // Both ways were taken: the records came through the mapping, or from the file.
  const auto reads = std::count(services.Calls().begin(), services.Calls().end(), Call::kReadAt);
  EXPECT_EQ(reads == 0, mapped);
}

// Areas the file does not hold yet (slots opened past its end, here past a whole page of
// records) and a trailing partial record are sorted as what they read as: zero bytes past the
// end. The exchanges that move them write them and extend the file.
TEST_P(SortModelTest, AreasPastTheEndOfTheFileAreSortedAsTheyRead) {
  std::vector<FileAreaRecord> areas = Areas({"Zoo", "Games"});
  const std::vector<FileAreaRecord> more = NumberedAreas(14);
  areas.insert(areas.end(), more.rbegin(), more.rend());
  WriteBoard(areas, "partial");
  ForwardingServices with_map;
  MapRefused without_map;
  auto file = Open(GetParam() ? with_map : without_map);
  ASSERT_TRUE(file->InsertAreaSlot(17));
  ASSERT_TRUE(file->InsertAreaSlot(18));
  FileAreaRecord partial;
  std::copy_n("partial", 7, partial.bytes.begin());  // its description: "tial" and 36 zeros
  areas.push_back(partial);
  areas.push_back(FileAreaRecord{});
  std::vector<std::string> keys;
  for (const FileAreaRecord& area : areas)
    keys.push_back(area.DescriptionValue());
  std::vector<int> order;
  const Exchanges expected_exchanges = ModelExchanges(keys, order);
  ASSERT_EQ(order.front(), 18);  // the empty description first

  const auto told = WatchExchanges(*file);
  file->SortAreas();
  EXPECT_EQ(*told, expected_exchanges);
  std::vector<FileAreaRecord> expected;
  for (int n : order)
    expected.push_back(areas[static_cast<std::size_t>(n - 1)]);
  EXPECT_EQ(FileBytes(), Bytes(expected));
}

INSTANTIATE_TEST_SUITE_P(MappedOrRead, SortModelTest, ::testing::Bool(),
                         [](const auto& param_info) {
                           return param_info.param ? "Mapped" : "Read";
                         });

TEST_F(AreaFileTest, RewriteKeepsExactlyTheAreasInUse) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(3);
  WriteBoard(areas, std::string(232, 'p'));            // 1000 bytes
  WriteBoard(NumberedAreas(8), {}, kScratchFileName);  // left by an earlier run
  fs::permissions(kAreaFileName, fs::perms(0640));
  auto file = Open();
  file->RewriteAreaFile();
  EXPECT_EQ(FileBytes(), Bytes(areas));
  EXPECT_EQ(fs::file_size(kAreaFileName), 768u);
  EXPECT_EQ(fs::status(kAreaFileName).permissions(), fs::perms(0640));
  EXPECT_FALSE(Exists(kScratchFileName));
}

// Whatever an earlier run left under the scratch file's name is replaced, a link without
// following it; only a directory stays, and the failure names the scratch file.
TEST_F(AreaFileTest, RewriteReplacesAStaleScratchNameUnlessItIsADirectory) {
  const std::vector<FileAreaRecord> areas = NumberedAreas(2);
  std::vector<std::uint8_t> board = Bytes(areas);
  board.push_back('x');
  const struct {
    const char* name;
    std::function<void()> make;
    bool replaced;
  } cases[] = {
      {"a link to a file", [] { fs::create_symlink("TARGET.DAT", kScratchFileName); }, true},
      {"a link to nothing", [] { fs::create_symlink("NOWHERE.DAT", kScratchFileName); }, true},
      {"a pipe", [] { ASSERT_EQ(mkfifo(kScratchFileName, 0600), 0); }, true},
      {"a directory", [] { fs::create_directory(kScratchFileName); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(board);
    WriteBoard(NumberedAreas(1), {}, "TARGET.DAT");
    c.make();
    std::string failure_file;
    std::string text;
    try {
      Open()->RewriteAreaFile();
    } catch (const Failure& failure) {
      text = failure.Text();
      failure_file = failure.File();
    }
    EXPECT_EQ(FileBytes("TARGET.DAT"), Bytes(NumberedAreas(1)));
    if (c.replaced) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(FileBytes(), Bytes(areas));
      EXPECT_FALSE(Exists(kScratchFileName));
    } else {
      EXPECT_EQ(text, "File already exists");
      EXPECT_EQ(failure_file, kScratchFileName);
      EXPECT_TRUE(fs::is_directory(kScratchFileName));
      EXPECT_EQ(FileBytes(), board);
      fs::remove(kScratchFileName);
    }
  }
}

TEST_F(AreaFileTest, EveryChangeIsOnDiskBeforeTheOperationReturns) {
  for (const Operation& op : ChangingOperations()) {
    op.setup();
    ForwardingServices services;
    auto file = Open(services);
    const std::size_t opened = services.Calls().size();
    op.run(*file);
    std::vector<Call> calls(services.Calls().begin() + static_cast<std::ptrdiff_t>(opened),
                            services.Calls().end());
    ASSERT_FALSE(calls.empty()) << op.name;
    if (op.name.rfind("Rewrite", 0) == 0) {
      // The scratch file reaches the disk before it takes the name, the name after.
      const auto sync = std::find(calls.begin(), calls.end(), Call::kSync);
      const auto rename = std::find(calls.begin(), calls.end(), Call::kRename);
      ASSERT_NE(rename, calls.end()) << op.name << " renames nothing";
      const auto last_write = std::find(calls.rbegin(), calls.rend(), Call::kWriteAt).base();
      EXPECT_TRUE(last_write <= sync && sync < rename) << op.name;
      EXPECT_TRUE(std::find(rename, calls.end(), Call::kSyncDirectory) != calls.end());
    } else {
      // One flush after the last write; only the removal of an exchange's redo record, the
      // readers' count and the release of the records follow.
      const auto sync = std::find(calls.begin(), calls.end(), Call::kSyncData);
      // Without a flush the look at what follows it would run past the end.
      ASSERT_NE(sync, calls.end()) << op.name << " flushes nothing";
      const auto last_write = std::find(calls.rbegin(), calls.rend(), Call::kWriteAt).base();
      EXPECT_TRUE(last_write <= sync) << op.name;
      EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::kSyncData), 1) << op.name;
      for (auto after = sync + 1; after != calls.end(); ++after) {
        EXPECT_TRUE(*after == Call::kClose || *after == Call::kRemove || *after == Call::kLockRange)
            << op.name;
      }
    }
  }
}

// Checks at every write that every end signal is held.
class SignalWatch : public ForwardingServices {
 public:
  int held_writes = 0;
  int free_writes = 0;

 protected:
  int Before(Call call) override {
    if (call != Call::kWriteAt) return 0;
    sigset_t now;
    sigprocmask(SIG_BLOCK, nullptr, &now);
    bool held = true;
    for (int signal : signals::SignalsOf(signals::Disposition::kEnd))
      held = held && sigismember(&now, signal) == 1;
    ++(held ? held_writes : free_writes);
    return 0;
  }
};

TEST_F(AreaFileTest, SignalsAreHeldWhileRecordsMoveAndReleasedAfter) {
  for (const Operation& op : ChangingOperations()) {
    op.setup();
    SignalWatch watch;
    auto file = Open(watch);
    sigset_t before, after;
    sigprocmask(SIG_BLOCK, nullptr, &before);
    op.run(*file);
    sigprocmask(SIG_BLOCK, nullptr, &after);
    EXPECT_GT(watch.held_writes, 0) << op.name;
    EXPECT_EQ(watch.free_writes, 0) << op.name;
    for (int signal : signals::SignalsOf(signals::Disposition::kEnd)) {
      EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << op.name;
    }
  }
}

// An interrupted flush has not failed: it is made again. An interrupted close has closed.
TEST_F(AreaFileTest, InterruptedAndShortTransfersAreContinued) {
  for (const Operation& op : ChangingOperations()) {
    op.setup();
    {
      auto file = Open();
      op.run(*file);
    }
    const std::vector<std::uint8_t> expected = FileBytes();
    op.setup();
    ChoppingServices chopping;
    {
      auto file = Open(chopping);
      EXPECT_NO_THROW(op.run(*file)) << op.name;
    }
    EXPECT_EQ(FileBytes(), expected) << op.name;
    EXPECT_FALSE(Exists(kScratchFileName)) << op.name;
    // Every flush was interrupted once and made again.
    const auto& calls = chopping.Calls();
    for (Call flush : {Call::kSync, Call::kSyncData, Call::kSyncDirectory}) {
      const auto made = std::count(calls.begin(), calls.end(), flush);
      EXPECT_EQ(made % 2, 0) << op.name << ' ' << CallName(flush);
    }
  }
}

}  // namespace
}  // namespace areafile::testing
