// SPDX-License-Identifier: MIT
#include "areatool/csv_format.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <optional>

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

// The fields of one CSV line as libcsv hands them over, and the line numbers around them.
class CsvReader {
 public:
  CsvReader(const RowSink& sink, std::vector<Problem>& problems)
      : sink_(sink), problems_(problems) {}

  void Read(std::string_view text) {
    // A byte-order mark some spreadsheet programs put first is not part of the header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    csv_parser parser{};
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    // Blanks at the ends of a field are part of its value.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    bool failed = false;
    std::size_t pos = 0;
    while (pos < text.size() && !failed) {
      const std::size_t end = text.find('\n', pos);
      const std::size_t length = (end == std::string_view::npos ? text.size() : end + 1) - pos;
      ++line_;
      if (csv_parse(&parser, text.data() + pos, length, &CsvReader::OnField, &CsvReader::OnRowEnd,
                    this) != length) {
        failed = true;
      }
      pos += length;
    }
    if (!failed &&
        csv_fini(&parser, &CsvReader::OnField, &CsvReader::OnRowEnd, this) != CSV_SUCCESS) {
      failed = true;
    }
    if (failed) {
      const bool parse_error = csv_error(&parser) == CSV_EPARSE;
      problems_.push_back(
          {line_, "",
           parse_error ? "not valid CSV: a quote inside an unquoted field, text "
                         "after a closing quote or a quoted field never closed"
                       : "not valid CSV: " + std::string(csv_strerror(csv_error(&parser)))});
    }
    csv_free(&parser);
    if (!failed && !header_read_) problems_.push_back({1, "", "no header line"});
  }

 private:
  static void OnField(void* field, std::size_t length, void* self) {
    static_cast<CsvReader*>(self)->Field(std::string_view(static_cast<const char*>(field), length));
  }
  static void OnRowEnd(int, void* self) { static_cast<CsvReader*>(self)->RowEnd(); }

  void Field(std::string_view text) {
    newlines_in_row_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!header_read_) {
      header_.push_back(FieldNamed(text));
      header_names_.emplace_back(text);
    } else {
      if (fields_ < header_.size() && header_[fields_]) {
        Cell& cell = row_.cells[*header_[fields_]];
        cell.present = true;
        cell.type = Cell::Type::kText;
        cell.text.assign(text);
      }
      ++fields_;
    }
  }

  void RowEnd() {
    const int row_line = line_ - newlines_in_row_;
    newlines_in_row_ = 0;
    if (!header_read_) {
      header_read_ = true;
      CheckHeader(row_line);
      return;
    }
    row_.line = row_line;
    if (!tail_in_header_) {
      // Without the column every area's tail is not given, as with an empty cell.
      Cell& tail = row_.cells[kRecordTail];
      tail.present = true;
      tail.type = Cell::Type::kText;
      tail.text.clear();
    }
    for (Cell& cell : row_.cells)
      cell.line = row_line;
    row_.missing_reported = true;
    if (fields_ != header_.size()) {
      problems_.push_back({row_line, "",
                           std::to_string(fields_) + (fields_ == 1 ? " column" : " columns") +
                               ", the header has " + std::to_string(header_.size())});
    }
    sink_(row_);
    row_.Clear();
    fields_ = 0;
  }

  void CheckHeader(int line) {
    std::array<bool, kFieldCount> seen{};
    for (std::size_t k = 0; k < header_.size(); ++k) {
      const std::optional<FieldNumber> field = header_[k];
      if (!field) {
        problems_.push_back({line, header_names_[k], "not a field of the area record"});
      } else if (seen[*field]) {
        problems_.push_back({line, header_names_[k], "named twice in the header"});
        header_[k].reset();
      } else {
        seen[*field] = true;
      }
    }
    tail_in_header_ = seen[kRecordTail];
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if (!seen[field] && kFields[field].kind != FieldKind::kTail) {
        problems_.push_back({line, std::string(kFields[field].name), "missing from the header"});
      }
    }
  }

  const RowSink& sink_;
  std::vector<Problem>& problems_;
  int line_ = 0;             // the line being read
  int newlines_in_row_ = 0;  // the line breaks inside the quoted fields of the row so far
  bool header_read_ = false;
  bool tail_in_header_ = true;
  std::vector<std::optional<FieldNumber>> header_;
  std::vector<std::string> header_names_;
  ImportRow row_;
  std::size_t fields_ = 0;  // of the row being read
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
  CsvReader(sink, problems).Read(text);
}

}  // namespace areatool
