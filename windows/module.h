// SPDX-License-Identifier: MIT
// The program's modules as a failure report names them, and the tag a failure takes on its way
// out of a module's procedure.
//
// Each window binds its procedures in its event table with their module (BindInModule); the
// procedures of module ALL, which no window owns, wrap their bodies in InModule where they are
// defined; the area file as the windows call it (windows/tagged_file.h) tags each call with the
// module that owns the operation. A failure takes the tag of the innermost of these it leaves.
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "base/code_position.h"
#include "forms/layout.h"

namespace windows {

enum class Module { kNone, kAbout, kListarea, kMain, kAll };
std::string_view ModuleName(Module module);  // "ABOUT", "LISTAREA", "MAIN", "ALL"; "" for none

using base::CodePosition;

// A failure that left a tagged procedure or file call: the module, the place of the tag (the
// code position of a failure raised outside our own code) and the failure itself.
struct ModuleFailure {
  Module module = Module::kNone;
  CodePosition where;
  std::exception_ptr failure;
};

// Runs one call in `module` and gives back what it returns. A failure (any std::exception)
// leaving it untagged leaves as a ModuleFailure of `module` at `where`; one already tagged
// passes through, so the innermost tag wins; anything else (the program's normal end) passes
// untouched.
//   InModule(Module::kAll, [&] { ... });
template <typename Call>
decltype(auto) InModule(Module module, Call&& call, CodePosition where = CodePosition::Here()) {
  try {
    return std::forward<Call>(call)();
  } catch (const ModuleFailure&) {
    throw;
  } catch (const std::exception&) {
    throw ModuleFailure{module, where, std::current_exception()};
  }
}

// One row of a window's event table whose procedure runs in `module`, tagged at this row.
forms::EventBinding BindInModule(Module module, std::string_view control, forms::Event event,
                                 std::function<void(int index)> procedure,
                                 CodePosition where = CodePosition::Here());

}  // namespace windows
