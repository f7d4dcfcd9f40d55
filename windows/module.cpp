// SPDX-License-Identifier: MIT
#include "windows/module.h"

#include <exception>

namespace windows {
namespace {

// The innermost tagged procedure that is running now.
struct ActiveProcedure {
  Module module = Module::kNone;
  CodePosition where;
  int depth = 0;
};
thread_local ActiveProcedure active;

// What the innermost tagged procedure left while an exception unwound through it. `open` stays
// set while that exception is still on its way out, so that the outer procedures it passes do
// not overwrite the innermost one; any procedure that starts or ends normally closes it.
struct UnwindRecord {
  UnwoundProcedure procedure;
  int depth = 0;
  bool open = false;
};
thread_local UnwindRecord unwound;

}  // namespace

std::string_view ModuleName(Module module) {
  switch (module) {
    case Module::kAbout:
      return "ABOUT";
    case Module::kListarea:
      return "LISTAREA";
    case Module::kMain:
      return "MAIN";
    case Module::kAll:
      return "ALL";
    case Module::kNone:
      break;
  }
  return "";
}

ModuleScope::ModuleScope(Module module, CodePosition where)
    : previous_(active.module),
      previous_where_(active.where),
      module_(module),
      where_(where),
      uncaught_at_entry_(std::uncaught_exceptions()) {
  unwound.open = false;
  active.module = module;
  active.where = where;
  ++active.depth;
}

ModuleScope::~ModuleScope() {
  const int depth = active.depth--;
  active.module = previous_;
  active.where = previous_where_;
  if (std::uncaught_exceptions() > uncaught_at_entry_) {
    // Unwinding: the innermost procedure of this exception records itself. A record made at
    // this depth or deeper can only belong to an exception that has since been caught.
    if (!unwound.open || unwound.depth <= depth) {
      unwound.procedure = UnwoundProcedure{module_, where_};
      unwound.depth = depth;
      unwound.open = true;
    }
  } else {
    unwound.open = false;
  }
}

Module CurrentModule() {
  return active.module;
}
CodePosition CurrentProcedure() {
  return active.where;
}

UnwoundProcedure LastUnwoundProcedure() {
  return unwound.procedure;
}

}  // namespace windows
