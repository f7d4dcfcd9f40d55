// SPDX-License-Identifier: MIT
#include "areatool/area_builder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "areafile/area_file.h"
#include "areafile/convert.h"
#include "areatool/field_text.h"
#include "areatool/message_text.h"
#include "areatool/number_text.h"
#include "codepage/ascii.h"

namespace areatool {
namespace {

using areafile::FileAreaRecord;
using Type = Cell::Type;
using codepage::TrimBlanks;

// The value as the problem text shows it, its control characters written out.
std::string Shown(const Cell& cell) {
  switch (cell.type) {
    case Type::kText:
      return Quoted(cell.text);
    case Type::kNumber:
    case Type::kNested:
      return cell.text;
    case Type::kBool:
      return cell.boolean ? "true" : "false";
    case Type::kNull:
      return "null";
  }
  return cell.text;
}

// Reports problems of one row; false once any was found.
class RowCheck {
 public:
  RowCheck(const ImportRow& row, std::vector<Problem>& problems) : row_(row), problems_(problems) {}

  void Report(std::size_t field, std::string text) {
    const Cell& cell = row_.cells[field];
    problems_.push_back(
        {cell.present ? cell.line : row_.line, std::string(kFields[field].name), std::move(text)});
    clean_ = false;
  }
  // The row makes no record, for a problem its reader has already reported.
  void Spoil() { clean_ = false; }
  bool Clean() const { return clean_; }

 private:
  const ImportRow& row_;
  std::vector<Problem>& problems_;
  bool clean_ = true;
};

std::optional<std::int16_t> NumberOf(const Cell& cell, std::size_t field, RowCheck& check) {
  NumberText number;
  if (cell.type == Type::kText || cell.type == Type::kNumber) {
    number = ReadNumberText(TrimBlanks(cell.text));
  }
  if (number.kind != NumberText::Kind::kWhole) {
    check.Report(field, Shown(cell) + " is not a whole number");
    return std::nullopt;
  }
  if (number.value < std::numeric_limits<std::int16_t>::min() ||
      number.value > std::numeric_limits<std::int16_t>::max()) {
    check.Report(field, Shown(cell) + " is outside -32768 ... 32767");
    return std::nullopt;
  }
  return static_cast<std::int16_t>(number.value);
}

std::optional<std::string> StringOf(const Cell& cell, std::size_t field, std::size_t capacity,
                                    RowCheck& check) {
  if (cell.type != Type::kText) {
    check.Report(field, Shown(cell) + " is not a text");
    return std::nullopt;
  }
  FieldBytes converted = Utf8ToField(cell.text);
  if (!converted.problem.empty()) {
    check.Report(field, converted.problem);
    return std::nullopt;
  }
  // The Save trims blanks at both ends before it keeps the capacity; what is left must fit.
  const std::size_t length = TrimBlanks(converted.bytes).size();
  if (length > capacity) {
    check.Report(field, Counted(length, "character") + ", more than the " +
                            std::to_string(capacity) + " the field holds");
    return std::nullopt;
  }
  return std::move(converted.bytes);
}

std::optional<std::uint8_t> FlagOf(const Cell& cell, std::size_t field, RowCheck& check) {
  if (cell.type == Type::kBool) return cell.boolean ? 1 : 0;
  if (cell.type == Type::kNumber) {
    const NumberText number = ReadNumberText(cell.text);
    if (number.kind == NumberText::Kind::kWhole && (number.value == 0 || number.value == 1)) {
      return static_cast<std::uint8_t>(number.value);
    }
  }
  if (cell.type == Type::kText) {
    const std::string text = codepage::AsciiLowered(TrimBlanks(cell.text));
    if (text == "0" || text == "false") return 0;
    if (text == "1" || text == "true") return 1;
  }
  check.Report(field, Shown(cell) + " is not 0, 1, true or false");
  return std::nullopt;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool TailOf(const Cell& cell, std::size_t field, FileAreaRecord& record, RowCheck& check) {
  constexpr std::size_t kDigits = 2 * areafile::layout::kRecordTailSize;
  const bool hex =
      cell.type == Type::kText && cell.text.size() == kDigits &&
      std::all_of(cell.text.begin(), cell.text.end(), [](char c) { return HexValue(c) >= 0; });
  if (!hex) {
    std::string what = Shown(cell) + " is";
    if (cell.type == Type::kText && CharacterCount(cell.text) != kDigits) {
      what = Counted(CharacterCount(cell.text), "character") + ",";
    } else if (cell.type == Type::kText) {
      what = "a character other than 0-9, A-F and a-f,";
    }
    check.Report(field, what + " not " + std::to_string(kDigits) + " hex digits");
    return false;
  }
  for (std::size_t k = 0; k < areafile::layout::kRecordTailSize; ++k) {
    record.bytes[areafile::layout::kRecordTail + k] =
        static_cast<std::uint8_t>(HexValue(cell.text[2 * k]) * 16 + HexValue(cell.text[2 * k + 1]));
  }
  return true;
}

}  // namespace

void AreaBuilder::Add(const ImportRow& row) {
  ++rows_;
  if (rows_ == areafile::kMaxAreas + 1) {
    problems_.push_back(
        {row.line, "",
         "more than " + std::to_string(areafile::kMaxAreas) + " areas; the file holds no more"});
  }
  RowCheck check(row, problems_);
  FileAreaRecord record;
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    const FieldSpec& spec = kFields[field];
    const Cell& cell = row.cells[field];
    if (!cell.present) {
      // Without a tail the record's 76 bytes stay zero, as in a new area of a fresh editor.
      if (spec.kind == FieldKind::kTail) continue;
      if (row.missing_reported) {
        check.Spoil();
      } else {
        check.Report(field, "missing");
      }
      continue;
    }
    switch (spec.kind) {
      case FieldKind::kNumber:
        if (const auto value = NumberOf(cell, field, check)) {
          if (field == kAccessLevel) {
            record.SetAccessLevel(*value);
          } else {
            record.SetPrivilegedSecurity(spec.index, *value);
          }
        }
        break;
      case FieldKind::kText:
        if (const auto text =
                StringOf(cell, field, areafile::layout::kDescriptionCapacity, check)) {
          areafile::StringStore(*text, record.Description());
        }
        break;
      case FieldKind::kPath:
        if (const auto text = StringOf(cell, field, areafile::layout::kPathCapacity, check)) {
          areafile::StringStore(areafile::WithClosingBackslash(*text),
                                field == kFilePath ? record.FilePath() : record.UploadPath());
        }
        break;
      case FieldKind::kFlag:
        if (const auto flag = FlagOf(cell, field, check)) {
          record.SetFlagByte(kFlagOrder[spec.index], *flag);
        }
        break;
      case FieldKind::kTail:
        TailOf(cell, field, record, check);
        break;
    }
  }
  if (check.Clean() && rows_ <= areafile::kMaxAreas) records_.push_back(record);
}

void AreaBuilder::Append(AreaBuilder&& later) {
  records_.insert(records_.end(), later.records_.begin(), later.records_.end());
  problems_.insert(problems_.end(), std::make_move_iterator(later.problems_.begin()),
                   std::make_move_iterator(later.problems_.end()));
  rows_ += later.rows_;
}

std::vector<Problem> AreaBuilder::Problems() const {
  std::vector<Problem> sorted = problems_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace areatool
