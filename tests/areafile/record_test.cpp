// SPDX-License-Identifier: MIT
#include "areafile/record.h"

#include <gtest/gtest.h>

#include <numeric>

#include "areafile/convert.h"

namespace areafile {
namespace {

// A record whose every byte differs from its neighbours, so that a field written at a wrong
// offset or with a wrong width shows.
FileAreaRecord Patterned() {
  FileAreaRecord record;
  std::iota(record.bytes.begin(), record.bytes.end(), std::uint8_t{0});
  return record;
}

// Byte k of the pattern holds k, so an integer's expected value can be worked out from its offset
// alone.
TEST(FileAreaRecord, IntegersAreLittleEndianAtTheirOffsets) {
  FileAreaRecord record = Patterned();
  // Bytes 0 and 1 hold 0 and 1; low byte first gives 0 + 1 * 256 = 0x0100, where the other byte
  // order would give 1.
  EXPECT_EQ(record.AccessLevel(), 0x0100);
  // Entry k starts at byte 170 + 2 * k, so entry 4 is bytes 178 and 179. The combined codes exceed
  // 32767, hence the cast to the signed 16-bit value.
  EXPECT_EQ(record.PrivilegedSecurity(0), static_cast<std::int16_t>(170 | 171 << 8));
  EXPECT_EQ(record.PrivilegedSecurity(4), static_cast<std::int16_t>(178 | 179 << 8));

  const struct {
    std::int16_t value;
    std::uint8_t low, high;
  } cases[] = {{0, 0, 0},
               {1, 1, 0},
               {-1, 0xFF, 0xFF},
               {0x1234, 0x34, 0x12},
               {-32768, 0x00, 0x80},
               {32767, 0xFF, 0x7F},
               {-5, 0xFB, 0xFF}};
  for (const auto& c : cases) {
    FileAreaRecord changed = Patterned();
    changed.SetAccessLevel(c.value);
    changed.SetPrivilegedSecurity(3, c.value);
    // The expected record is built byte by byte without the setters, and all bytes are compared,
    // so a setter that spills into a neighbour fails too.
    FileAreaRecord expected = Patterned();
    expected.bytes[0] = c.low;
    expected.bytes[1] = c.high;
    // Entry 3 lies at 170 + 2 * 3 = 176.
    expected.bytes[176] = c.low;
    expected.bytes[177] = c.high;
    EXPECT_EQ(changed.bytes, expected.bytes) << c.value;
    EXPECT_EQ(changed.AccessLevel(), c.value);
    EXPECT_EQ(changed.PrivilegedSecurity(3), c.value);
  }
}

// Each string field is a length byte followed by its characters, padded with spaces: the
// description takes bytes 2 to 42, the file path 43 to 103 and the upload path 104 to 164.
TEST(FileAreaRecord, FieldsLieAtTheirOffsets) {
  FileAreaRecord record;
  StringStore("D", record.Description());
  StringStore("F", record.FilePath());
  StringStore("U", record.UploadPath());
  EXPECT_EQ(record.bytes[2], 1);
  EXPECT_EQ(record.bytes[3], 'D');
  EXPECT_EQ(record.bytes[42], ' ');  // the last padding byte of the description
  EXPECT_EQ(record.bytes[43], 1);
  EXPECT_EQ(record.bytes[44], 'F');
  EXPECT_EQ(record.bytes[103], ' ');
  EXPECT_EQ(record.bytes[104], 1);
  EXPECT_EQ(record.bytes[105], 'U');
  EXPECT_EQ(record.bytes[164], ' ');
  EXPECT_EQ(record.Description().Capacity(), 40u);
  EXPECT_EQ(record.FilePath().Capacity(), 60u);
  EXPECT_EQ(record.UploadPath().Capacity(), 60u);
  EXPECT_EQ(record.DescriptionValue(), "D");
  EXPECT_EQ(record.FilePathValue(), "F");
  EXPECT_EQ(record.UploadPathValue(), "U");

  const struct {
    Flag flag;
    std::size_t offset;
  } flags[] = {{Flag::kPreview, 165},
               {Flag::kSecurityEqual, 166},
               {Flag::kCdRom, 167},
               {Flag::kSearchable, 168},
               {Flag::kFreeDownload, 169}};
  for (const auto& f : flags) {
    FileAreaRecord changed = Patterned();
    // 2 differs from the pattern at all five offsets and must come back as 2, not reduced to 0 or
    // 1.
    changed.SetFlagByte(f.flag, 2);
    FileAreaRecord expected = Patterned();
    expected.bytes[f.offset] = 2;
    EXPECT_EQ(changed.bytes, expected.bytes) << f.offset;
    EXPECT_EQ(changed.FlagByte(f.flag), 2);
  }
}

TEST(FileAreaRecord, TailIsNeverChangedByReadingConvertingOrStoring) {
  FileAreaRecord record = Patterned();
  const FileAreaRecord before = record;
  ASSERT_EQ(record.RecordTail().size(), 76u);
  // The tail is a view of the record's own bytes, not a copy; 180 + 76 reaches the record's end at
  // 256.
  EXPECT_EQ(record.RecordTail().data(), record.bytes.data() + 180);

  // Reading every field and converting it.
  (void)record.DescriptionValue();
  (void)record.FilePathValue();
  (void)record.UploadPathValue();
  (void)StringValue(record.Description());
  for (std::size_t k = 0; k < 5; ++k)
    (void)NumberToText(record.PrivilegedSecurity(k));
  EXPECT_EQ(record, before);

  // Storing every field.
  StringStore(std::string(100, 'd'), record.Description());
  StringStore(std::string(100, 'f'), record.FilePath());
  // Uncut, these 100 characters would fill bytes 105 to 204, across the flags and into the tail.
  StringStore(std::string(100, 'u'), record.UploadPath());
  record.SetAccessLevel(-1);
  for (std::size_t k = 0; k < 5; ++k)
    record.SetPrivilegedSecurity(k, -1);
  for (Flag f : {Flag::kPreview, Flag::kSecurityEqual, Flag::kCdRom, Flag::kSearchable,
                 Flag::kFreeDownload}) {
    record.SetFlagByte(f, 1);
  }
  // Only the tail is compared here, since the stores above are meant to change the bytes before
  // 180.
  for (std::size_t k = 180; k < 256; ++k)
    EXPECT_EQ(record.bytes[k], before.bytes[k]) << k;
}

}  // namespace
}  // namespace areafile
