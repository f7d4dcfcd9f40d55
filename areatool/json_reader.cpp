// SPDX-License-Identifier: MIT
#include "areatool/json_reader.h"

#include <simdjson.h>

#include <cstring>
#include <optional>
#include <string>

#include "areatool/json_syntax.h"
#include "areatool/message_text.h"
#include "areatool/text_position.h"

namespace areatool {
namespace {

namespace ondemand = simdjson::ondemand;
using JsonType = ondemand::json_type;

std::string_view TrimJsonBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// Walks the array of areas as the parser reads it, each value once, from the start to the end.
// False as soon as the parser finds the text is not JSON; what that fault is, and where, the
// syntax scan tells.
class AreaWalk {
 public:
  AreaWalk(simdjson::padded_string_view text, const RowSink& sink, std::vector<Problem>& problems)
      : text_(text), position_(std::string_view(text)), sink_(sink), problems_(problems) {}

  bool Run(ondemand::parser& parser) {
    ondemand::document document;
    if (parser.iterate(text_).get(document) != simdjson::SUCCESS) return false;
    JsonType type{};
    if (document.type().get(type) != simdjson::SUCCESS) return false;
    if (type != JsonType::array) {
      // An object, a number or a string alone: the whole text is no list of areas.
      const char* at = nullptr;
      if (document.current_location().get(at) != simdjson::SUCCESS) return false;
      problems_.push_back({LineOf(at), "", "not an array of areas"});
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
  int LineOf(const char* at) {
    return position_.LineAt(static_cast<std::size_t>(at - text_.data()));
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
      problems_.push_back({LineOf(at), "", "area " + std::to_string(areas_) + " is not an object"});
      return ValidScalar(area, type);
    }
    ondemand::object members;
    if (area.get_object().get(members) != simdjson::SUCCESS) return false;
    row_.Clear();
    row_.line = LineOf(at);
    next_field_ = 0;
    for (auto member : members) {
      ondemand::field field;
      if (std::move(member).get(field) != simdjson::SUCCESS || !Member(field)) return false;
    }
    sink_(row_);
    return true;
  }

  bool Member(ondemand::field& field) {
    // The name's place first: unescaping the name takes it from the field.
    const char* raw = field.key().raw();
    const int line = LineOf(raw);
    std::string_view name;
    if (!Unescaped(raw, name) && field.unescaped_key().get(name) != simdjson::SUCCESS) return false;
    ondemand::value value = field.value();
    // The members come in record order as the export writes them: the one after the last is
    // tried first.
    const std::optional<FieldNumber> number =
        next_field_ < kFieldCount && kFields[next_field_].name == name
            ? std::optional<FieldNumber>(static_cast<FieldNumber>(next_field_))
            : FieldNamed(name);
    if (number) next_field_ = *number + 1;
    if (!number) {
      problems_.push_back({line, std::string(name),
                           name.empty()
                               ? "a member without a name is not a field of the area record"
                               : "not a field of the area record"});
      return Skip(value);
    }
    Cell& cell = row_.cells[*number];
    if (cell.present) {
      problems_.push_back({line, std::string(name), "given twice"});
      return Skip(value);
    }
    cell.present = true;
    cell.line = line;
    return Scalar(value, cell);
  }

  // A member's value into its cell.
  bool Scalar(ondemand::value& value, Cell& cell) const {
    JsonType type{};
    if (value.type().get(type) != simdjson::SUCCESS) return false;
    switch (type) {
      case JsonType::string: {
        std::string_view text;
        const char* raw = nullptr;
        if (value.current_location().get(raw) != simdjson::SUCCESS) return false;
        if (!Unescaped(raw + 1, text) && value.get_string().get(text) != simdjson::SUCCESS) {
          return false;
        }
        cell.type = Cell::Type::kText;
        cell.text.assign(text);
        return true;
      }
      case JsonType::number: {
        // The number exactly as written: whether it is whole, the checks of the field decide.
        cell.type = Cell::Type::kNumber;
        cell.text.assign(TrimJsonBlanks(value.raw_json_token()));
        return ValidNumber(cell.text);
      }
      case JsonType::boolean: {
        bool flag = false;
        if (value.get_bool().get(flag) != simdjson::SUCCESS) return false;
        cell.type = Cell::Type::kBool;
        cell.boolean = flag;
        return true;
      }
      case JsonType::null: {
        bool null = false;
        if (value.is_null().get(null) != simdjson::SUCCESS || !null) return false;
        cell.type = Cell::Type::kNull;
        return true;
      }
      case JsonType::array:
      case JsonType::object:
        cell.type = Cell::Type::kNested;
        cell.text = type == JsonType::array ? "an array" : "an object";
        return Skip(value);
    }
    return false;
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
    return type == JsonType::array ? Skip(value) : Scalar(value, ignored);
  }

  // The parser reads a number's digits only when asked for its value; the grammar of the
  // number is checked here, as it is written.
  static bool ValidNumber(std::string_view text) { return !FindJsonSyntaxError(text).has_value(); }

  simdjson::padded_string_view text_;
  TextPosition position_;
  const RowSink& sink_;
  std::vector<Problem>& problems_;
  int areas_ = 0;
  std::size_t next_field_ = 0;  // the field after the member read last
  ImportRow row_;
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
  const bool parsed = AreaWalk(padded, sink, problems).Run(parser);
  if (parsed && problems.size() == before) return;
  // The import is refused: what was read before a fault stays with the builder, which makes no
  // file of it, and the fault is told where it stands. The whole text is checked, so that a
  // fault inside a value the walk passed over is told too.
  const std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
  if (!error && parsed) return;
  const std::size_t offset = error ? error->offset : 0;
  const TextPlace place = PlaceIn(text, offset);
  // Valid JSON that the parser still refuses is nested deeper than it goes.
  problems.push_back({place.line, "",
                      error ? error->text : "arrays or objects nested too deeply to be read",
                      place.column});
}

}  // namespace areatool
