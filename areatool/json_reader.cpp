// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "areatool/json_bytes.h"
#include "areatool/message_text.h"
#include "areatool/text_position.h"
#include "codepage/codepage.h"

namespace areatool {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether a value can start with the byte: what follows it decides whether it is one.
bool StartsValue(char c) {
  switch (c) {
    case '{':
    case '[':
    case '"':
    case '-':
    case 't':
    case 'f':
    case 'n':
      return true;
    default:
      return IsDigit(c);
  }
}

// The character that the escape of one character `letter` stands for; none (0) for a letter
// that makes no such escape.
char PlainlyEscaped(char letter) {
  switch (letter) {
    case '"':
    case '\\':
    case '/':
      return letter;
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return 0;
  }
}

// `first` then `second`, built by appending: GCC 12 warns falsely (-Wrestrict) of a literal put
// before a string with +.
std::string Joined(std::string_view first, std::string_view second) {
  std::string text(first);
  text += second;
  return text;
}

std::string InQuotes(std::string_view text) {
  std::string quoted = Joined("'", Escaped(text));
  quoted += '\'';
  return quoted;
}

// Thrown inside the reading to end it at the first fault of the text.
struct Fault {
  std::size_t offset = 0;  // of the byte at fault, in the text after a byte-order mark
  std::string text;        // "expected ':' after the member name, found '1'"
};

// The characters of a string's value where escapes make them differ from its text. Kept from
// one string to the next, so that a large import allocates for them only while its longest
// value grows.
class MadeText {
 public:
  void Start() { length_ = 0; }

  void Append(const char* from, std::size_t count) {
    Room(count);
    std::memcpy(bytes_.data() + length_, from, count);
    length_ += count;
  }

  void Append(char c) {
    Room(1);
    bytes_[length_++] = c;
  }

  // The character in UTF-8.
  void AppendCharacter(char32_t ch) {
    Room(4);
    const auto c = static_cast<unsigned>(ch);
    const auto put = [this](unsigned byte) { bytes_[length_++] = static_cast<char>(byte); };
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }

  std::string_view View() const { return {bytes_.data(), length_}; }

 private:
  void Room(std::size_t count) {
    if (bytes_.size() - length_ < count)
      bytes_.resize(std::max(2 * bytes_.size(), length_ + count + 64));
  }

  std::string bytes_;  // its size is the room; the characters are the first length_
  std::size_t length_ = 0;
};

// Reads the text from its start to its end once: the grammar of JSON (RFC 8259) throughout,
// with the array of areas at the top, each area's members into a row, and every other value
// checked as it is passed over. Arrays and objects inside a member's value are kept open on a
// stack of the reader's own, so that deep nesting cannot exhaust the real one.
class JsonReader {
 public:
  // The text starts `skipped` bytes into the text whose offsets the problems and cells give.
  JsonReader(std::string_view text, std::size_t skipped, const RowSink& sink,
             std::vector<Problem>& problems)
      : text_(text),
        skipped_(skipped),
        sink_(sink),
        problems_(problems),
        at_(text.data()),
        end_(text.data() + text.size()) {}

  // Throws Fault at the first place where the text is no JSON.
  void Run() {
    SkipBlanks();
    if (At('[')) {
      Areas();
    } else {
      // An object, a number or a string alone: the whole text is no list of areas.
      if (!AtEnd() && StartsValue(*at_)) {
        problems_.push_back({.at = ProblemAt(at_), .text = "not an array of areas"});
      }
      CheckedValue();
    }
    SkipBlanks();
    if (!AtEnd()) Fail("expected the end of the text");
  }

 private:
  bool AtEnd() const { return at_ == end_; }
  bool At(char c) const { return at_ != end_ && *at_ == c; }

  std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - text_.data()); }
  std::size_t ProblemAt(const char* at) const { return skipped_ + Offset(at); }

  void SkipBlanks() {
    if (at_ != end_ && !json_bytes::IsBlank(*at_)) return;
    at_ = json_bytes::SkipBlanks(at_, end_);
  }

  // What stands at the position, as the message names it.
  std::string Found() const {
    if (AtEnd()) return "the end of the text";
    const std::size_t pos = Offset(at_);
    const auto byte = static_cast<unsigned char>(*at_);
    if (byte >= 0x80) {
      char32_t ch = 0;
      const std::size_t length = codepage::DecodeUtf8(text_, pos, ch);
      return InQuotes(text_.substr(pos, length == 0 ? 1 : length));
    }
    // A word shows whole: tru, nul, NaN.
    std::size_t end = pos;
    while (end < text_.size() &&
           ((text_[end] >= 'a' && text_[end] <= 'z') || (text_[end] >= 'A' && text_[end] <= 'Z'))) {
      ++end;
    }
    return InQuotes(text_.substr(pos, std::max(end, pos + 1) - pos));
  }

  [[noreturn]] void Fail(const std::string& expected) const {
    FailAt(at_, expected + ", found " += Found());
  }
  [[noreturn]] void FailAt(const char* at, std::string text) const {
    throw Fault{Offset(at), std::move(text)};
  }

  // The array of areas, from its opening bracket.
  void Areas() {
    ++at_;
    SkipBlanks();
    if (At(']')) {
      ++at_;
      return;
    }
    while (true) {
      Element();
      SkipBlanks();
      if (At(',')) {
        ++at_;
        SkipBlanks();
      } else if (At(']')) {
        ++at_;
        return;
      } else {
        Fail("expected ',' or ']' after the value");
      }
    }
  }

  void Element() {
    ++areas_;
    if (At('{')) {
      Area();
      return;
    }
    // Reported, and passed over: the next area is read as usual.
    if (!AtEnd() && StartsValue(*at_)) {
      problems_.push_back(
          {.at = ProblemAt(at_), .text = "area " + std::to_string(areas_) + " is not an object"});
    }
    CheckedValue();
  }

  // One area, from its opening brace, handed to the sink once it is closed.
  void Area() {
    row_.Clear();
    row_.at = ProblemAt(at_);
    next_field_ = 0;
    ++at_;
    SkipBlanks();
    if (At('}')) {
      ++at_;
      sink_(row_);
      return;
    }
    while (true) {
      Member();
      SkipBlanks();
      if (At(',')) {
        ++at_;
        SkipBlanks();
      } else if (At('}')) {
        ++at_;
        break;
      } else {
        Fail("expected ',' or '}' after the member");
      }
    }
    sink_(row_);
  }

  // One member of an area, from its name: into its cell when it names a field not given yet.
  void Member() {
    if (!At('"')) Fail("expected a member name in double quotes");
    const char* const name_at = at_ + 1;
    const std::size_t at = ProblemAt(name_at);
    std::size_t number = kFieldCount;  // none
    std::string_view name;
    if (next_field_ < kFieldCount && NameStandsAt(name_at, kFields[next_field_].name)) {
      // The members come in record order as the export writes them: the one after the last is
      // tried first, on the name's bytes where they stand.
      number = next_field_;
      name = kFields[number].name;
      at_ = name_at + name.size() + 1;
    } else {
      name = StringValue(name_made_);
      if (const auto field = FieldNamed(name)) number = *field;
    }
    SkipBlanks();
    if (!At(':')) Fail("expected ':' after the member name");
    ++at_;
    SkipBlanks();
    if (number == kFieldCount) {
      problems_.push_back({.at = at,
                           .column = std::string(name),
                           .text = name.empty()
                                       ? "a member without a name is not a field of the area record"
                                       : "not a field of the area record"});
      CheckedValue();
      return;
    }
    next_field_ = number + 1;
    Cell& cell = row_.cells[number];
    if (cell.present) {
      problems_.push_back({.at = at, .column = std::string(name), .text = "given twice"});
      CheckedValue();
      return;
    }
    cell.present = true;
    cell.at = at;
    FieldValue(cell, made_[number]);
  }

  // Whether the member name that starts at `raw` (just after its opening quote) is `name` as it
  // stands, without an escape: its bytes and then the closing quote.
  bool NameStandsAt(const char* raw, std::string_view name) const {
    if (static_cast<std::size_t>(end_ - raw) <= name.size() || raw[name.size()] != '"') {
      return false;
    }
    if (name.size() < sizeof(std::uint64_t)) return std::memcmp(raw, name.data(), name.size()) == 0;
    // Eight bytes at a time, the last eight ending where the name ends: a call of memcmp for
    // each member took longer than the comparing.
    using json_bytes::words::WordAt;
    const std::size_t last = name.size() - sizeof(std::uint64_t);
    for (std::size_t k = 0; k < last; k += sizeof(std::uint64_t)) {
      if (WordAt(raw + k) != WordAt(name.data() + k)) return false;
    }
    return WordAt(raw + last) == WordAt(name.data() + last);
  }

  // A field's value into its cell, any text made of it into `made`. Its kind is told by its
  // first byte, and each kind is checked as it is taken.
  void FieldValue(Cell& cell, MadeText& made) {
    if (AtEnd()) Fail("expected a value");
    switch (*at_) {
      case '"':
        cell.type = Cell::Type::kText;
        cell.text = StringValue(made);
        return;
      case 't':
        cell.type = Cell::Type::kBool;
        cell.boolean = true;
        Word("true");
        return;
      case 'f':
        cell.type = Cell::Type::kBool;
        cell.boolean = false;
        Word("false");
        return;
      case 'n':
        cell.type = Cell::Type::kNull;
        Word("null");
        return;
      case '[':
      case '{':
        cell.type = Cell::Type::kNested;
        cell.text = *at_ == '[' ? std::string_view("an array") : "an object";
        CheckedValue();
        return;
      default: {
        // The number exactly as written: whether it is whole, the checks of the field decide.
        const char* const start = at_;
        Number();
        cell.type = Cell::Type::kNumber;
        cell.text = std::string_view(start, static_cast<std::size_t>(at_ - start));
      }
    }
  }

  // A value of no interest, checked as JSON as it is passed over.
  void CheckedValue() {
    OpenedValue();
    while (!open_.empty()) {
      SkipBlanks();
      const bool object = open_.back() == '{';
      if (object && after_name_) {
        if (!At(':')) Fail("expected ':' after the member name");
        ++at_;
        after_name_ = false;
        OpenedValue();
      } else if (At(',')) {
        ++at_;
        if (object) {
          MemberName();
        } else {
          OpenedValue();
        }
      } else if (At(object ? '}' : ']')) {
        ++at_;
        open_.pop_back();
      } else {
        Fail(object ? "expected ',' or '}' after the member"
                    : "expected ',' or ']' after the value");
      }
    }
  }

  // A value of no interest; an array or object is opened on the stack and its inside left to
  // CheckedValue's loop.
  void OpenedValue() {
    while (true) {
      SkipBlanks();
      if (AtEnd()) Fail("expected a value");
      const char c = *at_;
      if (c != '[' && c != '{') break;
      ++at_;
      SkipBlanks();
      if (At(c == '[' ? ']' : '}')) {
        ++at_;
        return;
      }
      open_.push_back(c);
      if (c == '{') {
        MemberName();
        return;
      }
      // An array's first value, which may open another one: a loop, not a call.
    }
    switch (*at_) {
      case '"':
        StringValue(scratch_);
        return;
      case 't':
        Word("true");
        return;
      case 'f':
        Word("false");
        return;
      case 'n':
        Word("null");
        return;
      default:
        Number();
    }
  }

  void MemberName() {
    SkipBlanks();
    if (!At('"')) Fail("expected a member name in double quotes");
    StringValue(scratch_);
    after_name_ = true;
  }

  void Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0) {
      Fail("expected a value");
    }
    at_ += word.size();
  }

  void Digits() {
    if (AtEnd() || !IsDigit(*at_)) Fail("expected a digit");
    while (at_ != end_ && IsDigit(*at_))
      ++at_;
  }

  void Number() {
    if (!At('-') && (AtEnd() || !IsDigit(*at_))) Fail("expected a value");
    if (At('-')) ++at_;
    if (At('0')) {
      ++at_;
      if (at_ != end_ && IsDigit(*at_)) {
        FailAt(at_ - 1, "a number does not start with 0 followed by more digits");
      }
    } else {
      Digits();
    }
    if (At('.')) {
      ++at_;
      Digits();
    }
    if (At('e') || At('E')) {
      ++at_;
      if (At('+') || At('-')) ++at_;
      Digits();
    }
  }

  // The value of the string whose opening quote is at the position, which moves past its
  // closing quote: the text between the quotes when it holds no escape, as nearly every string
  // does; else the characters made of it in `made`.
  std::string_view StringValue(MadeText& made) {
    const char* const inside = at_ + 1;
    const char* const special = json_bytes::FindStringSpecial(inside, end_);
    if (special != end_ && *special == '"') {
      at_ = special + 1;
      return {inside, static_cast<std::size_t>(special - inside)};
    }
    return SpecialString(special, made);
  }

  // The rest of a string from its first byte that needs a look of its own, `special`.
  std::string_view SpecialString(const char* special, MadeText& made) {
    const char* const start = at_;
    const char* run = start + 1;  // the characters from here on are not in `made` yet
    bool making = false;
    while (true) {
      if (special == end_) FailAt(start, "this string is never closed");
      const auto byte = static_cast<unsigned char>(*special);
      if (byte == '"') {
        at_ = special + 1;
        if (!making) return {run, static_cast<std::size_t>(special - run)};
        made.Append(run, static_cast<std::size_t>(special - run));
        return made.View();
      }
      if (byte == '\\') {
        if (!making) made.Start();
        making = true;
        made.Append(run, static_cast<std::size_t>(special - run));
        at_ = special;
        Escape(made);
        run = at_;
        special = at_;
      } else if (byte < 0x20) {
        FailAt(special, Joined("the control character ", Escaped(std::string_view(special, 1))) +
                            " stands in a string unescaped");
      } else {
        char32_t ch = 0;
        const std::size_t length = codepage::DecodeUtf8(text_, Offset(special), ch);
        if (length == 0) {
          FailAt(special,
                 Joined("the byte ", Escaped(std::string_view(special, 1))) + " is not UTF-8");
        }
        special += length;
      }
      special = json_bytes::FindStringSpecial(special, end_);
    }
  }

  // The escape at the position into `made`; the position moves past it.
  void Escape(MadeText& made) {
    const char* const start = at_;
    if (end_ - at_ < 2) FailAt(start, "this string is never closed");
    const char letter = at_[1];
    if (letter != 'u') {
      const char plain = PlainlyEscaped(letter);
      if (plain == 0) {
        FailAt(start, Joined("\\", Escaped(std::string_view(at_ + 1, 1))) +
                          " is not an escape of JSON (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
      }
      made.Append(plain);
      at_ += 2;
      return;
    }
    const unsigned first = HexEscape();
    if (first >= 0xDC00 && first <= 0xDFFF) {
      FailAt(start, "a low surrogate without the high one before it");
    }
    if (first < 0xD800 || first > 0xDBFF) {
      made.AppendCharacter(first);
      return;
    }
    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
      FailAt(start, "a high surrogate without the low one after it");
    }
    const unsigned second = HexEscape();
    if (second < 0xDC00 || second > 0xDFFF) {
      FailAt(start, "a high surrogate without the low one after it");
    }
    made.AppendCharacter(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
  }

  // \uXXXX at the position: four hex digits; their value. The position moves past them.
  unsigned HexEscape() {
    const char* const start = at_;
    at_ += 2;
    unsigned value = 0;
    for (int k = 0; k < 4; ++k, ++at_) {
      if (AtEnd() || !IsHexDigit(*at_)) FailAt(start, "\\u is not followed by four hex digits");
      const char c = *at_;
      value = value * 16 + static_cast<unsigned>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
  }

  std::string_view text_;
  std::size_t skipped_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  const char* at_;  // the position of the reading
  const char* end_;
  int areas_ = 0;
  std::size_t next_field_ = 0;  // the field after the member read last
  ImportRow row_;
  std::array<MadeText, kFieldCount> made_;  // the texts of the row made of escaped strings
  MadeText name_made_;                      // a member name's, when it holds an escape
  MadeText scratch_;                        // a value's that is passed over
  std::vector<char> open_;   // the arrays and objects open inside a value, innermost last
  bool after_name_ = false;  // a member's name was read there; its colon and value come next
};

}  // namespace

void ReadJson(std::string_view whole, const RowSink& sink, std::vector<Problem>& problems) {
  std::string_view text = whole;
  // A byte-order mark some programs put first is not part of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t skipped = whole.size() - text.size();
  try {
    JsonReader(text, skipped, sink, problems).Run();
  } catch (const Fault& fault) {
    // Placed in the text after a byte-order mark, as it was read.
    const TextPlace place = PlaceIn(text, fault.offset);
    problems.push_back({.at = skipped + fault.offset,
                        .text = fault.text,
                        .shows_place = true,
                        .line = place.line,
                        .place = place.column});
  }
}

}  // namespace areatool
