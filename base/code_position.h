// SPDX-License-Identifier: MIT
// A place in the sources, which a failure report shows as its code position: where a failure
// was raised, or where the procedure that a failure from outside our own code left is bound.
#pragma once

namespace base {

// The file, the line and the function. Used as a default argument, Here() gives the place of
// the call.
struct CodePosition {
  const char* file = "";
  unsigned line = 0;
  const char* function = "";

  static constexpr CodePosition Here(const char* in_file = __builtin_FILE(),
                                     unsigned at_line = __builtin_LINE(),
                                     const char* in_function = __builtin_FUNCTION()) {
    return CodePosition{in_file, at_line, in_function};
  }
};

}  // namespace base
