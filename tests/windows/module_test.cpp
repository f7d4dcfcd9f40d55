// SPDX-License-Identifier: MIT
#include "windows/module.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "areafile/failure.h"
#include "windows/program.h"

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

// The tag of the failure that leaves `raise`.
ModuleFailure TagOf(const std::function<void()>& raise) {
  // Only a ModuleFailure is caught; an exception that left untagged passes on to the test, which
  // then fails with it.
  try {
    raise();
  } catch (const ModuleFailure& tagged) {
    // The copy carries the original exception in its `failure` member, so a test can rethrow it
    // after this handler has ended.
    return tagged;
  }
  // ADD_FAILURE does not leave the function, so a default tag is still returned and the test runs
  // on.
  ADD_FAILURE() << "no tagged failure left the call";
  return {};
}

TEST(InModule, AFailureTakesTheModuleAndPlaceOfTheInnermostTagItLeaves) {
  const auto out_of_memory_in_all = [] { InModule(Module::kAll, [] { throw std::bad_alloc(); }); };
  // `__LINE__ - 1` means the line above, so the inner InModule call has to stay there, on one
  // line.
  const unsigned line = __LINE__ - 1;
  // The outer call stands on another line and names another module, so a tag overwritten on the
  // way out would show in both checks.
  const ModuleFailure tagged = TagOf([&] { InModule(Module::kMain, out_of_memory_in_all); });
  EXPECT_EQ(tagged.module, Module::kAll);
  EXPECT_EQ(tagged.where.line, line);
  EXPECT_NE(std::string(tagged.where.file).find("module_test.cpp"), std::string::npos);
  EXPECT_THROW(std::rethrow_exception(tagged.failure), std::bad_alloc);
}

TEST(InModule, GivesBackTheResultAndLetsTheProgramsEndPassUntagged) {
  EXPECT_EQ(InModule(Module::kAll, [] { return 7; }), 7);
  EXPECT_THROW(InModule(Module::kListarea, [] { EndProgram(); }), ProgramEnd);
}

TEST(BindInModule, RunsTheProcedureWithItsIndexAndTagsItsFailuresAtTheBinding) {
  int index_seen = -1;
  const auto procedure = [&](int index) {
    index_seen = index;
    if (index == 5) throw Failure(FailureCode::kDiskFull);
  };
  // Names the BindInModule line below: a failure is placed there, not where the procedure is later
  // run.
  const unsigned line = __LINE__ + 1;
  const auto binding = BindInModule(Module::kMain, "Command", forms::Event::kClick, procedure);
  EXPECT_EQ(binding.control, "Command");
  EXPECT_EQ(binding.event, forms::Event::kClick);
  binding.procedure(3);
  EXPECT_EQ(index_seen, 3);

  const ModuleFailure tagged = TagOf([&] { binding.procedure(5); });
  EXPECT_EQ(tagged.module, Module::kMain);
  EXPECT_EQ(tagged.where.line, line);
  EXPECT_THROW(std::rethrow_exception(tagged.failure), Failure);
}

}  // namespace
}  // namespace windows
