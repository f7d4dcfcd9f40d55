// SPDX-License-Identifier: MIT
#include "areatool/check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <unordered_map>

#include "areatool/fields.h"
#include "codepage/ascii.h"

namespace areatool {
namespace {

using areafile::FileAreaRecord;
namespace layout = areafile::layout;

struct StringField {
  FieldNumber field;
  std::size_t offset;
  std::size_t capacity;
};
constexpr std::array<StringField, 3> kStringFields{{
    {kDescription, layout::kDescription, layout::kDescriptionCapacity},
    {kFilePath, layout::kFilePath, layout::kPathCapacity},
    {kUploadPath, layout::kUploadPath, layout::kPathCapacity},
}};

std::string Name(FieldNumber field) {
  return std::string(kFields[field].name);
}

// The findings of one area, each named by its field.
class AreaFindings {
 public:
  void Problem(FieldNumber field, const std::string& text) { Add(field, text, false); }
  void Note(FieldNumber field, const std::string& text) { Add(field, text, true); }
  void Into(std::size_t area, std::vector<Finding>& all) {
    for (Finding& finding : found_) {
      finding.area = area;
      all.push_back(std::move(finding));
    }
    found_.clear();
  }

 private:
  void Add(FieldNumber field, const std::string& text, bool note) {
    found_.push_back({0, Name(field), text, note});
  }
  std::vector<Finding> found_;
};

std::size_t LeadingBlanks(std::string_view value) {
  return value.size() - codepage::WithoutLeadingBlanks(value).size();
}

// What a Save does to a string: blanks at the start always go; blanks at the end of a
// description go too, while a path gets its backslash after them and so keeps them.
void CheckString(const FileAreaRecord& record, const StringField& string, AreaFindings& found) {
  const std::span<const std::uint8_t> bytes(record.bytes.data() + string.offset,
                                            string.capacity + 1);
  const std::size_t length_byte = bytes[0];
  const std::string name = Name(string.field);
  if (length_byte > string.capacity) {
    found.Problem(string.field, name + " has length byte " + std::to_string(length_byte) +
                                    ", above its capacity " + std::to_string(string.capacity));
  }
  const std::size_t length = std::min(length_byte, string.capacity);
  const auto padding = bytes.subspan(1 + length);
  if (std::any_of(padding.begin(), padding.end(), [](std::uint8_t b) { return b != ' '; })) {
    found.Problem(string.field, name + " is padded with bytes other than blanks");
  }
  const std::string_view value(reinterpret_cast<const char*>(bytes.data() + 1), length);
  const bool path = string.field != kDescription;
  const bool at_start = !value.empty() && value.front() == ' ';
  const bool at_end = !path && !value.empty() && value.back() == ' ';
  // A Save trims the text and then keeps the capacity, so a longer text that it cut after a
  // blank fills the field and ends in blanks; the import stores such a value so too.
  if (at_end && !at_start && value.size() == string.capacity) {
    found.Note(string.field, name + " fills its " + std::to_string(string.capacity) +
                                 " characters and ends in blanks, as a Save keeps a longer "
                                 "text it cut there");
  } else if (at_start || at_end) {
    const char* where = at_start && at_end ? "start and end" : at_start ? "start" : "end";
    found.Problem(string.field, name + " has blanks at its " + where + ", which a Save removes");
  }
  if (path && (value.empty() || value.back() != '\\')) {
    // The Save adds the backslash and then keeps the capacity: a path that fills the field
    // once its blanks at the start are gone loses the backslash again.
    if (value.size() - LeadingBlanks(value) < string.capacity) {
      found.Problem(string.field, name + " does not end in a backslash");
    } else {
      found.Note(string.field, name + " fills its " + std::to_string(string.capacity) +
                                   " characters without a closing backslash, which a Save "
                                   "cannot add");
    }
  }
}

}  // namespace

std::vector<Finding> CheckBoard(const Board& board) {
  std::vector<Finding> all;
  std::unordered_map<std::string, std::size_t> first_with_description;
  for (std::size_t k = 0; k < board.areas.size(); ++k) {
    const FileAreaRecord& record = board.areas[k];
    AreaFindings found;
    for (const StringField& string : kStringFields)
      CheckString(record, string, found);
    for (std::size_t f = 0; f < kFlagOrder.size(); ++f) {
      const std::uint8_t byte = record.FlagByte(kFlagOrder[f]);
      const auto field = static_cast<FieldNumber>(kFirstFlag + f);
      if (byte > 1) {
        found.Problem(field, Name(field) + " is the byte " + std::to_string(byte) + ", not 0 or 1");
      }
    }
    // Two Add Area and Save with the defaults give two empty descriptions; nothing in the
    // file or the board forbids the same description twice.
    const auto [first, inserted] = first_with_description.emplace(record.DescriptionValue(), k);
    if (!inserted) {
      found.Note(kDescription, "the same Description as area " + std::to_string(first->second + 1));
    }
    found.Into(k + 1, all);
  }
  if (board.trailing_bytes > 0) {
    all.push_back({board.areas.size() + 1, "",
                   "a partial record of " + std::to_string(board.trailing_bytes) +
                       " bytes at the end of the file, which is no area and the rewrite drops",
                   false});
  }
  return all;
}

bool FailsCheck(const std::vector<Finding>& findings, bool strict) {
  return std::any_of(findings.begin(), findings.end(),
                     [strict](const Finding& finding) { return strict || !finding.note; });
}

std::string CheckText(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) {
    text += "area " + std::to_string(finding.area) + (finding.note ? ": note: " : ": ");
    text += finding.message;
    text += '\n';
  }
  return text;
}

std::string CheckJson(const std::string& file, std::size_t areas,
                      const std::vector<Finding>& findings) {
  using Json = nlohmann::ordered_json;
  Json problems = Json::array();
  Json notes = Json::array();
  for (const Finding& finding : findings) {
    Json entry = {{"area", finding.area},
                  {"field", finding.field.empty() ? Json(nullptr) : Json(finding.field)},
                  {"message", finding.message}};
    (finding.note ? notes : problems).push_back(std::move(entry));
  }
  const Json report = {{"file", file}, {"areas", areas}, {"problems", problems}, {"notes", notes}};
  // A file name need not be UTF-8; what is not shows as U+FFFD.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace areatool
