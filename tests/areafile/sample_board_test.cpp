// SPDX-License-Identifier: MIT
// The sample boards of mkareas, as the demo, the tests and the benchmarks get them.
#include "tools/sample_board.h"

#include <gtest/gtest.h>

#include <set>

#include "areafile/area_file.h"
#include "support.h"

namespace areafile::testing {
namespace {

using SampleBoardTest = InTempDir;

// Equal options must give equal bytes, and another seed different ones; without the odd option the
// size is exactly 50 whole records.
TEST(SampleBoard, TheSameSeedGivesTheSameBoard) {
  const auto a = tools::MakeSampleBoard({.seed = 3, .count = 50});
  EXPECT_EQ(a, tools::MakeSampleBoard({.seed = 3, .count = 50}));
  EXPECT_NE(a, tools::MakeSampleBoard({.seed = 4, .count = 50}));
  EXPECT_EQ(a.size(), 50 * kRecordSize);
}

TEST(SampleBoard, AreasAreWellFormed) {
  const auto bytes = tools::MakeSampleBoard({.seed = 1, .count = 300});
  std::set<std::string> descriptions;
  for (std::size_t n = 0; n < 300; ++n) {
    FileAreaRecord record;
    // Records lie back to back, so area n, counted from 0 here, starts at n * kRecordSize.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize), kRecordSize,
                record.bytes.begin());
    // The raw length byte is checked, because it can hold more than the field's 40 characters.
    EXPECT_LE(record.Description().LengthByte(), 40);
    EXPECT_LE(record.FilePath().LengthByte(), 60);
    EXPECT_FALSE(record.DescriptionValue().empty());
    EXPECT_TRUE(record.FilePathValue().ends_with("\\"));
    EXPECT_TRUE(record.UploadPathValue().ends_with("\\"));
    EXPECT_GE(record.AccessLevel(), 0);
    for (Flag f : {Flag::kPreview, Flag::kSecurityEqual, Flag::kCdRom, Flag::kSearchable,
                   Flag::kFreeDownload}) {
      EXPECT_LE(record.FlagByte(f), 1);
    }
    descriptions.insert(record.DescriptionValue());
  }
  EXPECT_GT(descriptions.size(), 50u);  // varied enough to sort
}

TEST_F(SampleBoardTest, OddBoardsCarryTheUnusualRecordsAndAPartialOne) {
  WriteBytes(tools::MakeSampleBoard({.seed = 5, .count = 40, .odd = true}));
  auto file = AreaFile::OpenAreaFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->AreaCount(), 40);
  // A remainder proves that a partial record follows the areas, while the count above stays at 40
  // without it.
  EXPECT_NE(std::filesystem::file_size(kAreaFileName) % kRecordSize, 0u);
  bool long_length = false, flag_two = false, negative = false, tail = false;
  // ReadArea numbers areas from 1, unlike the byte offsets in the test above.
  for (std::int16_t n = 1; n <= 40; ++n) {
    FileAreaRecord record;
    file->ReadArea(n, record);
    long_length |= record.Description().LengthByte() > 40;
    flag_two |= record.FlagByte(Flag::kCdRom) == 2;
    negative |= record.AccessLevel() < 0;
    tail |= std::any_of(record.RecordTail().begin(), record.RecordTail().end(),
                        [](std::uint8_t b) { return b != 0; });
  }
  // The four oddities may sit in different records, so each is gathered over the whole board and
  // all are required only at the end.
  EXPECT_TRUE(long_length && flag_two && negative && tail);
}

}  // namespace
}  // namespace areafile::testing
