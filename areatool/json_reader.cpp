// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "areatool/json_bytes.h"
#include "areatool/message_text.h"
#include "areatool/text_position.h"
#include "codepage/codepage.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
  // A path's backslash before all others, told without the table of the switch.
  if (letter == '\\') return letter;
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

  // The character in UTF-8; only a \u escape makes one.
  void AppendCharacter(char32_t ch) {
    std::string utf8;
    codepage::AppendUtf8(utf8, ch);
    Append(utf8.data(), utf8.size());
  }

  std::string_view View() const { return {bytes_.data(), length_}; }

  std::size_t Length() const { return length_; }
  void SetLength(std::size_t length) { length_ = length; }
  // Where the characters are written, with room for `count` bytes from the first one.
  char* RoomFor(std::size_t count) {
    if (bytes_.size() < count) bytes_.resize(std::max(2 * bytes_.size(), count + 64));
    return bytes_.data();
  }

 private:
  void Room(std::size_t count) {
    if (bytes_.size() - length_ < count)
      bytes_.resize(std::max(2 * bytes_.size(), length_ + count + 64));
  }

  std::string bytes_;  // its size is the room; the characters are the first length_
  std::size_t length_ = 0;
};

// The bytes from the end of one member's value (or an area's opening brace) to the start of the
// next member's value, as the text gave them the last time they were read in full: the comma,
// the blanks, the name in its quotes and the colon. The export writes the same ones before a
// field in every area, so that each is compared as a whole rather than read again; and so the
// bytes that close an area and those between two areas.
class LeadIn {
 public:
  static constexpr std::size_t kRoom = 32;

  // Learns the bytes from `from` to `to`, with the member's name `name_at` among them; none that
  // do not fit.
  void Learn(const char* from, const char* to, const char* name_at) {
    const auto length = static_cast<std::size_t>(to - from);
    if (length > kRoom) return;
    bytes_ = {};
    std::memcpy(bytes_.data(), from, length);
    for (std::size_t k = 0; k < kWords; ++k) {
      const std::size_t in_word = length > 8 * k ? std::min<std::size_t>(length - 8 * k, 8) : 0;
      masks_[k] = in_word == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * in_word)) - 1;
    }
    mask_ = length == kRoom ? ~std::uint32_t{0} : (std::uint32_t{1} << length) - 1;
    length_ = length;
    name_ = static_cast<std::size_t>(name_at - from);
  }

  // Whether the text at `at`, of which `readable` bytes may be read, starts with the bytes
  // learned. Compared as whole words, so only where kRoom bytes may be read.
  bool StandsAt(const char* at, std::size_t readable) const {
    if (length_ == 0 || readable < kRoom) return false;
#ifdef __SSE2__
    const auto load = [](const char* from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    };
    const auto equal = [&](std::size_t half) {
      return static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(load(at + 16 * half), load(bytes_.data() + 16 * half))));
    };
    return ((equal(0) | (equal(1) << 16)) & mask_) == mask_;
#else
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < kWords; ++k) {
      std::uint64_t word = 0;
      std::memcpy(&word, at + 8 * k, sizeof word);
      std::uint64_t learned = 0;
      std::memcpy(&learned, bytes_.data() + 8 * k, sizeof learned);
      differ |= (word ^ learned) & masks_[k];
    }
    return differ == 0;
#endif
  }

  std::size_t Length() const {
    return length_;
  }
  // Where the member's name starts in them, after its quote.
  std::size_t Name() const {
    return name_;
  }

 private:
  static constexpr std::size_t kWords = kRoom / 8;
  alignas(16) std::array<char, kRoom> bytes_{};
  std::array<std::uint64_t, kWords> masks_{};  // of the bytes that count, in each word
  std::uint32_t mask_ = 0;                     // a bit for each byte that counts
  std::size_t length_ = 0;                     // 0 until learned
  std::size_t name_ = 0;
};

// Reads the text from its start to its end once: the grammar of JSON (RFC 8259) throughout,
// with the array of areas at the top, each area's members into a row, and every other value
// checked as it is passed over. Arrays and objects inside a member's value are kept open on a
// stack of the reader's own, so that deep nesting cannot exhaust the real one.
//
// Each step takes the position it reads from and gives the one after what it read: a position
// kept in the reader itself went through memory at every step, each load waiting for the store
// before it.
class JsonReader {
 public:
  // The text starts `skipped` bytes into the text whose offsets the problems and cells give.
  JsonReader(std::string_view text, std::size_t skipped, const RowSink& sink,
             std::vector<Problem>& problems)
      : text_(text),
        skipped_(skipped),
        sink_(sink),
        problems_(problems),
        end_(text.data() + text.size()) {}

  // Throws Fault at the first place where the text is no JSON.
  void Run() {
    const char* at = Blanks(text_.data());
    if (at != end_ && *at == '[') {
      at = Areas(at);
    } else {
      // An object, a number or a string alone: the whole text is no list of areas.
      if (at != end_ && StartsValue(*at)) {
        problems_.push_back({.at = ProblemAt(at), .text = "not an array of areas"});
      }
      at = CheckedValue(at);
    }
    at = Blanks(at);
    if (at != end_) Fail(at, "expected the end of the text");
  }

 private:
  bool Is(const char* at, char c) const { return at != end_ && *at == c; }

  std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - text_.data()); }
  std::size_t ProblemAt(const char* at) const { return skipped_ + Offset(at); }

  const char* Blanks(const char* at) const {
    if (at != end_ && !json_bytes::IsBlank(*at)) return at;
    return json_bytes::SkipBlanks(at, end_);
  }

  // What stands at `at`, as the message names it.
  std::string Found(const char* at) const {
    if (at == end_) return "the end of the text";
    const std::size_t pos = Offset(at);
    const auto byte = static_cast<unsigned char>(*at);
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

  // What was expected at `at`, and what stands there instead.
  [[noreturn]] void Fail(const char* at, const std::string& expected) const {
    FailAt(at, expected + ", found " += Found(at));
  }
  [[noreturn]] void FailAt(const char* at, std::string text) const {
    throw Fault{Offset(at), std::move(text)};
  }

  // The array of areas, from its opening bracket.
  const char* Areas(const char* at) {
    at = Blanks(at + 1);
    if (Is(at, ']')) return at + 1;
    while (true) {
      const char* const after = Element(at);
      if (between_.StandsAt(after, static_cast<std::size_t>(end_ - after))) {
        at = Blanks(after + between_.Length());
        continue;
      }
      at = Blanks(after);
      if (Is(at, ']')) return at + 1;
      if (!Is(at, ',')) Fail(at, "expected ',' or ']' after the value");
      at = Blanks(at + 1);
      // What stands between two areas, to the next one's brace.
      if (Is(at, '{')) between_.Learn(after, at, after);
    }
  }

  const char* Element(const char* at) {
    ++areas_;
    if (Is(at, '{')) return Area(at);
    // Reported, and passed over: the next area is read as usual.
    if (at != end_ && StartsValue(*at)) {
      problems_.push_back(
          {.at = ProblemAt(at), .text = "area " + std::to_string(areas_) + " is not an object"});
    }
    return CheckedValue(at);
  }

  // One area, from its opening brace, handed to the sink once it is closed.
  const char* Area(const char* brace) {
    row_.Clear();
    row_.at = ProblemAt(brace);
    std::size_t next = 0;  // the field after the member read last, the one expected next
    // Where the next member's lead-in starts: the brace, then the end of each value.
    const char* lead = brace;
    KnownFields(lead, next, std::make_index_sequence<kFieldCount>());
    const char* at = nullptr;
    while (true) {
      if (next < kFieldCount) {
        const LeadIn& lead_in = lead_ins_[next];
        Cell& cell = row_.cells[next];
        if (!cell.present && lead_in.StandsAt(lead, static_cast<std::size_t>(end_ - lead))) {
          // The bytes were read as the member's name before, in the same place of an area:
          // they mean the same again.
          cell.present = true;
          cell.at = ProblemAt(lead + lead_in.Name());
          lead = FieldValue(Blanks(lead + lead_in.Length()), cell, made_[next]);
          ++next;
          continue;
        }
      }
      if (next == kFieldCount && closing_.StandsAt(lead, static_cast<std::size_t>(end_ - lead))) {
        at = lead + closing_.Length() - 1;
        break;
      }
      if (lead == brace) {
        at = Blanks(brace + 1);
        if (Is(at, '}')) break;
      } else {
        at = Blanks(lead);
        if (Is(at, '}')) {
          // What closes an area after its last field, to the brace.
          if (next == kFieldCount) closing_.Learn(lead, at + 1, lead);
          break;
        }
        if (!Is(at, ',')) Fail(at, "expected ',' or '}' after the member");
        at = Blanks(at + 1);
      }
      lead = Member(at, lead, next);
    }
    sink_(row_);
    return at + 1;
  }

  // The fields of an area from its brace at `lead`, one after the other as long as each stands
  // where its lead-in is; `lead` and `next` where they stop. Each field is read by code of its
  // own, so that each branch on a value's kind or length is one that sees the same field every
  // time, and rarely mispredicted: where one branch saw every field, it was for most members.
  template <std::size_t... kField>
  void KnownFields(const char*& lead, std::size_t& next, std::index_sequence<kField...>) {
    static_cast<void>((KnownField<kField>(lead, next) && ...));
  }

  template <std::size_t kField>
  [[gnu::always_inline]] bool KnownField(const char*& lead, std::size_t& next) {
    const LeadIn& lead_in = lead_ins_[kField];
    const char* const start = lead;
    if (!lead_in.StandsAt(start, static_cast<std::size_t>(end_ - start))) return false;
    const char* const at = Blanks(start + lead_in.Length());
    if (at == end_) return false;
    Cell& cell = row_.cells[kField];
    constexpr FieldKind kKind = kFields[kField].kind;
    if constexpr (kKind == FieldKind::kFlag) {
      if (*at != 't' && *at != 'f') return false;
      cell.type = Cell::Type::kBool;
      cell.boolean = *at == 't';
      lead = Flag(at, cell.boolean);
    } else if constexpr (kKind == FieldKind::kNumber) {
      if (!IsDigit(*at) && *at != '-') return false;
      cell.type = Cell::Type::kNumber;
      lead = Number(at);
      cell.text = std::string_view(at, static_cast<std::size_t>(lead - at));
    } else {
      if (*at != '"') return false;
      cell.type = Cell::Type::kText;
      lead = StringValue(at, made_[kField], cell.text);
    }
    cell.present = true;
    cell.at = ProblemAt(start + lead_in.Name());
    next = kField + 1;
    return true;
  }

  // One member of an area, from its name at `at`: into its cell when it names a field not given
  // yet. Its lead-in, from `lead`, is learned when it is the field expected there, `next`, which
  // becomes the one after it.
  const char* Member(const char* at, const char* lead, std::size_t& next) {
    if (!Is(at, '"')) Fail(at, "expected a member name in double quotes");
    const char* const name_at = at + 1;
    const std::size_t problem_at = ProblemAt(name_at);
    std::size_t number = kFieldCount;  // none
    std::string_view name;
    if (next < kFieldCount && NameStandsAt(name_at, kFields[next].name)) {
      // The members come in record order as the export writes them: the one after the last is
      // tried first, on the name's bytes where they stand.
      number = next;
      name = kFields[number].name;
      at = name_at + name.size() + 1;
    } else {
      at = StringValue(at, name_made_, name);
      if (const auto field = FieldNamed(name)) number = *field;
    }
    at = Blanks(at);
    if (!Is(at, ':')) Fail(at, "expected ':' after the member name");
    ++at;
    // The export writes one blank after the colon: passed over without the scan of a run.
    if (Is(at, ' ')) ++at;
    at = Blanks(at);
    if (number == kFieldCount) {
      problems_.push_back({.at = problem_at,
                           .column = std::string(name),
                           .text = name.empty()
                                       ? "a member without a name is not a field of the area record"
                                       : "not a field of the area record"});
      return CheckedValue(at);
    }
    Cell& cell = row_.cells[number];
    if (cell.present) {
      next = number + 1;
      problems_.push_back({.at = problem_at, .column = std::string(name), .text = "given twice"});
      return CheckedValue(at);
    }
    if (number == next && name.data() == kFields[number].name.data()) {
      lead_ins_[number].Learn(lead, at, name_at);
    }
    next = number + 1;
    cell.present = true;
    cell.at = problem_at;
    return FieldValue(at, cell, made_[number]);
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

  // A field's value at `at` into its cell, any text made of it into `made`. Its kind is told by
  // its first byte, and each kind is checked as it is taken.
  const char* FieldValue(const char* at, Cell& cell, MadeText& made) {
    if (at == end_) Fail(at, "expected a value");
    // Branches in the order of the kinds an area holds most, rather than a switch: the
    // indirect jump of its table was mispredicted where the fields' kinds alternate.
    const char first = *at;
    if (first == '"') {
      cell.type = Cell::Type::kText;
      return StringValue(at, made, cell.text);
    }
    if (IsDigit(first) || first == '-') {
      // The number exactly as written: whether it is whole, the checks of the field decide.
      const char* const end = Number(at);
      cell.type = Cell::Type::kNumber;
      cell.text = std::string_view(at, static_cast<std::size_t>(end - at));
      return end;
    }
    if (first == 't' || first == 'f') {
      cell.type = Cell::Type::kBool;
      cell.boolean = first == 't';
      return Flag(at, cell.boolean);
    }
    if (first == 'n') {
      cell.type = Cell::Type::kNull;
      return Word(at, "null");
    }
    if (first == '[' || first == '{') {
      cell.type = Cell::Type::kNested;
      cell.text = first == '[' ? std::string_view("an array") : "an object";
      return CheckedValue(at);
    }
    Fail(at, "expected a value");
  }

  // A value of no interest at `at`, checked as JSON as it is passed over.
  const char* CheckedValue(const char* at) {
    at = OpenedValue(at);
    while (!open_.empty()) {
      at = Blanks(at);
      const bool object = open_.back() == '{';
      if (object && after_name_) {
        if (!Is(at, ':')) Fail(at, "expected ':' after the member name");
        after_name_ = false;
        at = OpenedValue(at + 1);
      } else if (Is(at, ',')) {
        at = object ? MemberName(at + 1) : OpenedValue(at + 1);
      } else if (Is(at, object ? '}' : ']')) {
        ++at;
        open_.pop_back();
      } else {
        Fail(at, object ? "expected ',' or '}' after the member"
                        : "expected ',' or ']' after the value");
      }
    }
    return at;
  }

  // A value of no interest; an array or object is opened on the stack and its inside left to
  // CheckedValue's loop.
  const char* OpenedValue(const char* at) {
    while (true) {
      at = Blanks(at);
      if (at == end_) Fail(at, "expected a value");
      const char c = *at;
      if (c != '[' && c != '{') break;
      at = Blanks(at + 1);
      if (Is(at, c == '[' ? ']' : '}')) return at + 1;
      open_.push_back(c);
      if (c == '{') return MemberName(at);
      // An array's first value, which may open another one: a loop, not a call.
    }
    switch (*at) {
      case '"': {
        std::string_view ignored;
        return StringValue(at, scratch_, ignored);
      }
      case 't':
        return Word(at, "true");
      case 'f':
        return Word(at, "false");
      case 'n':
        return Word(at, "null");
      default:
        return Number(at);
    }
  }

  const char* MemberName(const char* at) {
    at = Blanks(at);
    if (!Is(at, '"')) Fail(at, "expected a member name in double quotes");
    std::string_view ignored;
    at = StringValue(at, scratch_, ignored);
    after_name_ = true;
    return at;
  }

  // The end of true or false at `at`, which starts with the first letter of `flag`'s word:
  // compared as one word where eight bytes may be read, without a call or a branch on which.
  const char* Flag(const char* at, bool flag) const {
    if (end_ - at >= 8) {
      using json_bytes::words::WordAt;
      static constexpr char kTrue[8] = "true";
      static constexpr char kFalse[8] = "false";
      const std::uint64_t expected = flag ? WordAt(kTrue) : WordAt(kFalse);
      const std::uint64_t mask = flag ? 0xFFFFFFFF : 0xFFFFFFFFFF;
      const std::size_t length = flag ? 4 : 5;
      if (std::endian::native == std::endian::little && ((WordAt(at) ^ expected) & mask) == 0) {
        return at + length;
      }
    }
    return Word(at, flag ? std::string_view("true") : "false");
  }

  const char* Word(const char* at, std::string_view word) const {
    if (static_cast<std::size_t>(end_ - at) < word.size() ||
        std::memcmp(at, word.data(), word.size()) != 0) {
      Fail(at, "expected a value");
    }
    return at + word.size();
  }

  const char* Digits(const char* at) const {
    if (at == end_ || !IsDigit(*at)) Fail(at, "expected a digit");
    while (at != end_ && IsDigit(*at))
      ++at;
    return at;
  }

  const char* Number(const char* at) const {
    if (!Is(at, '-') && (at == end_ || !IsDigit(*at))) Fail(at, "expected a value");
    if (Is(at, '-')) ++at;
    if (Is(at, '0')) {
      ++at;
      if (at != end_ && IsDigit(*at)) {
        FailAt(at - 1, "a number does not start with 0 followed by more digits");
      }
    } else {
      at = Digits(at);
    }
    if (Is(at, '.')) at = Digits(at + 1);
    if (Is(at, 'e') || Is(at, 'E')) {
      ++at;
      if (Is(at, '+') || Is(at, '-')) ++at;
      at = Digits(at);
    }
    return at;
  }

  // The value of the string whose opening quote is at `at` into `value`, and the position after
  // its closing quote: the text between the quotes when it holds no escape, as nearly every
  // string does; else the characters made of it in `made`.
  const char* StringValue(const char* at, MadeText& made, std::string_view& value) {
    const char* const inside = at + 1;
    const char* const special = json_bytes::FindStringSpecial(inside, end_);
    if (special != end_ && *special == '"') {
      value = std::string_view(inside, static_cast<std::size_t>(special - inside));
      return special + 1;
    }
    return SpecialString(at, special, made, value);
  }

  // The rest of the string that opens at `start`, from its first byte that needs a look of its
  // own, `special`.
  const char* SpecialString(const char* start, const char* special, MadeText& made,
                            std::string_view& value) {
    // Until its first escape the string's value is its text.
    while (true) {
      if (special == end_) FailAt(start, "this string is never closed");
      const auto byte = static_cast<unsigned char>(*special);
      if (byte == '"') {
        value = std::string_view(start + 1, static_cast<std::size_t>(special - start - 1));
        return special + 1;
      }
      if (byte == '\\') break;
      special = Unescaped(special);
      special = json_bytes::FindStringSpecial(special, end_);
    }
    made.Start();
    return EscapedString(start, start + 1, made, value);
  }

  // The byte at `special`, a control character or the first of a UTF-8 sequence, found a fault
  // or passed over; the position after it.
  const char* Unescaped(const char* special) const {
    if (static_cast<unsigned char>(*special) < 0x20) {
      FailAt(special, Joined("the control character ", Escaped(std::string_view(special, 1))) +
                          " stands in a string unescaped");
    }
    char32_t ch = 0;
    const std::size_t length = codepage::DecodeUtf8(text_, Offset(special), ch);
    if (length == 0) {
      FailAt(special, Joined("the byte ", Escaped(std::string_view(special, 1))) + " is not UTF-8");
    }
    return special + length;
  }

  // The string that opens at `start`, from `at`, its characters before `at` in `made` already.
  const char* EscapedString(const char* start, const char* at, MadeText& made,
                            std::string_view& value) {
    while (true) {
      at = BackslashBlocks(at, made);
      if (at != end_ && *at == '"') {
        // The closing quote where the blocks stopped, as at the end of nearly every path.
        value = made.View();
        return at + 1;
      }
      const char* const special = json_bytes::FindStringSpecial(at, end_);
      made.Append(at, static_cast<std::size_t>(special - at));
      if (special == end_) FailAt(start, "this string is never closed");
      if (*special == '"') {
        value = made.View();
        return special + 1;
      }
      if (*special == '\\') {
        at = Escape(special, made);
      } else {
        at = Unescaped(special);
        made.Append(special, static_cast<std::size_t>(at - special));
      }
    }
  }

  // The characters from `at` into `made` sixteen bytes at a time while they are plain or escaped
  // backslashes, the escapes a path is full of; the position of the first byte that needs a
  // look of its own besides (the closing quote among them), or where fewer than 32 bytes are
  // left. Each block is stored whole where its characters go, and the bytes after an escape
  // once more where they move to, so that its bytes take no loop and its escapes no new
  // search: every look for a path's next backslash was a load that waited for the one before.
  const char* BackslashBlocks(const char* at, MadeText& made) const {
#ifdef __SSE2__
    const auto load = [](const char* from) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    };
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(' ');
    std::size_t length = made.Length();
    while (end_ - at >= 32) {
      char* const to = made.RoomFor(length + 32) + length;
      const __m128i block = load(at);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
      const auto backslashes =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
      // Compared as signed bytes, those from 0x80 are below the space too.
      const auto others = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmplt_epi8(block, space))));
      unsigned specials = backslashes | others;
      std::size_t dropped = 0;  // the second bytes of the escapes so far
      while (specials != 0) {
        const auto k = static_cast<std::size_t>(std::countr_zero(specials));
        const unsigned bit = 1U << k;
        // An escaped backslash with both its bytes in the block; anything else is read on
        // without the blocks.
        if ((others & bit) != 0 || (backslashes & (bit << 1)) == 0) {
          made.SetLength(length + k - dropped);
          return at + k;
        }
        ++dropped;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 2 - dropped), load(at + k + 2));
        specials &= ~(bit | (bit << 1));
      }
      length += 16 - dropped;
      at += 16;
    }
    made.SetLength(length);
#else
    static_cast<void>(made);
#endif
    return at;
  }

  // The escape at `at` into `made`; the position after it.
  const char* Escape(const char* at, MadeText& made) const {
    const char* const start = at;
    if (end_ - at < 2) FailAt(start, "this string is never closed");
    const char letter = at[1];
    if (letter != 'u') {
      const char plain = PlainlyEscaped(letter);
      if (plain == 0) {
        FailAt(start, Joined("\\", Escaped(std::string_view(at + 1, 1))) +
                          " is not an escape of JSON (\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
      }
      made.Append(plain);
      return at + 2;
    }
    unsigned first = 0;
    at = HexEscape(at, first);
    if (first >= 0xDC00 && first <= 0xDFFF) {
      FailAt(start, "a low surrogate without the high one before it");
    }
    if (first < 0xD800 || first > 0xDBFF) {
      made.AppendCharacter(first);
      return at;
    }
    if (end_ - at < 2 || at[0] != '\\' || at[1] != 'u') {
      FailAt(start, "a high surrogate without the low one after it");
    }
    unsigned second = 0;
    at = HexEscape(at, second);
    if (second < 0xDC00 || second > 0xDFFF) {
      FailAt(start, "a high surrogate without the low one after it");
    }
    made.AppendCharacter(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
    return at;
  }

  // \uXXXX at `at`: four hex digits, their value into `value`; the position after them.
  const char* HexEscape(const char* at, unsigned& value) const {
    const char* const start = at;
    at += 2;
    value = 0;
    for (int k = 0; k < 4; ++k, ++at) {
      if (at == end_ || !IsHexDigit(*at)) FailAt(start, "\\u is not followed by four hex digits");
      const char c = *at;
      value = value * 16 + static_cast<unsigned>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return at;
  }

  std::string_view text_;
  std::size_t skipped_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  const char* end_;
  int areas_ = 0;
  std::array<LeadIn, kFieldCount> lead_ins_;  // before each field, in the order of the record
  LeadIn closing_;                            // after the last field
  LeadIn between_;                            // from an area's end to the next one's brace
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
