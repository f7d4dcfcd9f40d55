// SPDX-License-Identifier: MIT
#include "areatool/area_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "areafile/area_file.h"
#include "areafile/convert.h"
#include "areatool/area_values.h"
#include "areatool/field_text.h"
#include "areatool/message_text.h"
#include "areatool/number_text.h"
#include "codepage/ascii.h"

namespace areatool {
namespace {

using areafile::FileAreaRecord;
using Type = Cell::Type;
using codepage::TrimBlanks;
using codepage::WithoutLeadingBlanks;
using codepage::WithoutTrailingBlanks;

// The value as the problem text shows it, its control characters written out.
std::string Shown(const Cell& cell) {
  switch (cell.type) {
    case Type::kText:
      return Quoted(cell.text);
    case Type::kNumber:
    case Type::kNested:
      return std::string(cell.text);
    case Type::kBool:
      return cell.boolean ? "true" : "false";
    case Type::kNull:
      return "null";
  }
  return std::string(cell.text);
}

// Reports problems of one row; false once any was found.
class RowCheck {
 public:
  RowCheck(const ImportRow& row, std::vector<Problem>& problems) : row_(row), problems_(problems) {}

  void Report(std::size_t field, std::string text) {
    const Cell& cell = row_.cells[field];
    problems_.push_back({.at = cell.present ? cell.at : row_.at,
                         .column = std::string(kFields[field].name),
                         .text = std::move(text),
                         .area = row_.number});
    clean_ = false;
  }
  // The row's value of `field`, or none when the row has none: reported as missing, or passed
  // over when its reader has reported the row's missing columns already.
  const Cell* Given(std::size_t field) {
    const Cell& cell = row_.cells[field];
    if (cell.present) return &cell;
    if (row_.missing_reported) {
      clean_ = false;
    } else {
      Report(field, "missing");
    }
    return nullptr;
  }
  bool Clean() const { return clean_; }

 private:
  const ImportRow& row_;
  std::vector<Problem>& problems_;
  bool clean_ = true;
};

bool NumberOf(const Cell& cell, std::size_t field, RowCheck& check, std::int16_t& level) {
  NumberText number;
  if (cell.type == Type::kText || cell.type == Type::kNumber) {
    number = ReadNumberText(TrimBlanks(cell.text));
  }
  if (number.kind != NumberText::Kind::kWhole) {
    check.Report(field, Shown(cell) + " is not a whole number");
    return false;
  }
  if (number.value < std::numeric_limits<std::int16_t>::min() ||
      number.value > std::numeric_limits<std::int16_t>::max()) {
    check.Report(field, Shown(cell) + " is outside -32768 ... 32767");
    return false;
  }
  level = static_cast<std::int16_t>(number.value);
  return true;
}

// The code-page bytes of a text cell, without the blanks at its start; none after reporting
// why it is not such a text. The Save trims blanks at both ends before it keeps the capacity:
// without the blanks at its end too, the text must fit.
std::optional<std::string> StringOf(const Cell& cell, std::size_t field, std::size_t capacity,
                                    RowCheck& check) {
  if (cell.type != Type::kText) {
    check.Report(field, Shown(cell) + " is not a text");
    return std::nullopt;
  }
  FieldBytes conversion = Utf8ToField(cell.text);
  if (!conversion.problem.empty()) {
    check.Report(field, conversion.problem);
    return std::nullopt;
  }
  std::string text(WithoutLeadingBlanks(conversion.bytes));
  const std::size_t length = WithoutTrailingBlanks(text).size();
  if (length > capacity) {
    check.Report(field, Counted(length, "character") + ", more than the " +
                            std::to_string(capacity) + " the field holds");
    return std::nullopt;
  }
  return text;
}

bool FlagOf(const Cell& cell, std::size_t field, RowCheck& check, std::uint8_t& flag) {
  if (cell.type == Type::kBool) {
    flag = cell.boolean ? 1 : 0;
    return true;
  }
  if (cell.type == Type::kNumber) {
    const NumberText number = ReadNumberText(cell.text);
    if (number.kind == NumberText::Kind::kWhole && (number.value == 0 || number.value == 1)) {
      flag = static_cast<std::uint8_t>(number.value);
      return true;
    }
  }
  if (cell.type == Type::kText) {
    const std::string text = codepage::AsciiLowered(TrimBlanks(cell.text));
    // The editor shows the pairs as YES and NO.
    if (text == "0" || text == "false" || text == "no") {
      flag = 0;
      return true;
    }
    if (text == "1" || text == "true" || text == "yes") {
      flag = 1;
      return true;
    }
  }
  check.Report(field, Shown(cell) + " is not 0, 1, true, false, yes or no");
  return false;
}

std::span<std::uint8_t> TailBytes(FileAreaRecord& record) {
  return std::span(record.bytes)
      .subspan<areafile::layout::kRecordTail, areafile::layout::kRecordTailSize>();
}

// The tail's digits are decoded straight into the record: a row with a bad one makes none. A
// spreadsheet reads the 152 zero digits of an all-zero tail as the number 0 and writes it so:
// that cell stands for the all-zero tail, which no other value can be mistaken for.
void StoreTail(const Cell& cell, FileAreaRecord& record, RowCheck& check) {
  constexpr std::size_t kDigits = 2 * areafile::layout::kRecordTailSize;
  if (cell.type == Type::kText && cell.text.size() == kDigits &&
      TailFromHex(cell.text, TailBytes(record))) {
    return;
  }
  if (cell.type == Type::kText && cell.text == "0") {
    std::ranges::fill(TailBytes(record), std::uint8_t{0});
    return;
  }
  std::string what = Shown(cell) + " is";
  if (cell.type == Type::kText && CharacterCount(cell.text) != kDigits) {
    what = Counted(CharacterCount(cell.text), "character") + ",";
  } else if (cell.type == Type::kText) {
    what = "a character other than 0-9, A-F and a-f,";
  }
  check.Report(kRecordTail, what + " not " + std::to_string(kDigits) + " hex digits");
}

// A description as the editor's Save stores it, from its text without the blanks at its start.
// The Save trims the text and then keeps the capacity, so a text it cut may end in blanks: a
// text that fills the field once its blanks at the start are gone is stored as a Save stores it
// with more typed after it, blanks at its end kept, so that such a value comes back as it was.
void StoreDescription(std::string_view text, areafile::PascalString field) {
  areafile::StoreFitting(text.size() == field.Capacity() ? text : WithoutTrailingBlanks(text),
                         field);
}

// A path as the editor's Save stores it, from its text without the blanks at its start: with
// its closing backslash, which the Save adds to a text that lacks it, blanks at its end and all,
// and then keeps the capacity.
void StorePath(std::string_view text, areafile::PascalString field) {
  const std::size_t capacity = field.Capacity();
  if ((!text.empty() && text.back() == '\\') || text.size() >= capacity) {
    areafile::StoreFitting(text.substr(0, std::min(text.size(), capacity)), field);
    return;
  }
  areafile::StoreFitting(text, field);
  // The backslash in the first byte of the padding.
  field.Bytes()[text.size() + 1] = '\\';
  field.Bytes()[0] = static_cast<std::uint8_t>(text.size() + 1);
}

// No tail to store: no RecordTail at all, an empty one, or JSON's null. A row whose missing
// values its reader has reported (a CSV row short of columns) is not one of these.
bool TailNotGiven(const ImportRow& row, const Cell& cell) {
  if (!cell.present) return !row.missing_reported;
  return (cell.type == Type::kText && cell.text.empty()) || cell.type == Type::kNull;
}

// Each field's value of the row into the record, once it is known to fit; a value that does
// not is reported.
void AddLevel(RowCheck& check, std::size_t field, FileAreaRecord& record) {
  const Cell* cell = check.Given(field);
  std::int16_t level = 0;
  if (cell == nullptr || !NumberOf(*cell, field, check, level)) return;
  if (field == kAccessLevel) {
    record.SetAccessLevel(level);
  } else {
    record.SetPrivilegedSecurity(field - kFirstPrivilegedSecurity, level);
  }
}

void AddDescription(RowCheck& check, FileAreaRecord& record) {
  const Cell* cell = check.Given(kDescription);
  if (cell == nullptr) return;
  if (const auto text =
          StringOf(*cell, kDescription, areafile::layout::kDescriptionCapacity, check)) {
    StoreDescription(*text, record.Description());
  }
}

void AddPath(RowCheck& check, std::size_t field, areafile::PascalString path) {
  const Cell* cell = check.Given(field);
  if (cell == nullptr) return;
  if (const auto text = StringOf(*cell, field, areafile::layout::kPathCapacity, check)) {
    StorePath(*text, path);
  }
}

void AddFlag(RowCheck& check, std::size_t k, FileAreaRecord& record) {
  const Cell* cell = check.Given(kFirstFlag + k);
  std::uint8_t flag = 0;
  if (cell == nullptr || !FlagOf(*cell, kFirstFlag + k, check, flag)) return;
  record.SetFlagByte(kFlagOrder[k], flag);
}

}  // namespace

void AreaBuilder::Add(const ImportRow& row) {
  ++rows_;
  constexpr auto kMaxAreas = static_cast<std::size_t>(areafile::kMaxAreas);
  if (rows_ == kMaxAreas + 1) {
    problems_.push_back({.at = row.at,
                         .text = "more than " + std::to_string(areafile::kMaxAreas) +
                                 " areas; the file holds no more"});
  }
  starts_.push_back({row.number, row.at});
  RowCheck check(row, problems_);
  FileAreaRecord record;
  // In the order of the fields, the order of the problems of one row.
  AddLevel(check, kAccessLevel, record);
  AddDescription(check, record);
  AddPath(check, kFilePath, record.FilePath());
  AddPath(check, kUploadPath, record.UploadPath());
  for (std::size_t k = 0; k < kFlagOrder.size(); ++k)
    AddFlag(check, k, record);
  for (std::size_t k = 0; k < areafile::layout::kPrivilegedSecurityCount; ++k)
    AddLevel(check, kFirstPrivilegedSecurity + k, record);
  const bool tail_given = !TailNotGiven(row, row.cells[kRecordTail]);
  if (!tail_given) {
    // Zero bytes until ResolveTails, which keeps or refuses them.
    if (tailless_rows_++ == 0) first_tailless_at_ = row.at;
  } else if (const Cell* cell = check.Given(kRecordTail)) {
    StoreTail(*cell, record, check);
  }
  // Past the last area a row is still checked, to find its problems.
  if (rows_ > kMaxAreas || !check.Clean()) return;
  if (!tail_given) tailless_.push_back(records_.size());
  records_.push_back(record);
}

void AreaBuilder::ResolveTails(MissingTails missing, std::span<const FileAreaRecord> current,
                               const std::string& area_file) {
  if (tailless_rows_ == 0) return;
  switch (missing) {
    case MissingTails::kRefuse: {
      problems_.push_back({.at = first_tailless_at_,
                           .column = std::string(kFields[kRecordTail].name),
                           .text = "no tail given for " + Counted(tailless_rows_, "area") +
                                   "; --keep-tails takes each area's from the area of the same "
                                   "number in " +
                                   area_file + ", --zero-tails makes them 76 zero bytes"});
      break;
    }
    case MissingTails::kKeep:
      for (const std::size_t k : tailless_) {
        if (k >= current.size()) continue;  // no area of that number: zero bytes
        std::ranges::copy(current[k].RecordTail(), TailBytes(records_[k]).begin());
      }
      break;
    case MissingTails::kZero:
      break;  // the bytes are zero already
  }
}

void AreaBuilder::NameAreasSharingLines(std::string_view text,
                                        std::vector<Problem>& problems) const {
  // Two areas share a line when no line break stands between their starts (which follow the
  // text's order).
  const auto same_line = [&](std::size_t earlier, std::size_t later) {
    const std::size_t from = starts_[earlier].at;
    return text.substr(from, starts_[later].at - from).find_first_of("\r\n") ==
           std::string_view::npos;
  };
  for (Problem& problem : problems) {
    const auto start = std::ranges::lower_bound(starts_, problem.area, {}, &AreaStart::number);
    if (problem.area == 0 || start == starts_.end() || start->number != problem.area) continue;
    const auto k = static_cast<std::size_t>(start - starts_.begin());
    if ((k > 0 && same_line(k - 1, k)) || (k + 1 < starts_.size() && same_line(k, k + 1))) {
      problem.names_area = true;
      problem.shows_place = true;
    }
  }
}

std::vector<Problem> AreaBuilder::Problems(std::string_view text) const {
  std::vector<Problem> sorted = problems_;
  NameAreasSharingLines(text, sorted);
  PlaceProblems(text, sorted);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace areatool
