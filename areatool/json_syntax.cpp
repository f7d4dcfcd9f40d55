// SPDX-License-Identifier: MIT
#include "areatool/json_syntax.h"

#include <vector>

#include "areatool/message_text.h"
#include "codepage/codepage.h"

namespace areatool {
namespace {

// Walks a text through the JSON grammar and gives the first place where it breaks, with what was
// expected there. FindJsonSyntaxError runs a SyntaxScan, whose methods share one position that
// they move forward as they accept bytes; the first error is thrown as a Fault, caught there and
// returned as a value. IsJsonNumber keeps to the same number grammar with a position of its own,
// and answers only yes or no.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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

// Thrown inside the scan to end it at the first fault.
struct Fault {
  JsonSyntaxError error;
};

// A recursive-descent check of the grammar that keeps the open arrays and objects on a stack of
// its own, so that deep nesting cannot exhaust the real one.
class SyntaxScan {
 public:
  explicit SyntaxScan(std::string_view text) : text_(text) {}

  // Each turn of the loop handles what may follow in the innermost open array or object. For
  // {"a":[1]} the first Value opens the object and reads the name; the first turn takes the colon,
  // opens the array and reads 1, the second closes the array, the third the object.
  void Run() {
    Value();
    SkipBlanks();
    while (!open_.empty()) {
      const bool object = open_.back() == '{';
      if (object && after_name_) {
        Expect(':', "':' after the member name");
        // Cleared before the value is read, because a value that is itself an object reads its
        // first name and sets the flag again.
        after_name_ = false;
        Value();
      } else if (At(',')) {
        // A comma commits to another member or value, so [1,] fails at the bracket with "expected
        // a value".
        ++pos_;
        if (object) {
          MemberName();
        } else {
          Value();
        }
      } else if (At(object ? '}' : ']')) {
        ++pos_;
        open_.pop_back();
      } else {
        Fail(object ? "expected ',' or '}' after the member"
                    : "expected ',' or ']' after the value");
      }
      SkipBlanks();
    }
    // One value is the whole text: in "1 2" the scan ends after the 1 and the 2 is the fault.
    if (pos_ < text_.size()) Fail("expected the end of the text");
  }

 private:
  bool At(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
      ++pos_;
  }

  // What stands at the position, as the message names it.
  std::string Found() const {
    if (pos_ >= text_.size()) return "the end of the text";
    const auto byte = static_cast<unsigned char>(text_[pos_]);
    if (byte >= 0x80) {
      char32_t ch = 0;
      const std::size_t length = codepage::DecodeUtf8(text_, pos_, ch);
      // A byte that does not decode is taken alone, and Escaped then writes it as \xNN.
      return InQuotes(text_.substr(pos_, length == 0 ? 1 : length));
    }
    // A word shows whole: tru, nul, NaN.
    std::size_t end = pos_;
    while (end < text_.size() &&
           ((text_[end] >= 'a' && text_[end] <= 'z') || (text_[end] >= 'A' && text_[end] <= 'Z'))) {
      ++end;
    }
    // Where no letter stands, end is still pos_; the maximum makes it one character, as '1' in the
    // message.
    return InQuotes(text_.substr(pos_, std::max(end, pos_ + 1) - pos_));
  }

  // Names what stands at the current position, so a caller must not have moved past the fault.
  [[noreturn]] void Fail(const std::string& expected) const {
    FailAt(pos_, expected + ", found " += Found());
  }
  // For faults with a place of their own, such as the start of a string, and a text that needs no
  // "found".
  [[noreturn]] void FailAt(std::size_t offset, std::string text) const {
    throw Fault{{offset, std::move(text)}};
  }

  void Expect(char c, const char* what) {
    SkipBlanks();
    if (!At(c)) Fail(std::string("expected ") + what);
    ++pos_;
  }

  // A value; an array or object is opened and left to Run's loop.
  void Value() {
    SkipBlanks();
    if (pos_ >= text_.size()) Fail("expected a value");
    const char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      SkipBlanks();
      open_.push_back('{');
      // An empty object ends here, since past this test a name is required: {} is accepted and {,}
      // is not.
      if (At('}')) {
        ++pos_;
        open_.pop_back();
        return;
      }
      MemberName();
    } else if (c == '[') {
      ++pos_;
      SkipBlanks();
      open_.push_back('[');
      if (At(']')) {
        ++pos_;
        open_.pop_back();
        return;
      }
      Value();
    } else if (c == '"') {
      String();
    } else if (c == '-' || IsDigit(c)) {
      // Word moves the position only on a match, so when all three fail the message still names
      // the start of the value.
      Number();
    } else if (!Word("true") && !Word("false") && !Word("null")) {
      Fail("expected a value");
    }
  }

  void MemberName() {
    SkipBlanks();
    if (!At('"')) Fail("expected a member name in double quotes");
    String();
    after_name_ = true;
  }

  // Does not look at the byte after the word: of "truex" it takes "true", and the x is left for
  // Run to refuse.
  bool Word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  void Digits() {
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("expected a digit");
    while (pos_ < text_.size() && IsDigit(text_[pos_]))
      ++pos_;
  }

  void Number() {
    if (At('-')) ++pos_;
    if (At('0')) {
      ++pos_;
      if (pos_ < text_.size() && IsDigit(text_[pos_])) {
        // The fault is placed on the zero, not on the digit after it: offset 0 for 01 and offset 1
        // for -01.
        FailAt(pos_ - 1, "a number does not start with 0 followed by more digits");
      }
    } else {
      Digits();
    }
    if (At('.')) {
      ++pos_;
      Digits();
    }
    if (At('e') || At('E')) {
      ++pos_;
      if (At('+') || At('-')) ++pos_;
      Digits();
    }
  }

  // Expects the position on the opening quote and leaves it after the closing one. A string
  // without an end is reported at its opening quote, since the end of the text would not show
  // which string it was.
  void String() {
    const std::size_t start = pos_;
    ++pos_;
    while (true) {
      if (pos_ >= text_.size()) FailAt(start, "this string is never closed");
      const auto byte = static_cast<unsigned char>(text_[pos_]);
      if (byte == '"') {
        ++pos_;
        return;
      }
      if (byte == '\\') {
        Escape();
      } else if (byte < 0x20) {
        FailAt(pos_, Joined("the control character ", Escaped(text_.substr(pos_, 1))) +
                         " stands in a string unescaped");
      } else if (byte < 0x80) {
        ++pos_;
      } else {
        char32_t ch = 0;
        const std::size_t length = codepage::DecodeUtf8(text_, pos_, ch);
        if (length == 0) {
          FailAt(pos_, Joined("the byte ", Escaped(text_.substr(pos_, 1))) + " is not UTF-8");
        }
        pos_ += length;
      }
    }
  }

  // \uXXXX: four hex digits; its value.
  unsigned HexEscape() {
    const std::size_t start = pos_;
    pos_ += 2;
    unsigned value = 0;
    for (int k = 0; k < 4; ++k, ++pos_) {
      if (pos_ >= text_.size() || !IsHexDigit(text_[pos_])) {
        FailAt(start, "\\u is not followed by four hex digits");
      }
      const char c = text_[pos_];
      // Setting bit 0x20 turns a capital letter into its small one, so B and b both give 11. The
      // digits 00E9 build up 0, 0, 14 and then 14 * 16 + 9 = 233.
      value = value * 16 + static_cast<unsigned>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
  }

  void Escape() {
    const std::size_t start = pos_;
    if (pos_ + 1 >= text_.size()) FailAt(start, "this string is never closed");
    const char c = text_[pos_ + 1];
    if (c != 'u') {
      // The view leaves out the literal's terminating zero, so a zero byte after the backslash is
      // refused as well.
      if (std::string_view("\"\\/bfnrt").find(c) == std::string_view::npos) {
        FailAt(start, Joined("\\", Escaped(text_.substr(pos_ + 1, 1))) +
                          " is not an escape of JSON (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
      }
      pos_ += 2;
      return;
    }
    const unsigned first = HexEscape();
    if (first >= 0xDC00 && first <= 0xDFFF) {
      FailAt(start, "a low surrogate without the high one before it");
    }
    if (first >= 0xD800 && first <= 0xDBFF) {
      if (text_.substr(pos_, 2) != "\\u") {
        FailAt(start, "a high surrogate without the low one after it");
      }
      const unsigned second = HexEscape();
      if (second < 0xDC00 || second > 0xDFFF) {
        FailAt(start, "a high surrogate without the low one after it");
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::vector<char> open_;   // the arrays and objects open, innermost last
  bool after_name_ = false;  // a member's name was read; its colon and value come next
};

}  // namespace

bool IsJsonNumber(std::string_view text) {
  std::size_t pos = 0;
  const auto at = [&](char c) { return pos < text.size() && text[pos] == c; };
  const auto digits = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
      ++pos;
    return pos > start;
  };
  if (at('-')) ++pos;
  // After a leading zero no more digits are taken: 01 stops at position 1 and fails the length
  // test at the end.
  if (at('0')) {
    ++pos;
  } else if (!digits()) {
    return false;
  }
  if (at('.')) {
    ++pos;
    if (!digits()) return false;
  }
  if (at('e') || at('E')) {
    ++pos;
    if (at('+') || at('-')) ++pos;
    if (!digits()) return false;
  }
  return pos == text.size();
}

std::optional<JsonSyntaxError> FindJsonSyntaxError(std::string_view text) {
  try {
    SyntaxScan(text).Run();
  } catch (const Fault& fault) {
    return fault.error;
  }
  return std::nullopt;
}

}  // namespace areatool
