// SPDX-License-Identifier: MIT
#include "areatool/json_format.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "areatool/fields.h"

namespace areatool {
namespace {

using Json = nlohmann::ordered_json;

// Builds the array by appending to one string: the start, the areas in order, the end. Name and
// value go in unescaped, so the value must already be JSON text.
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
  // dump() adds the quotes and escapes, and throws on text that is not UTF-8.
  AppendMember(kFields[kDescription].name, Json(area.description).dump(), false, out);
  AppendMember(kFields[kFilePath].name, Json(area.file_path).dump(), false, out);
  AppendMember(kFields[kUploadPath].name, Json(area.upload_path).dump(), false, out);
  // The flags must stand in the order of their fields from kFirstFlag on.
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
  // No comma follows, so a new member must go before this one.
  AppendMember(kFields[kRecordTail].name, tail, true, out);
  out += "  }";
}

// With no areas the bracket closes on the opening line, giving "[]".
void AppendJsonEnd(bool empty, std::string& out) {
  out += empty ? "]\n" : "\n]\n";
}

}  // namespace areatool
