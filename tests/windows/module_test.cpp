// SPDX-License-Identifier: MIT
#include "windows/module.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace windows {
namespace {

using areafile::Failure;
using areafile::FailureCode;

TEST(Module, Names) {
  EXPECT_EQ(ModuleName(Module::kAbout), "ABOUT");
  EXPECT_EQ(ModuleName(Module::kListarea), "LISTAREA");
  EXPECT_EQ(ModuleName(Module::kMain), "MAIN");
  EXPECT_EQ(ModuleName(Module::kAll), "ALL");
  EXPECT_EQ(ModuleName(Module::kNone), "");
}

Module ModuleOfFailureIn(Module outer, Module inner) {
  try {
    ModuleScope outer_scope(outer);
    ModuleScope inner_scope(inner);
    throw Failure(FailureCode::kDiskFull);
  } catch (const Failure&) {
    return LastUnwoundProcedure().module;
  }
}

TEST(ModuleScope, TagsTheProceduresItIsDeclaredInInnermostFirst) {
  EXPECT_EQ(CurrentModule(), Module::kNone);
  {
    const unsigned line = __LINE__ + 1;
    ModuleScope scope(Module::kListarea);
    EXPECT_EQ(CurrentModule(), Module::kListarea);
    // The tag remembers where it stands: the position a foreign failure is reported at.
    EXPECT_EQ(CurrentProcedure().line, line);
    EXPECT_NE(std::string(CurrentProcedure().file).find("module_test.cpp"), std::string::npos);
    EXPECT_EQ(ModuleOfFailureIn(Module::kMain, Module::kAll), Module::kAll);
    EXPECT_EQ(CurrentModule(), Module::kListarea);
  }
  EXPECT_EQ(CurrentModule(), Module::kNone);
}

[[noreturn]] void RunOutOfMemoryIn(Module module) {
  ModuleScope scope(module);
  throw std::bad_alloc();
}

void CallInAll(Module inner) {
  ModuleScope scope(Module::kAll);
  RunOutOfMemoryIn(inner);
}

TEST(ModuleScope, TheInnermostProcedureAnExceptionLeavesRecordsItself) {
  EXPECT_THROW(CallInAll(Module::kListarea), std::bad_alloc);
  EXPECT_EQ(LastUnwoundProcedure().module, Module::kListarea);
  EXPECT_NE(std::string(LastUnwoundProcedure().where.function).find("RunOutOfMemoryIn"),
            std::string::npos);

  // A later exception records its own innermost procedure, not the earlier one's.
  EXPECT_THROW(CallInAll(Module::kMain), std::bad_alloc);
  EXPECT_EQ(LastUnwoundProcedure().module, Module::kMain);
  EXPECT_THROW(RunOutOfMemoryIn(Module::kAbout), std::bad_alloc);
  EXPECT_EQ(LastUnwoundProcedure().module, Module::kAbout);
  EXPECT_EQ(CurrentModule(), Module::kNone);
}

TEST(InModule, TagsOneCallAtItsPlaceAndGivesBackItsResult) {
  ModuleScope scope(Module::kMain);
  const unsigned line = __LINE__ + 1;
  EXPECT_EQ(InModule(Module::kAll, [] { return CurrentModule(); }), Module::kAll);
  EXPECT_EQ(CurrentModule(), Module::kMain);

  EXPECT_THROW(InModule(Module::kListarea, [] { throw Failure(FailureCode::kDiskFull); }), Failure);
  EXPECT_EQ(LastUnwoundProcedure().module, Module::kListarea);
  EXPECT_EQ(LastUnwoundProcedure().where.line, line + 3);
  EXPECT_EQ(CurrentModule(), Module::kMain);
}

}  // namespace
}  // namespace windows
