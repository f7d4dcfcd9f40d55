// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "areatool/message_text.h"
#include "areatool/text_position.h"
#include "codepage/ascii.h"
#include "codepage/codepage.h"

namespace areatool {
namespace {

using Json = nlohmann::json;

// The text's bytes as the parser reads them, one at a time, with the offset of the next byte
// kept where the reader of the events sees it: the parser tells no event's place, and every
// event comes right after the parser read its last byte.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** read) : at_(at), read_(read) {}

  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    *read_ = at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  const char** read_ = nullptr;
};

// The texts one after the other, built by appending: GCC 12 warns falsely (-Wrestrict) of a
// literal put before a string with +.
std::string Joined(std::string_view first, std::string_view second, std::string_view third = {}) {
  std::string text(first);
  text += second;
  text += third;
  return text;
}

std::string InQuotes(std::string_view text) {
  std::string quoted = "'";
  quoted += Escaped(text);
  quoted += '\'';
  return quoted;
}

// What stands at `offset`, as a message names it: a word shows whole (tru, nul, NaN).
std::string Found(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return "the end of the text";
  const auto byte = static_cast<unsigned char>(text[offset]);
  if (byte >= 0x80) {
    char32_t ch = 0;
    const std::size_t length = codepage::DecodeUtf8(text, offset, ch);
    return InQuotes(text.substr(offset, length == 0 ? 1 : length));
  }
  std::size_t end = offset;
  while (end < text.size() && codepage::IsAsciiLetter(text[end]))
    ++end;
  return InQuotes(text.substr(offset, std::max(end, offset + 1) - offset));
}

// A fault of the text: where it is, in bytes, and what it is.
struct Fault {
  std::size_t offset = 0;
  std::string text;
};

// The fault the parser reported, in this program's words, at the byte where it starts. `end` is
// the offset after the last byte the parser read (past the text's end when it read the end),
// `token` the bytes of the token it was reading, its control characters written <U+XXXX>, and
// `what` the parser's own message, whose words name the fault's kind.
class FaultReading {
 public:
  FaultReading(std::string_view text, std::size_t end, std::string_view token,
               std::string_view what)
      : text_(text), end_(end), token_(token), what_(what) {}

  Fault Read() const {
    const std::size_t dash = what_.find(" - ");
    const std::string_view detail = dash == std::string_view::npos ? what_ : what_.substr(dash + 3);
    if (detail.starts_with("unexpected ")) return Unexpected();
    return Lexical(detail);
  }

 private:
  bool AtEnd() const { return end_ > text_.size(); }
  // The byte the parser read last, at which its lexer stopped.
  std::size_t Last() const { return AtEnd() ? text_.size() : end_ - 1; }

  // Where the token read last starts: its bytes counted back from its end.
  std::size_t TokenStart() const {
    std::size_t at = std::min(end_, text_.size());
    std::size_t left = token_.size();
    while (left > 0 && at > 0) {
      const auto byte = static_cast<unsigned char>(text_[at - 1]);
      const std::size_t shown = byte < 0x20 ? sizeof "<U+0000>" - 1 : 1;
      if (left < shown) break;
      left -= shown;
      --at;
    }
    return at;
  }

  Fault Expected(std::size_t offset, std::string_view expected) const {
    std::string text(expected);
    text += ", found ";
    text += Found(text_, offset);
    return {offset, std::move(text)};
  }

  // A token where the grammar wants another: what was wanted, from the stretch of the text the
  // parser was reading.
  Fault Unexpected() const {
    std::size_t offset = text_.size();
    if (!AtEnd()) {
      // A structural byte is a token of its own; a value's token was read whole.
      const char last = text_[end_ - 1];
      const bool structural =
          last == '[' || last == ']' || last == '{' || last == '}' || last == ':' || last == ',';
      offset = structural ? end_ - 1 : TokenStart();
    }
    return Expected(offset, ExpectedHere());
  }

  std::string_view ExpectedHere() const {
    if (Context("object key")) return "expected a member name in double quotes";
    if (Context("object separator")) return "expected ':' after the member name";
    if (Context("array")) return "expected ',' or ']' after the value";
    if (Context("object")) return "expected ',' or '}' after the member";
    if (what_.ends_with("; expected end of input")) return "expected the end of the text";
    return "expected a value";
  }

  bool Context(std::string_view context) const {
    std::string marker = "while parsing ";
    marker += context;
    marker += " - ";
    return what_.find(marker) != std::string_view::npos;
  }

  // A fault inside a token, as the lexer found it.
  Fault Lexical(std::string_view detail) const {
    const std::size_t last = Last();
    if (detail.find("missing closing quote") != std::string_view::npos) {
      return {TokenStart(), "this string is never closed"};
    }
    if (detail.find("control character") != std::string_view::npos) {
      return {last, Joined("the control character ", Escaped(text_.substr(last, 1)),
                           " stands in a string unescaped")};
    }
    if (detail.find("forbidden character after backslash") != std::string_view::npos) {
      return {last - 1,
              Joined("\\", Escaped(text_.substr(last, 1)),
                     " is not an escape of JSON (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)")};
    }
    if (detail.find("must be followed by 4 hex digits") != std::string_view::npos) {
      return {EscapeBefore(last, 1, 5), "\\u is not followed by four hex digits"};
    }
    if (detail.find("must be followed by U+DC00") != std::string_view::npos) {
      // After the high one's four digits the low one's \u was missing or its digits read.
      return {EscapeBefore(last, 6, 11, true), "a high surrogate without the low one after it"};
    }
    if (detail.find("must follow U+D800") != std::string_view::npos) {
      return {EscapeBefore(last, 5, 5), "a low surrogate without the high one before it"};
    }
    if (detail.find("ill-formed UTF-8") != std::string_view::npos) {
      const std::size_t lead = SequenceStart(last);
      return {lead, Joined("the byte ", Escaped(text_.substr(lead, 1)), " is not UTF-8")};
    }
    if (detail.starts_with("invalid number")) return Expected(last, "expected a digit");
    if (detail.starts_with("invalid literal")) return Expected(LiteralStart(last), ExpectedHere());
    if (detail.find("number overflow") != std::string_view::npos) {
      // JSON sets no bound, but the parser holds a number in a double.
      return {TokenStart(), Joined(Escaped(token_), " is a number too large to read")};
    }
    // Any other fault in the parser's own words, without what it read last.
    return {last, std::string(detail.substr(0, detail.find("; last read:")))};
  }

  // The backslash of the \u escape that starts `nearest` to `farthest` bytes before `last`;
  // with `high`, only a high surrogate's.
  std::size_t EscapeBefore(std::size_t last, std::size_t nearest, std::size_t farthest,
                           bool high = false) const {
    for (std::size_t back = nearest; back <= farthest && back <= last; ++back) {
      const std::size_t at = last - back;
      if (text_.substr(at, 2) != "\\u") continue;
      if (!high) return at;
      const std::string_view digits = text_.substr(at + 2, 2);
      if (digits.size() == 2 && (digits[0] == 'd' || digits[0] == 'D') &&
          std::string_view("89abAB").find(digits[1]) != std::string_view::npos) {
        return at;
      }
    }
    return last;
  }

  // The first byte of the UTF-8 sequence that `last` breaks: its lead byte when the bytes from
  // it to `last` continue it, else `last` itself.
  std::size_t SequenceStart(std::size_t last) const {
    for (std::size_t back = 1; back <= 3 && back <= last; ++back) {
      const auto byte = static_cast<std::uint8_t>(text_[last - back]);
      if (!codepage::IsUtf8Continuation(byte)) return byte >= 0xC0 ? last - back : last;
    }
    return last;
  }

  // The start of the word true, false or null that `last` breaks, else `last`: the letters
  // before it begin one of them.
  std::size_t LiteralStart(std::size_t last) const {
    std::size_t start = last;
    while (start > 0 && codepage::IsAsciiLetter(text_[start - 1]))
      --start;
    const std::string_view letters = text_.substr(start, last - start);
    for (const std::string_view word : {"true", "false", "null"}) {
      if (!letters.empty() && letters.size() < word.size() && word.starts_with(letters)) {
        return start;
      }
    }
    return last;
  }

  std::string_view text_;
  std::size_t end_;
  std::string_view token_;
  std::string_view what_;
};

// The parser's events, each in its place in the text: the array of areas at the top, each of
// its objects an area whose members go to the row's cells, anything deeper passed over.
class AreaEvents : public nlohmann::json_sax<Json> {
 public:
  AreaEvents(std::string_view text, const RowSink& sink, std::vector<Problem>& problems)
      : text_(text), sink_(sink), problems_(problems), read_(text.data()) {}

  const char** ReadPointer() { return &read_; }
  const std::optional<Fault>& TheFault() const { return fault_; }

  bool null() override {
    Value(Cell::Type::kNull, {});
    return true;
  }
  bool boolean(bool value) override {
    if (Cell* cell = Value(Cell::Type::kBool, {})) cell->boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& written) override { return Number(written); }
  bool string(string_t& value) override {
    if (Cell* cell = Value(Cell::Type::kText, {})) Keep(*cell, value);
    return true;
  }
  bool binary(binary_t&) override { return false; }  // JSON text holds none

  bool start_object(std::size_t) override {
    Value(Cell::Type::kNested, "an object");
    open_.push_back(true);
    return true;
  }
  bool start_array(std::size_t) override {
    Value(Cell::Type::kNested, "an array");
    open_.push_back(false);
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    if (InAreas() && open_.size() == 1) sink_(row_);
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }

  bool key(string_t& name) override {
    if (!InArea()) return true;
    field_ = kFieldCount;
    const std::size_t at = NameAt(name);
    if (const auto field = FieldNamed(name)) field_ = *field;
    if (field_ == kFieldCount) {
      problems_.push_back({.at = at,
                           .column = name,
                           .text = name.empty()
                                       ? "a member without a name is not a field of the area record"
                                       : "not a field of the area record",
                           .area = areas_});
      return true;
    }
    Cell& cell = row_.cells[field_];
    if (cell.present) {
      problems_.push_back({.at = at, .column = name, .text = "given twice", .area = areas_});
      field_ = kFieldCount;
      return true;
    }
    cell.at = at;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& error) override {
    fault_ = FaultReading(text_, position, last_token, error.what()).Read();
    return false;
  }

 private:
  bool InAreas() const { return !open_.empty() && !open_[0]; }
  bool InArea() const { return open_.size() == 2 && InAreas() && open_[1]; }

  // The offset of the byte the parser read last: the last byte of the token of the event, or
  // the one after a number, which is on its line.
  std::size_t LastRead() const {
    const auto read = static_cast<std::size_t>(read_ - text_.data());
    return read > 0 ? read - 1 : 0;
  }

  // Where the member name just read starts, at its opening quote: found back from its closing
  // quote when it stands without an escape, else that closing quote, on the same line.
  std::size_t NameAt(std::string_view name) const {
    const std::size_t closing = LastRead();
    if (closing >= name.size() + 1 && text_.substr(closing - name.size(), name.size()) == name &&
        text_[closing - name.size() - 1] == '"') {
      return closing - name.size() - 1;
    }
    return closing;
  }

  // A value, or the start of an array or object, where it stands: the cell it fills when it is
  // the value of a field of the area being read.
  Cell* Value(Cell::Type type, std::string_view text) {
    if (open_.empty()) {
      if (type != Cell::Type::kNested || text != "an array") {
        problems_.push_back({.at = LastRead(), .text = "not an array of areas"});
      }
      return nullptr;
    }
    if (open_.size() == 1 && InAreas()) {
      ++areas_;
      if (type == Cell::Type::kNested && text == "an object") {
        row_.Clear();
        row_.at = LastRead();
        row_.number = areas_;
      } else {
        problems_.push_back(
            {.at = LastRead(), .text = "area " + std::to_string(areas_) + " is not an object"});
      }
      return nullptr;
    }
    if (!InArea() || field_ == kFieldCount) return nullptr;
    Cell& cell = row_.cells[std::exchange(field_, kFieldCount)];
    cell.present = true;
    cell.type = type;
    cell.text = text;
    return &cell;
  }

  bool Number(const std::string& written) {
    if (Cell* cell = Value(Cell::Type::kNumber, {})) Keep(*cell, written);
    return true;
  }

  // The value's text kept in the field's own string until the row is handed on.
  void Keep(Cell& cell, const std::string& value) {
    std::string& kept = made_[static_cast<std::size_t>(&cell - row_.cells.data())];
    kept = value;
    cell.text = kept;
  }

  std::string_view text_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  const char* read_;        // after the byte the parser read last
  std::vector<bool> open_;  // the arrays (false) and objects (true) open, innermost last
  std::size_t areas_ = 0;
  std::size_t field_ = kFieldCount;  // the field whose value comes next; none
  ImportRow row_;
  std::array<std::string, kFieldCount> made_;  // the texts of the row's values
  std::optional<Fault> fault_;
};

}  // namespace

void ReadJson(std::string_view text, const RowSink& sink, std::vector<Problem>& problems) {
  // The parser passes over a byte-order mark that some programs put first, and only there.
  AreaEvents events(text, sink, problems);
  const char** read = events.ReadPointer();
  Json::sax_parse(CountingIterator(text.data(), read),
                  CountingIterator(text.data() + text.size(), read), &events);
  if (const std::optional<Fault>& fault = events.TheFault()) {
    // PlaceIn counts no column for a byte-order mark before the first line.
    const TextPlace place = PlaceIn(text, fault->offset);
    problems.push_back({.at = fault->offset,
                        .text = fault->text,
                        .shows_place = true,
                        .line = place.line,
                        .place = place.column});
  }
}

}  // namespace areatool
