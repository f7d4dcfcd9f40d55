#include "areatool/json_format.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace areatool {
namespace {

using Json = nlohmann::ordered_json;

// A pointer into the text that counts the line breaks it passes, so that the reader knows the
// line of what the parser has just read.
class LineCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
  reference operator*() const { return *at_; }
  LineCountingIterator& operator++() {
    if (*at_ == '\n') ++*line_;
    ++at_;
    return *this;
  }
  LineCountingIterator operator++(int) {
    LineCountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const LineCountingIterator& a, const LineCountingIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  const char* at_;
  int* line_;
};

// Receives the parser's events: the top-level array, its area objects and their members.
class AreaSax {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  AreaSax(const RowSink& sink, std::vector<Problem>& problems, const int& line)
      : sink_(sink), problems_(problems), line_(line) {}

  bool null() { return Scalar(Cell::Type::kNull, "null"); }
  bool boolean(bool value) {
    if (Cell* cell = Scalar(Cell::Type::kBool, value ? "true" : "false")) cell->boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) {
    if (Cell* cell = Scalar(Cell::Type::kInteger, std::to_string(value))) cell->integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) {
    if (Cell* cell = Scalar(Cell::Type::kInteger, std::to_string(value))) {
      constexpr auto kMax =
          static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
      cell->integer = static_cast<std::int64_t>(value < kMax ? value : kMax);
    }
    return true;
  }
  bool number_float(number_float_t, const string_t& text) {
    Scalar(Cell::Type::kNumber, text);
    return true;
  }
  bool string(string_t& text) {
    Scalar(Cell::Type::kText, text);
    return true;
  }
  bool binary(binary_t&) { return true; }

  bool start_object(std::size_t) { return Open(false); }
  bool start_array(std::size_t) { return Open(true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& name) {
    if (skip_depth_ > 0 || depth_ != 2) return true;
    field_.reset();
    const std::optional<FieldNumber> field = FieldNamed(name);
    if (!field) {
      problems_.push_back({line_, name, "not a field of the area record"});
    } else if (row_.cells[*field].present) {
      problems_.push_back({line_, name, "given twice"});
    } else {
      field_ = field;
      row_.cells[*field].line = line_;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // The library's message starts with its own error code and position; the line is ours.
    std::string text = error.what();
    const std::size_t colon = text.rfind(": ");
    if (colon != std::string::npos) text.erase(0, colon + 2);
    problems_.push_back({line_, "", "not valid JSON: " + text});
    return false;
  }

 private:
  // A scalar value: a member's value inside an area, or something that is not an area.
  Cell* Scalar(Cell::Type type, const std::string& text) {
    if (skip_depth_ > 0) return nullptr;
    if (depth_ == 0) {
      problems_.push_back({line_, "", "not an array of areas"});
      return nullptr;
    }
    if (depth_ == 1) {
      ++areas_;
      problems_.push_back({line_, "", "area " + std::to_string(areas_) + " is not an object"});
      return nullptr;
    }
    if (!field_) return nullptr;
    Cell& cell = row_.cells[*field_];
    cell.present = true;
    cell.type = type;
    cell.text = text;
    field_.reset();
    return &cell;
  }

  bool Open(bool array) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    if (depth_ == 0 && !array) {
      problems_.push_back({line_, "", "not an array of areas"});
      return false;
    }
    if (depth_ == 1 && array) {
      ++areas_;
      problems_.push_back({line_, "", "area " + std::to_string(areas_) + " is not an object"});
      skip_depth_ = 1;
      return true;
    }
    if (depth_ == 1) {
      ++areas_;
      row_.Clear();
      row_.line = line_;
    }
    if (depth_ == 2) {
      // A member's value that is an array or an object: reported, and its inside passed over.
      if (Cell* cell = Scalar(Cell::Type::kNested, array ? "an array" : "an object")) {
        cell->type = Cell::Type::kNested;
      }
      skip_depth_ = 1;
      return true;
    }
    ++depth_;
    return true;
  }

  bool Close() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    --depth_;
    if (depth_ == 1) sink_(row_);
    return true;
  }

  const RowSink& sink_;
  std::vector<Problem>& problems_;
  const int& line_;
  int depth_ = 0;       // 1 inside the array, 2 inside an area
  int skip_depth_ = 0;  // inside a value that is passed over
  int areas_ = 0;
  std::optional<FieldNumber> field_;  // the member whose value comes next
  ImportRow row_;
};

void AppendMember(std::string_view name, std::string_view value, bool last, std::string& out) {
  out += "    \"";
  out += name;
  out += "\": ";
  out += value;
  out += last ? "\n" : ",\n";
}

}  // namespace

void AppendJsonStart(std::string& out) {
  out += "[";
}

void AppendJsonArea(const AreaValues& area, bool first, std::string& out) {
  out += first ? "\n  {\n" : ",\n  {\n";
  AppendMember(kFields[kAccessLevel].name, std::to_string(area.access_level), false, out);
  AppendMember(kFields[kDescription].name, Json(area.description).dump(), false, out);
  AppendMember(kFields[kFilePath].name, Json(area.file_path).dump(), false, out);
  AppendMember(kFields[kUploadPath].name, Json(area.upload_path).dump(), false, out);
  for (std::size_t k = 0; k < area.flags.size(); ++k) {
    AppendMember(kFields[kFirstFlag + k].name, area.flags[k] ? "true" : "false", false, out);
  }
  for (std::size_t k = 0; k < area.privileged.size(); ++k) {
    AppendMember(kFields[kFirstPrivilegedSecurity + k].name, std::to_string(area.privileged[k]),
                 false, out);
  }
  std::string tail(1, '"');
  tail += TailToHex(area);
  tail += '"';
  AppendMember(kFields[kRecordTail].name, tail, true, out);
  out += "  }";
}

void AppendJsonEnd(bool empty, std::string& out) {
  out += empty ? "]\n" : "\n]\n";
}

void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems) {
  int line = 1;
  AreaSax sax(sink, problems, line);
  const char* begin = text.data();
  Json::sax_parse(LineCountingIterator(begin, &line),
                  LineCountingIterator(begin + text.size(), &line), &sax);
}

}  // namespace areatool
