// SPDX-License-Identifier: MIT
#include "areatool/output_text.h"

#include <iconv.h>

#include <cstdint>

#include "codepage/ascii.h"
#include "codepage/codepage.h"

namespace areatool {

// utf8_ is worked out from the member codeset_, since the parameter has been moved from by then;
// codeset_ must stay declared before utf8_.
OutputText::OutputText(std::string codeset)
    : codeset_(std::move(codeset)), utf8_(codepage::IsUtf8Charset(codeset_)) {}

std::string OutputText::FromCodePage(std::string_view bytes) const {
  if (utf8_) return codepage::CodePageToUtf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  // The value iconv_open returns on failure. The text is still written then, with '?' for every
  // byte that is not printable ASCII.
  const iconv_t none = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
  iconv_t conversion = iconv_open(codeset_.c_str(), "UTF-8");
  for (const char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (codepage::IsPrintableAscii(byte)) {
      out.push_back(b);
      continue;
    }
    // One character at a time, so that one the character set lacks costs only itself.
    std::string utf8 = codepage::CodePageToUtf8(std::string_view(&b, 1));
    char converted[8];
    char* in = utf8.data();
    std::size_t in_left = utf8.size();
    char* to = converted;
    std::size_t to_left = sizeof converted;
    const bool ok = conversion != none &&
                    iconv(conversion, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1);
    if (ok) {
      out.append(converted, static_cast<std::size_t>(to - converted));
    } else {
      out.push_back('?');
    }
    // Returns the conversion to its initial state, so that a character that failed leaves nothing
    // behind for the next one.
    if (conversion != none) iconv(conversion, nullptr, nullptr, nullptr, nullptr);
  }
  if (conversion != none) iconv_close(conversion);
  return out;
}

}  // namespace areatool
