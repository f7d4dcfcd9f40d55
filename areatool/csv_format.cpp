// SPDX-License-Identifier: MIT
#include "areatool/csv_format.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "areatool/message_text.h"
#include "areatool/text_position.h"
#include "codepage/ascii.h"

namespace areatool {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendQuoted(std::string_view text, std::string& out) {
  const std::size_t at = out.size();
  // Quoting at most doubles the text, plus the two quotes.
  out.resize(at + 2 * text.size() + 2);
  const std::size_t written = csv_write(out.data() + at, out.size() - at, text.data(), text.size());
  out.resize(at + written);
}

// What the first line of a text that is not comma-separated CSV shows it to be, and what to use
// instead; empty when it may be CSV.
std::string NotCommaSeparated(std::string_view first_line) {
  if (codepage::AsciiLowered(first_line.substr(0, 4)) == "sep=") {
    return "the first line '" + Escaped(first_line) +
           "' names a separator, as one spreadsheet program writes it; import reads CSV "
           "separated by commas, without that line";
  }
  if (first_line.find(',') != std::string_view::npos) return {};
  if (first_line.find('\t') != std::string_view::npos) {
    return "the header is separated by tabs (TSV); import reads CSV separated by commas";
  }
  if (first_line.find(';') != std::string_view::npos) {
    return "the header is separated by semicolons, as spreadsheets in some languages save CSV; "
           "import reads CSV separated by commas";
  }
  return {};
}

// A comma, a line end or a quote, which end a field that does not start with a quote.
bool EndsBareField(char c) {
  return c == ',' || c == '\n' || c == '\r' || c == '"';
}

// Reads RFC 4180 CSV in one pass, a byte at a time: a field is bare text up to the next comma or
// line end, or text in double quotes in which a doubled quote stands for one and commas and line
// breaks are text. A line ends in LF, CR LF or a CR alone; an empty line is no row. The first fault
// of the text ends the reading, told at its line and column.
class CsvReader {
 public:
  CsvReader(std::string_view text, const RowSink& sink, std::vector<Problem>& problems)
      : text_(text), sink_(sink), problems_(problems) {}

  void Read() {
    // A byte-order mark some spreadsheet programs put first is not part of the header.
    if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
    const std::string other =
        NotCommaSeparated(text_.substr(pos_, text_.find_first_of("\r\n", pos_) - pos_));
    if (!other.empty()) {
      problems_.push_back({.text = other});
      return;
    }
    while (pos_ < text_.size()) {
      if (AtLineEnd()) {
        SkipLineEnd();  // an empty line
        continue;
      }
      const std::size_t row_at = pos_;
      fields_ = 0;
      while (Field()) {
      }
      if (failed_) return;
      RowEnd(row_at);
    }
    if (!header_read_) problems_.push_back({.text = "no header line"});
  }

 private:
  bool AtLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

  void SkipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  // Placed in the text after a byte-order mark, as its columns are counted.
  void Fail(std::size_t offset, std::string text) {
    const TextPlace place = PlaceIn(text_, offset);
    problems_.push_back({.at = offset,
                         .text = "not valid CSV: " + std::move(text),
                         .shows_place = true,
                         .line = place.line,
                         .place = place.column});
    failed_ = true;
  }

  // Reads one field and what ends it; true when another field of the row follows. The byte that
  // ends the field is looked at once, in one switch: a comma, a line end, or a fault.
  bool Field() {
    const std::size_t start = pos_;
    const bool quoted = start < text_.size() && text_[start] == '"';
    std::string_view value;
    bool made = false;
    std::size_t end = 0;
    if (quoted) {
      if (!Quoted(start, value, made)) return false;
      end = pos_;
    } else {
      end = start;
      while (end < text_.size() && !EndsBareField(text_[end]))
        ++end;
      value = std::string_view(text_.data() + start, end - start);
    }
    if (end >= text_.size()) {
      Take(value, made);
      pos_ = end;
      return false;
    }
    switch (text_[end]) {
      case ',':
        Take(value, made);
        pos_ = end + 1;
        return true;
      case '\n':
      case '\r':
        Take(value, made);
        pos_ = end;
        SkipLineEnd();
        return false;
      default:
        Fail(end, quoted ? "text after the closing quote of a field"
                         : "a quote inside a field that does not start with one");
        return false;
    }
  }

  // A field in quotes, from its opening quote at `start`: its text where it stands, or, when it
  // holds a doubled quote, the text made of it in quoted_ (`made`).
  bool Quoted(std::size_t start, std::string_view& value, bool& made) {
    ++pos_;
    const std::size_t first = pos_;
    made = false;
    while (true) {
      const std::size_t quote = NextQuote(pos_);
      if (quote == text_.size()) {
        Fail(start, "a quoted field that is never closed");
        return false;
      }
      const bool doubled = quote + 1 < text_.size() && text_[quote + 1] == '"';
      if (!made && !doubled) {
        value = text_.substr(first, quote - first);
        pos_ = quote + 1;
        return true;
      }
      if (!made) quoted_.clear();
      made = true;
      quoted_ += text_.substr(pos_, quote - pos_);
      if (doubled) {
        quoted_ += '"';
        pos_ = quote + 2;
        continue;
      }
      pos_ = quote + 1;
      value = quoted_;
      return true;
    }
  }

  // The first quote at or after `pos`, or the text's size.
  std::size_t NextQuote(std::size_t pos) const {
    while (pos < text_.size() && text_[pos] != '"')
      ++pos;
    return pos;
  }

  // A value made in quoted_ is kept in the field's own string until the row is handed on.
  void Take(std::string_view value, bool made) {
    if (header_read_) [[likely]] {
      TakeValue(value, made);
    } else {
      header_.push_back(FieldNamed(value));
      header_names_.emplace_back(value);
    }
    ++fields_;
  }

  // Into the cell of the field's column, as the header gave it.
  void TakeValue(std::string_view value, bool made) {
    if (fields_ >= columns_.size()) return;
    Cell* const cell = columns_[fields_];
    if (cell == nullptr) return;  // a column that is no field, told with the header
    cell->present = true;
    cell->type = Cell::Type::kText;
    if (made) [[unlikely]] {
      std::string& kept = made_[static_cast<std::size_t>(cell - row_.cells.data())];
      kept = value;
      value = kept;
    }
    cell->text = value;
  }

  void RowEnd(std::size_t row_at) {
    if (!header_read_) {
      header_read_ = true;
      CheckHeader(row_at);
      return;
    }
    row_.at = row_at;
    row_.number = ++rows_;
    if (!tail_in_header_) {
      // Without the column every area's tail is not given, as with an empty cell.
      Cell& tail = row_.cells[kRecordTail];
      tail.present = true;
      tail.type = Cell::Type::kText;
      tail.text = {};
    }
    for (Cell& cell : row_.cells)
      cell.at = row_at;
    row_.missing_reported = true;
    if (fields_ != header_.size()) {
      problems_.push_back({.at = row_at,
                           .text = Counted(fields_, "column") + ", the header has " +
                                   std::to_string(header_.size())});
    }
    sink_(row_);
    row_.Clear();
  }

  void CheckHeader(std::size_t at) {
    std::array<bool, kFieldCount> seen{};
    for (std::size_t k = 0; k < header_.size(); ++k) {
      const std::optional<FieldNumber> field = header_[k];
      if (!field && header_names_[k].empty()) {
        // A message that names no column would not say which one.
        problems_.push_back(
            {.at = at, .text = "column " + std::to_string(k + 1) + " of the header has no name"});
      } else if (!field) {
        problems_.push_back(
            {.at = at, .column = header_names_[k], .text = "not a field of the area record"});
      } else if (seen[*field]) {
        problems_.push_back(
            {.at = at, .column = header_names_[k], .text = "named twice in the header"});
        header_[k].reset();
      } else {
        seen[*field] = true;
      }
    }
    tail_in_header_ = seen[kRecordTail];
    for (const std::optional<FieldNumber>& field : header_)
      columns_.push_back(field ? &row_.cells[*field] : nullptr);
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if (!seen[field] && kFields[field].kind != FieldKind::kTail) {
        problems_.push_back({.at = at,
                             .column = std::string(kFields[field].name),
                             .text = "missing from the header"});
      }
    }
  }

  std::string_view text_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool header_read_ = false;
  bool tail_in_header_ = true;
  std::vector<std::optional<FieldNumber>> header_;
  std::vector<std::string> header_names_;
  std::vector<Cell*> columns_;  // the cell of each column's field in row_, none for no field
  ImportRow row_;
  std::size_t fields_ = 0;  // of the row being read
  std::size_t rows_ = 0;    // handed on
  std::string quoted_;      // the value of the quoted field being read, when it is made
  std::array<std::string, kFieldCount> made_;  // the values of the row that were made
};

}  // namespace

void AppendCsvHeader(std::string& out) {
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (k > 0) out += ',';
    out += kFields[k].name;
  }
  out += kLineEnd;
}

void AppendCsvArea(const AreaValues& area, std::string& out) {
  out += std::to_string(area.access_level);
  for (const std::string* text : {&area.description, &area.file_path, &area.upload_path}) {
    out += ',';
    AppendQuoted(*text, out);
  }
  for (const bool flag : area.flags) {
    out += ',';
    out += flag ? '1' : '0';
  }
  for (const std::int16_t level : area.privileged) {
    out += ',';
    out += std::to_string(level);
  }
  out += ',';
  out += TailToHex(area);
  out += kLineEnd;
}

void ReadCsv(std::string_view text, const RowSink& sink, std::vector<Problem>& problems) {
  CsvReader(text, sink, problems).Read();
}

}  // namespace areatool
