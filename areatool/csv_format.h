// SPDX-License-Identifier: MIT
// Areas as CSV (RFC 4180): a header line of the field names, then one line per area, UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areatool/area_values.h"
#include "areatool/import_row.h"

namespace areatool {

// The header line, with its line break.
void AppendCsvHeader(std::string& out);
// One area's line: the three strings quoted (so that blanks at their ends show), the numbers,
// flags (0 or 1) and the tail bare. Lines end in CR LF.
void AppendCsvArea(const AreaValues& area, std::string& out);

// Reads CSV text: the header names the columns, in any order (without RecordTail, each row
// comes with an empty one); every following line is one area, given to `sink`. Problems of the
// text itself (quoting, a header that is not the record's fields, a wrong number of columns) go
// to `problems`.
void ReadCsv(std::string_view text, const RowSink& sink, std::vector<Problem>& problems);

}  // namespace areatool
