// SPDX-License-Identifier: MIT
// The program's modules as a failure report names them, and the tags that say in which
// module's procedure a failure arose.
//
// Every procedure of a window tags itself once, where it is defined, with a ModuleScope, and so
// does every call the windows make on the area file, with the module that owns that operation
// in the report: the file's reads and writes of areas, its opening and its rewrite are LISTAREA's,
// its sort and its swaps ALL's. A failure is reported in the innermost tagged procedure or call it
// unwound through.
#pragma once

#include <string_view>
#include <utility>

#include "areafile/failure.h"

namespace windows {

enum class Module { kNone, kAbout, kListarea, kMain, kAll };
std::string_view ModuleName(Module module);  // "ABOUT", "LISTAREA", "MAIN", "ALL"; "" for none

using areafile::CodePosition;

// Tags the procedure it is declared in with its module for as long as the procedure runs:
//   void RefreshAreaList(ProgramState& state) { ModuleScope scope(Module::kAll); ... }
// While an exception unwinds through a tagged procedure, the innermost one records itself, so a
// failure raised outside our own code (out of memory, say) is still reported in its module.
class ModuleScope {
 public:
  explicit ModuleScope(Module module, CodePosition where = CodePosition::Here());
  ~ModuleScope();
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;

 private:
  Module previous_;
  CodePosition previous_where_;
  Module module_;
  CodePosition where_;
  int uncaught_at_entry_;
};

// Makes one call tagged with a module, and gives back what the call returns:
//   InModule(Module::kAll, [&] { state.file->SortAreas(); });
template <typename Call>
decltype(auto) InModule(Module module, Call&& call, CodePosition where = CodePosition::Here()) {
  ModuleScope scope(module, where);
  return std::forward<Call>(call)();
}

// The innermost module tag active now, and where it stands.
Module CurrentModule();
CodePosition CurrentProcedure();

// The module and place that the innermost tagged procedure recorded while the last exception
// unwound through it; Module::kNone when no tagged procedure was unwound.
struct UnwoundProcedure {
  Module module = Module::kNone;
  CodePosition where;
};
UnwoundProcedure LastUnwoundProcedure();

}  // namespace windows
