// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

  // Something other than an area stood where an area belongs.
  bool Irregular() const { return irregular_; }

 private:
  // A scalar value: a member's value inside an area, or something that is not an area.
  Cell* Scalar(Cell::Type type, const std::string& text) {
    if (skip_depth_ > 0) return nullptr;
    if (depth_ == 0) {
      NotAnArray();
      return nullptr;
    }
    if (depth_ == 1) {
      NotAnObject();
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
      NotAnArray();
      return false;
    }
    if (depth_ == 1 && array) {
      NotAnObject();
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

  void NotAnArray() {
    problems_.push_back({line_, "", "not an array of areas"});
    irregular_ = true;
  }

  void NotAnObject() {
    ++areas_;
    problems_.push_back({line_, "", "area " + std::to_string(areas_) + " is not an object"});
    irregular_ = true;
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
  bool irregular_ = false;
  std::optional<FieldNumber> field_;  // the member whose value comes next
  ImportRow row_;
};

// Reads JSON text that starts on `first_line`; false when it is not valid JSON or holds
// something other than an array of area objects.
bool ReadJsonText(std::string_view text, int first_line, const RowSink& sink,
                  std::vector<Problem>& problems) {
  int line = first_line;
  AreaSax sax(sink, problems, line);
  const char* begin = text.data();
  const bool parsed = Json::sax_parse(LineCountingIterator(begin, &line),
                                      LineCountingIterator(begin + text.size(), &line), &sax);
  return parsed && !sax.Irregular();
}

}  // namespace

void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems) {
  ReadJsonText(text, 1, sink, problems);
}

bool ReadJsonPart(const JsonPart& part, const RowSink& sink, std::vector<Problem>& problems) {
  // A piece from within the array is made an array of its own; the brackets added hold no
  // line break, so every line stays the line of the whole text.
  std::string text;
  text.reserve(part.text.size() + 2);
  if (!part.at_start) text += '[';
  text += part.text;
  if (!part.at_end) text += ']';
  return ReadJsonText(text, part.first_line, sink, problems);
}

}  // namespace areatool
