// SPDX-License-Identifier: MIT
#include "areatool/area_builder.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "areafile/area_file.h"
#include "areafile/convert.h"
#include "areatool/byte_words.h"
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
                         .text = std::move(text)});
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

// Up to five digits, with a minus sign or none, as the export writes every level, when their
// value fits the field; false for any other text, which the general reading takes. The value
// goes out through `level`, as in NumberOf and FlagOf: an optional made in the loop over the
// fields was stored in halves and loaded whole, a stall that took as long as the reading.
bool PlainLevel(std::string_view text, std::int16_t& level) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return false;
  }
  level = static_cast<std::int16_t>(value);
  return true;
}

bool NumberOf(const Cell& cell, std::size_t field, RowCheck& check, std::int16_t& level) {
  if (cell.type == Type::kText || cell.type == Type::kNumber) {
    if (PlainLevel(cell.text, level)) return true;
  }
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

// The code-page bytes of a text cell: the cell's own text when it is printable ASCII, as nearly
// every value is, else its conversion, kept in `converted`.
std::optional<std::string_view> StringOf(const Cell& cell, std::size_t field, std::size_t capacity,
                                         std::string& converted, RowCheck& check) {
  if (cell.type != Type::kText) {
    check.Report(field, Shown(cell) + " is not a text");
    return std::nullopt;
  }
  std::string_view bytes = cell.text;
  // Printable ASCII is the same in UTF-8 and in the code page, byte for byte.
  if (!IsPrintableAscii(bytes)) {
    FieldBytes conversion = Utf8ToField(cell.text);
    if (!conversion.problem.empty()) {
      check.Report(field, conversion.problem);
      return std::nullopt;
    }
    converted = std::move(conversion.bytes);
    bytes = converted;
  }
  // The Save trims blanks at both ends before it keeps the capacity; what is left must fit.
  const std::size_t length = TrimBlanks(bytes).size();
  if (length > capacity) {
    check.Report(field, Counted(length, "character") + ", more than the " +
                            std::to_string(capacity) + " the field holds");
    return std::nullopt;
  }
  return bytes;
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
    // As the export writes them, first.
    if (cell.text == "0" || cell.text == "1") {
      flag = static_cast<std::uint8_t>(cell.text[0] - '0');
      return true;
    }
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

bool TailOf(const Cell& cell, std::size_t field, FileAreaRecord& record, RowCheck& check) {
  constexpr std::size_t kDigits = 2 * areafile::layout::kRecordTailSize;
  // Decoded in one pass, into the record only once every digit is known to be one.
  std::array<std::uint8_t, areafile::layout::kRecordTailSize> tail{};
  const bool hex =
      cell.type == Type::kText && cell.text.size() == kDigits && DecodeHex(cell.text, tail);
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
  std::copy(tail.begin(), tail.end(), record.bytes.begin() + areafile::layout::kRecordTail);
  return true;
}

// A description as the editor's Save stores it. The Save trims the text and then keeps the
// capacity, so a text it cut may end in blanks: a text that fills the field once its blanks at
// the start are gone is stored as a Save stores it with more typed after it, blanks at its end
// kept, so that such a value comes back as it was.
void StoreDescription(std::string_view text, areafile::PascalString field) {
  // A text shorter than the field cannot fill it, however many blanks it starts with.
  if (text.size() < field.Capacity()) {
    areafile::StringStore(text, field);
    return;
  }
  const std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  if (rest.size() == field.Capacity()) {
    std::string longer(rest);
    longer += '.';
    areafile::StringStore(longer, field);
  } else {
    areafile::StringStore(text, field);
  }
}

// A path as the editor's Save stores it, with its closing backslash; one that has it already,
// as nearly every one has, without a copy.
void StorePath(std::string_view text, areafile::PascalString field) {
  if (!text.empty() && text.back() == '\\') {
    areafile::StringStore(text, field);
  } else {
    areafile::StringStore(areafile::WithClosingBackslash(std::string(text)), field);
  }
}

// No tail to store: no RecordTail at all, or an empty one. A row whose missing values its
// reader has reported (a CSV row short of columns) is not one of these.
bool TailNotGiven(const ImportRow& row, const Cell& cell) {
  if (!cell.present) return !row.missing_reported;
  return cell.type == Type::kText && cell.text.empty();
}

// Asks the system to back the whole large pages inside `length` bytes at `start` with large
// pages when it fills them: the 8 MB of a full board's records then cost a few page faults
// instead of two thousand, which took as long as reading the text. A hint only; a system
// without large pages ignores it.
void AskForLargePages(void* start, std::size_t length) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (from + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (from + length) & ~(kLargePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

void AreaBuilder::ReserveEveryArea() {
  records_.reserve(static_cast<std::size_t>(areafile::kMaxAreas));
  AskForLargePages(records_.data(), records_.capacity() * sizeof(FileAreaRecord));
}

void AreaBuilder::Add(const ImportRow& row) {
  ++rows_;
  if (rows_ == areafile::kMaxAreas + 1) {
    problems_.push_back({.at = row.at,
                         .text = "more than " + std::to_string(areafile::kMaxAreas) +
                                 " areas; the file holds no more"});
  }
  RowCheck check(row, problems_);
  // The record is made where it is kept, and taken back if the row has a problem.
  const bool kept = rows_ <= areafile::kMaxAreas;
  FileAreaRecord past_the_last;
  FileAreaRecord& record = kept ? records_.emplace_back() : past_the_last;
  bool tail_given = true;
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    const FieldSpec& spec = kFields[field];
    const Cell& cell = row.cells[field];
    if (spec.kind == FieldKind::kTail && TailNotGiven(row, cell)) {
      tail_given = false;
      continue;
    }
    if (!cell.present) {
      if (row.missing_reported) {
        check.Spoil();
      } else {
        check.Report(field, "missing");
      }
      continue;
    }
    switch (spec.kind) {
      case FieldKind::kNumber:
        if (std::int16_t level = 0; NumberOf(cell, field, check, level)) {
          if (field == kAccessLevel) {
            record.SetAccessLevel(level);
          } else {
            record.SetPrivilegedSecurity(spec.index, level);
          }
        }
        break;
      case FieldKind::kText:
        if (const auto text =
                StringOf(cell, field, areafile::layout::kDescriptionCapacity, converted_, check)) {
          StoreDescription(*text, record.Description());
        }
        break;
      case FieldKind::kPath:
        if (const auto text =
                StringOf(cell, field, areafile::layout::kPathCapacity, converted_, check)) {
          StorePath(*text, field == kFilePath ? record.FilePath() : record.UploadPath());
        }
        break;
      case FieldKind::kFlag:
        if (std::uint8_t flag = 0; FlagOf(cell, field, check, flag)) {
          record.SetFlagByte(kFlagOrder[spec.index], flag);
        }
        break;
      case FieldKind::kTail:
        TailOf(cell, field, record, check);
        break;
    }
  }
  if (!tail_given) {
    if (tailless_rows_++ == 0) first_tailless_at_ = row.at;
  }
  if (!kept) return;
  if (!check.Clean()) {
    records_.pop_back();
  } else if (!tail_given) {
    tailless_.push_back(records_.size() - 1);
  }
}

void AreaBuilder::ResolveTails(MissingTails missing, std::span<const FileAreaRecord> current,
                               const std::string& area_file) {
  if (tailless_rows_ == 0) return;
  switch (missing) {
    case MissingTails::kRefuse: {
      problems_.push_back({.at = first_tailless_at_,
                           .column = std::string(kFields[kRecordTail].name),
                           .text = "no tail given for " +
                                   Counted(static_cast<std::size_t>(tailless_rows_), "area") +
                                   "; --keep-tails takes each area's from the area of the same "
                                   "number in " +
                                   area_file + ", --zero-tails makes them 76 zero bytes"});
      break;
    }
    case MissingTails::kKeep:
      for (const std::size_t k : tailless_) {
        if (k >= current.size()) continue;  // no area of that number: zero bytes
        const auto tail = current[k].RecordTail();
        std::copy(tail.begin(), tail.end(),
                  records_[k].bytes.begin() + areafile::layout::kRecordTail);
      }
      break;
    case MissingTails::kZero:
      break;  // the bytes are zero already
  }
}

std::vector<Problem> AreaBuilder::Problems(std::string_view text) const {
  std::vector<Problem> sorted = problems_;
  PlaceProblems(text, sorted);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace areatool
