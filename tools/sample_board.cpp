// SPDX-License-Identifier: MIT
#include "tools/sample_board.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "areafile/convert.h"
#include "areafile/record.h"

namespace tools {
namespace {

using areafile::FileAreaRecord;
using areafile::Flag;

struct Topic {
  std::string_view description;
  std::string_view directory;  // at most 8 characters, a DOS directory name
};

constexpr std::array<Topic, 32> kTopics{{
    {"Games", "GAMES"},
    {"Arcade Games", "ARCADE"},
    {"Adventure Games", "ADVENT"},
    {"Board & Card Games", "CARDS"},
    {"Utilities", "UTILS"},
    {"Disk Utilities", "DISKUTIL"},
    {"Archivers & Compression", "ARCHIVE"},
    {"Anti-Virus", "VIRUS"},
    {"Communications", "COMM"},
    {"BBS Doors", "DOORS"},
    {"BBS Utilities", "BBSUTIL"},
    {"Pascal Source Code", "PASCAL"},
    {"C and C++ Source", "CSOURCE"},
    {"BASIC Programs", "BASIC"},
    {"Assembler", "ASM"},
    {"Windows 3.1 Programs", "WIN31"},
    {"OS/2 Programs", "OS2"},
    {"Graphics & Pictures", "GRAPHICS"},
    {"Fonts", "FONTS"},
    {"Sound & Music", "MUSIC"},
    {"MOD Files", "MODS"},
    {"Text Files & Magazines", "TEXT"},
    {"Business & Finance", "BUSINESS"},
    {"Education", "EDUCATE"},
    {"Ham Radio", "HAMRADIO"},
    {"Science & Mathematics", "SCIENCE"},
    {"Desktop Publishing", "DTP"},
    {"Printer Drivers", "PRINTER"},
    {"Databases", "DATABASE"},
    {"Spreadsheets", "SPREAD"},
    {"New Uploads", "NEW"},
    {"Sysop Only", "SYSOP"},
}};

constexpr std::array<std::string_view, 10> kQualifiers{
    "",        "",         "",         " (DOS)",   " - Shareware", " - Freeware",
    " Vol. 2", " Archive", " & Tools", " [CD-ROM]"};

constexpr std::array<std::int16_t, 8> kAccessLevels{0, 10, 10, 20, 30, 50, 100, 255};

// Draws from the engine without the library's distributions, whose results differ between
// standard libraries; the engine itself is fixed by the standard.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  std::mt19937 engine_;
};

FileAreaRecord MakeArea(Draw& draw) {
  FileAreaRecord record;
  const Topic& topic = kTopics[draw.Below(kTopics.size())];
  std::string description(topic.description);
  const std::string_view qualifier = kQualifiers[draw.Below(kQualifiers.size())];
  description += qualifier;
  areafile::StringStore(description, record.Description());

  const char drive = "CDEF"[draw.Below(4)];
  std::string directory(topic.directory);
  if (directory.size() < 8 && draw.Chance(30)) directory += std::to_string(1 + draw.Below(9));
  areafile::StringStore(std::string(1, drive) + ":\\BBS\\FILES\\" + directory + "\\",
                        record.FilePath());
  const std::string upload = draw.Chance(70)
                                 ? std::string("C:\\BBS\\UPLOAD\\")
                                 : std::string(1, drive) + ":\\BBS\\UPLOAD\\" + directory + "\\";
  areafile::StringStore(upload, record.UploadPath());

  const bool cdrom = drive == 'E' || qualifier.find("CD-ROM") != std::string_view::npos;
  record.SetAccessLevel(kAccessLevels[draw.Below(kAccessLevels.size())]);
  record.SetFlagByte(Flag::kPreview, draw.Chance(60) ? 1 : 0);
  record.SetFlagByte(Flag::kSecurityEqual, draw.Chance(20) ? 1 : 0);
  record.SetFlagByte(Flag::kCdRom, cdrom ? 1 : 0);
  record.SetFlagByte(Flag::kSearchable, draw.Chance(80) ? 1 : 0);
  record.SetFlagByte(Flag::kFreeDownload, draw.Chance(15) ? 1 : 0);
  // Privileged levels rise from the access level; many boards leave them all at zero.
  if (draw.Chance(50)) {
    int level = record.AccessLevel();
    for (std::size_t k = 0; k < areafile::layout::kPrivilegedSecurityCount; ++k) {
      level += 10 * static_cast<int>(1 + draw.Below(5));
      record.SetPrivilegedSecurity(k, static_cast<std::int16_t>(level));
    }
  }
  return record;
}

// The unusual records, each on an area of its own as far as there are areas.
void MakeOdd(Draw& draw, std::vector<FileAreaRecord>& areas) {
  if (areas.empty()) return;
  auto pick = [&](std::size_t k) -> FileAreaRecord& {
    return areas[(k * areas.size() / 4 + draw.Below(areas.size() / 4 + 1)) % areas.size()];
  };
  // A length byte above the capacity: all 40 characters form the value.
  FileAreaRecord& long_description = pick(0);
  areafile::StringStore("Imported Area With A Forty Character Name!!",
                        long_description.Description());
  long_description.Description().Bytes()[0] = 45;
  // A flag byte of 2, which only some readers take as yes.
  pick(1).SetFlagByte(Flag::kCdRom, 2);
  // A negative access level.
  pick(2).SetAccessLevel(-5);
  // A record tail that is not zero: other programs keep their own bytes there.
  FileAreaRecord& tail = pick(3);
  for (std::size_t k = 0; k < areafile::layout::kRecordTailSize; ++k) {
    tail.bytes[areafile::layout::kRecordTail + k] = static_cast<std::uint8_t>(k + 1);
  }
}

}  // namespace

std::vector<std::uint8_t> MakeSampleBoard(const SampleBoardOptions& options) {
  Draw draw(options.seed);
  std::vector<FileAreaRecord> areas;
  areas.reserve(static_cast<std::size_t>(options.count));
  for (int n = 1; n <= options.count; ++n)
    areas.push_back(MakeArea(draw));
  if (options.odd) MakeOdd(draw, areas);

  std::vector<std::uint8_t> bytes;
  bytes.reserve(areas.size() * areafile::kRecordSize + areafile::kRecordSize);
  for (const FileAreaRecord& area : areas)
    bytes.insert(bytes.end(), area.bytes.begin(), area.bytes.end());
  if (options.odd) {
    // A trailing partial record: the start of a record that was never finished.
    FileAreaRecord partial = MakeArea(draw);
    bytes.insert(bytes.end(), partial.bytes.begin(), partial.bytes.begin() + 100);
  }
  return bytes;
}

}  // namespace tools
