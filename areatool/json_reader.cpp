// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "areatool/byte_words.h"
#include "areatool/json_syntax.h"
#include "areatool/message_text.h"
#include "areatool/text_position.h"

namespace areatool {
namespace {

namespace ondemand = simdjson::ondemand;
using JsonType = ondemand::json_type;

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

bool IsJsonBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Without the blanks after it. A loop, since a token ends in few blanks or none and
// find_last_not_of looks up every byte in the set with a call of its own.
std::string_view TrimJsonBlanks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsJsonBlank(text[end - 1]))
    --end;
  return text.substr(0, end);
}

// Walks the array of areas as the parser reads it, each value once, from the start to the end.
// False as soon as the parser finds the text is not JSON; what that fault is, and where, the
// syntax scan tells.
class AreaWalk {
 public:
  // The text starts `skipped` bytes into the text whose offsets the problems and cells give.
  AreaWalk(simdjson::padded_string_view text, std::size_t skipped, const RowSink& sink,
           std::vector<Problem>& problems)
      : text_(text), skipped_(skipped), sink_(sink), problems_(problems) {}

  bool Run(ondemand::parser& parser) {
    ondemand::document document;
    if (parser.iterate(text_).get(document) != simdjson::SUCCESS) return false;
    JsonType type{};
    if (document.type().get(type) != simdjson::SUCCESS) return false;
    if (type != JsonType::array) {
      // An object, a number or a string alone: the whole text is no list of areas.
      const char* at = nullptr;
      if (document.current_location().get(at) != simdjson::SUCCESS) return false;
      problems_.push_back({.at = OffsetOf(at), .text = "not an array of areas"});
      return true;
    }
    ondemand::array areas;
    if (document.get_array().get(areas) != simdjson::SUCCESS) return false;
    for (auto element : areas) {
      ondemand::value area;
      // NOLINTNEXTLINE(performance-move-const-arg): get() is for an rvalue only, cheap or not
      if (std::move(element).get(area) != simdjson::SUCCESS || !Area(area)) return false;
    }
    // Anything after the array's end is no JSON of one value.
    const char* after = nullptr;
    return document.current_location().get(after) == simdjson::OUT_OF_BOUNDS;
  }

 private:
  std::size_t OffsetOf(const char* at) const {
    return skipped_ + static_cast<std::size_t>(at - text_.data());
  }

  bool Area(ondemand::value& area) {
    ++areas_;
    const char* at = nullptr;
    JsonType type{};
    if (area.current_location().get(at) != simdjson::SUCCESS ||
        area.type().get(type) != simdjson::SUCCESS) {
      return false;
    }
    if (type != JsonType::object) {
      // Reported, and passed over: the next area is read as usual.
      problems_.push_back(
          {.at = OffsetOf(at), .text = "area " + std::to_string(areas_) + " is not an object"});
      return ValidScalar(area, type);
    }
    ondemand::object members;
    if (area.get_object().get(members) != simdjson::SUCCESS) return false;
    row_.Clear();
    row_.at = OffsetOf(at);
    next_field_ = 0;
    for (auto member : members) {
      if (member.error() != simdjson::SUCCESS) return false;
      // The field where the iterator made it: a copy of it here, and of its value in Member,
      // took as long as reading the member, each copy a wide load of what was just stored.
      // NOLINTNEXTLINE(performance-move-const-arg): value_unsafe() gives it for an rvalue only
      ondemand::field&& field = std::move(member).value_unsafe();
      if (!Member(field)) return false;
    }
    sink_(row_);
    return true;
  }

  bool Member(ondemand::field& field) {
    // The name's place first: unescaping the name takes it from the field.
    const char* raw = field.key().raw();
    const std::size_t at = OffsetOf(raw);
    std::string_view name;
    std::optional<FieldNumber> number;
    if (next_field_ < kFieldCount && NameStandsAt(raw, kFields[next_field_].name)) {
      // The members come in record order as the export writes them: the one after the last is
      // tried first, on the name's bytes where they stand.
      number = static_cast<FieldNumber>(next_field_);
      name = kFields[next_field_].name;
    } else {
      if (!Unescaped(raw, name) && field.unescaped_key().get(name) != simdjson::SUCCESS) {
        return false;
      }
      number = FieldNamed(name);
    }
    ondemand::value& value = field.value();
    if (number) next_field_ = *number + 1;
    if (!number) {
      problems_.push_back({.at = at,
                           .column = std::string(name),
                           .text = name.empty()
                                       ? "a member without a name is not a field of the area record"
                                       : "not a field of the area record"});
      return Skip(value);
    }
    Cell& cell = row_.cells[*number];
    if (cell.present) {
      problems_.push_back({.at = at, .column = std::string(name), .text = "given twice"});
      return Skip(value);
    }
    cell.present = true;
    cell.at = at;
    return Scalar(value, cell, made_[*number]);
  }

  // A member's value into its cell, any text made of it into `made`. Its kind is told by its
  // first byte, and each kind is checked as it is taken.
  bool Scalar(ondemand::value& value, Cell& cell, std::string& made) const {
    const std::string_view token = TrimJsonBlanks(value.raw_json_token());
    if (token.empty()) return false;
    switch (token.front()) {
      case '"':
        cell.type = Cell::Type::kText;
        return StringValue(value, token, made, cell.text);
      case 't':
      case 'f':
        cell.type = Cell::Type::kBool;
        cell.boolean = token == "true";
        return cell.boolean || token == "false";
      case 'n':
        cell.type = Cell::Type::kNull;
        return token == "null";
      case '[':
      case '{':
        cell.type = Cell::Type::kNested;
        cell.text = token.front() == '[' ? std::string_view("an array") : "an object";
        return Skip(value);
      default:
        // The number exactly as written: whether it is whole, the checks of the field decide.
        cell.type = Cell::Type::kNumber;
        cell.text = token;
        return IsJsonNumber(token);
    }
  }

  // The value of the string `token`, in its quotes: the text between them when it holds no
  // escape, as nearly every string does; else the text made of it in `made`, by the parser
  // for a \u escape. The parser has found the string closed, its bytes UTF-8 and no control
  // character.
  static bool StringValue(ondemand::value& value, std::string_view token, std::string& made,
                          std::string_view& text) {
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (inside.find('\\') == std::string_view::npos) {
      text = inside;
      return true;
    }
    if (UnescapedPlainly(inside, made)) {
      text = made;
      return true;
    }
    return value.get_string().get(text) == simdjson::SUCCESS;
  }

  // The text of a string whose every escape is one of a single character (\\ for a path's
  // backslash above all) into `out`; false for one that is not, a \u escape or no escape of
  // JSON at all.
  static bool UnescapedPlainly(std::string_view inside, std::string& out) {
    // Written through a pointer into room for the whole text, which the characters never
    // exceed: a path's pieces between its backslashes are short, and appending them one by
    // one cost more than the copying.
    out.resize(inside.size());
    char* to = out.data();
    for (std::size_t pos = 0; pos < inside.size(); ++pos) {
      const char c = inside[pos];
      if (c != '\\') {
        *to++ = c;
        continue;
      }
      if (pos + 1 >= inside.size()) return false;
      const char plain = PlainlyEscaped(inside[++pos]);
      if (plain == 0) return false;
      *to++ = plain;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return true;
  }

  // Whether the member name that starts at `raw` (just after its opening quote) is `name` as it
  // stands, without an escape: its bytes and then the closing quote. The text is padded, so the
  // bytes past a name that ends earlier can be read.
  static bool NameStandsAt(const char* raw, std::string_view name) {
    if (raw[name.size()] != '"') return false;
    if (name.size() < sizeof(std::uint64_t)) return std::memcmp(raw, name.data(), name.size()) == 0;
    // Eight bytes at a time, the last eight ending where the name ends: a call of memcmp for
    // each member took longer than the comparing.
    using byte_words::WordAt;
    const std::size_t last = name.size() - sizeof(std::uint64_t);
    for (std::size_t at = 0; at < last; at += sizeof(std::uint64_t)) {
      if (WordAt(raw + at) != WordAt(name.data() + at)) return false;
    }
    return WordAt(raw + last) == WordAt(name.data() + last);
  }

  // The string that starts at `raw` (just after its opening quote) when it holds no escape and
  // so is its own value, as nearly every string is: the parser then writes no unescaped copy
  // of it. The parser has found the string closed, its bytes UTF-8 and no control character.
  bool Unescaped(const char* raw, std::string_view& text) const {
    // The closing quote is the first quote when no backslash comes before it.
    const auto rest = static_cast<std::size_t>(text_.data() + text_.size() - raw);
    const void* quote = std::memchr(raw, '"', rest);
    if (quote == nullptr) return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(quote) - raw);
    if (std::memchr(raw, '\\', length) != nullptr) return false;
    text = std::string_view(raw, length);
    return true;
  }

  // A value of no interest: the parser passes over it when it reads on. Its inside is checked
  // as JSON only when the import is refused (ReadJson), which it then is for this value anyway.
  static bool Skip(ondemand::value&) { return true; }

  bool ValidScalar(ondemand::value& value, JsonType type) {
    Cell ignored;
    std::string made;
    return type == JsonType::array ? Skip(value) : Scalar(value, ignored, made);
  }

  simdjson::padded_string_view text_;
  std::size_t skipped_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  int areas_ = 0;
  std::size_t next_field_ = 0;  // the field after the member read last
  ImportRow row_;
  std::array<std::string, kFieldCount> made_;  // the texts of the row made of escaped strings
};

}  // namespace

void ReadJson(std::string_view whole, const RowSink& sink, std::vector<Problem>& problems,
              std::size_t whole_readable) {
  std::string_view text = whole;
  // A byte-order mark some programs put first is not part of the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t skipped = static_cast<std::size_t>(text.data() - whole.data());
  const std::size_t readable = whole_readable > skipped ? whole_readable - skipped : 0;
  std::optional<simdjson::padded_string> copy;
  if (readable < text.size() + simdjson::SIMDJSON_PADDING) copy.emplace(text);
  const simdjson::padded_string_view padded =
      copy ? simdjson::padded_string_view(*copy)
           : simdjson::padded_string_view(text.data(), text.size(), readable);
  ondemand::parser parser;
  const std::size_t before = problems.size();
  const bool parsed = AreaWalk(padded, skipped, sink, problems).Run(parser);
  if (parsed && problems.size() == before) return;
  // The import is refused: what was read before a fault stays with the builder, which makes no
  // file of it, and the fault is told where it stands. The whole text is checked, so that a
  // fault inside a value the walk passed over is told too.
  const std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
  if (!error && parsed) return;
  const std::size_t offset = error ? error->offset : 0;
  // Placed in the text after a byte-order mark, as the parser read it.
  const TextPlace place = PlaceIn(text, offset);
  // Valid JSON that the parser still refuses is nested deeper than it goes.
  problems.push_back(
      {.at = skipped + offset,
       .text = error ? error->text : "arrays or objects nested too deeply to be read",
       .shows_place = true,
       .line = place.line,
       .place = place.column});
}

}  // namespace areatool
