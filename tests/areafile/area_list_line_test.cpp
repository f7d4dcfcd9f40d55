// SPDX-License-Identifier: MIT
#include "areafile/area_list_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "areafile/convert.h"

namespace areafile {
namespace {

// The fields of a record that its list line shows.
struct Area {
  std::string_view description;
  std::int16_t access_level = 10;
  // Preview, security equal, CD-ROM, searchable, free download.
  std::array<std::uint8_t, 5> flags{};
  // A length byte other than the description's length, as files written elsewhere may have.
  std::optional<std::uint8_t> description_length{};
};

FileAreaRecord RecordOf(const Area& area) {
  FileAreaRecord record;
  StringStore(area.description, record.Description());
  if (area.description_length) record.Description().Bytes()[0] = *area.description_length;
  record.SetAccessLevel(area.access_level);
  const Flag flags[] = {Flag::kPreview, Flag::kSecurityEqual, Flag::kCdRom, Flag::kSearchable,
                        Flag::kFreeDownload};
  for (std::size_t i = 0; i < area.flags.size(); ++i)
    record.SetFlagByte(flags[i], area.flags[i]);
  return record;
}

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

const std::string k40 = "Forty characters of description, exactly";  // 40 characters

TEST(AreaListLine, ColumnsFollowTheNumberTheDescriptionAndEachFlag) {
  static_assert(sizeof("Forty characters of description, exactly") == 41);
  const struct {
    std::int16_t area;
    Area record;
    std::string line;
  } cases[] = {
      // The example line: Games, SA yes, AC ">=", CD no, SR yes, FR no, level 10.
      {3,
       {.description = "Games", .access_level = 10, .flags = {1, 0, 0, 1, 0}},
       " 3. Games" + Blanks(36) + "T  >=   F   T   F    10"},
      // "=" takes four blanks after it; every other flag column is worked out on its own.
      {1,
       {.description = "Up", .access_level = 0, .flags = {0, 1, 1, 0, 1}},
       " 1. Up" + Blanks(39) + "F  =    T   F   T    0"},
      // Any non-zero flag byte is yes.
      {2,
       {.description = "Odd", .access_level = 5, .flags = {2, 2, 2, 2, 2}},
       " 2. Odd" + Blanks(38) + "T  =    T   T   T    5"},
      // A negative level keeps its sign and no blank.
      {4,
       {.description = "Sysop", .access_level = -5},
       " 4. Sysop" + Blanks(36) + "F  >=   F   F   F    -5"},
      // 40 characters: area 7 is one short of 45, area 12 exactly 45, area 100 one over.
      {7, {.description = k40}, " 7. " + k40 + " " + "F  >=   F   F   F    10"},
      {12, {.description = k40}, " 12. " + k40 + "F  >=   F   F   F    10"},
      {100, {.description = k40}, " 100. " + k40 + "F  >=   F   F   F    10"},
      // A length byte above the capacity shows all 40 stored characters.
      {5,
       {.description = k40, .description_length = 50},
       " 5. " + k40 + " F  >=   F   F   F    10"},
      // An empty description.
      {9, {.description = ""}, " 9. " + Blanks(41) + "F  >=   F   F   F    10"},
      // Numbers of every width.
      {999,
       {.description = "Nine", .access_level = 100},
       " 999. Nine" + Blanks(35) + "F  >=   F   F   F    100"},
      {1234,
       {.description = "Four", .access_level = 9999},
       " 1234. Four" + Blanks(34) + "F  >=   F   F   F    9999"},
      {10000,
       {.description = "Five", .access_level = 10000},
       " 10000. Five" + Blanks(33) + "F  >=   F   F   F    10000"},
      // The widest lines: the highest area number, or a negative one, with 40 characters and
      // the lowest level.
      {32767,
       {.description = k40, .access_level = -32768},
       " 32767. " + k40 + "F  >=   F   F   F    -32768"},
      {-32768,
       {.description = k40, .access_level = -32768},
       " -32768. " + k40 + "F  >=   F   F   F    -32768"},
  };
  for (const auto& c : cases) {
    const FileAreaRecord record = RecordOf(c.record);
    EXPECT_EQ(AreaListLine(c.area, record), c.line) << "area " << c.area;
    EXPECT_LE(c.line.size(), kLongestAreaListLine);
    // Appended after what the buffer holds, which stays.
    std::string appended = "before";
    AppendAreaListLine(appended, c.area, record);
    EXPECT_EQ(appended, "before" + c.line) << "area " << c.area;
    // Written in place over other text: the line up to the end returned, nothing written past
    // the room.
    std::string room(kAreaListLineRoom + 8, '#');
    const char* const end = WriteAreaListLine(room.data(), c.area, record);
    EXPECT_EQ(std::string_view(room.data(), end), c.line) << "area " << c.area;
    EXPECT_EQ(room.substr(kAreaListLineRoom), "########") << "area " << c.area;
  }
}

TEST(AreaListLine, FlagColumnsStandAtTheirPositionsUpToArea99) {
  // The example line has 68 characters, the flag letters at 45, 53, 57 and 61.
  const std::string line =
      AreaListLine(99, RecordOf({.description = k40.substr(0, 36), .flags = {1, 1, 1, 1, 1}}));
  EXPECT_EQ(line.size(), 68u);
  EXPECT_EQ(line.substr(45, 1), "T");
  EXPECT_EQ(line.substr(48, 1), "=");
  EXPECT_EQ(line.substr(53, 1), "T");
  EXPECT_EQ(line.substr(57, 1), "T");
  EXPECT_EQ(line.substr(61, 1), "T");
  EXPECT_EQ(line.substr(66), "10");
}

TEST(AreaNumberOfLine, ReadsTheDigitsBeforeThePeriod) {
  const struct {
    std::string line;
    std::int16_t number;
  } cases[] = {
      {" 3. Games", 3}, {" 100. " + k40, 100}, {" 32767. x", 32767},
      {" 12.", 12},     {"SOURCE", 0},  // nothing chosen
      {" . x", 0},                      // no digits
      {" 12 x", 0},                     // no period
      {" 40000. x", 0},                 // beyond the area count's range
  };
  for (const auto& c : cases)
    EXPECT_EQ(AreaNumberOfLine(c.line), c.number) << c.line;
}

}  // namespace
}  // namespace areafile
