// SPDX-License-Identifier: MIT
// Record text for the terminal or a pipe: UTF-8 in a UTF-8 locale, else the locale's own
// character set as far as it holds the characters.
#pragma once

#include <string>
#include <string_view>

namespace areatool {

class OutputText {
 public:
  // `codeset` is the locale's character set (nl_langinfo(CODESET)).
  explicit OutputText(std::string codeset);
  // Code-page bytes as text of that character set; a character it lacks becomes '?'.
  std::string FromCodePage(std::string_view bytes) const;

 private:
  std::string codeset_;
  bool utf8_;
};

}  // namespace areatool
