// SPDX-License-Identifier: MIT
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "areafile/failure.h"

namespace app {
namespace {

using areafile::Failure;
using areafile::FailureCode;
using windows::InModule;
using windows::Module;

// The padding is visible in the blanks before "at": MAIN has four letters, so four blanks of
// padding and the separating one make five; ALL gets six, and LISTAREA, already eight long, just
// the one.
TEST(FailureReport, LineHasTheFixedShapeWithTheModulePaddedToEight) {
  const struct {
    Module module;
    const char* line;
  } cases[] = {
      {Module::kListarea, "Disk full in line 0 of module LISTAREA at address 1234:00AB"},
      {Module::kMain, "Disk full in line 0 of module MAIN     at address 1234:00AB"},
      {Module::kAll, "Disk full in line 0 of module ALL      at address 1234:00AB"},
  };
  for (const auto& c : cases) {
    const FailureReport report{"Disk full", c.module, "1234:00AB", ""};
    EXPECT_EQ(report.Line(), c.line);
  }
  // A failure that concerns another file than the area file names it first.
  const FailureReport scratch{"File already exists", Module::kListarea, "1234:00AB", "TEMPTXT.DAT"};
  EXPECT_EQ(scratch.Line(),
            "TEMPTXT.DAT: File already exists in line 0 of module LISTAREA at address 1234:00AB");
}

TEST(FailureReport, PositionIsTwoGroupsOfFourUpperCaseHexDigits) {
  const std::regex shape("[0-9A-F]{4}:[0-9A-F]{4}");
  // The line number is written in hexadecimal with leading zeros: 171 is 10 * 16 + 11, hence 00AB
  // below.
  EXPECT_TRUE(std::regex_match(FailurePosition("/src/areafile/area_file.cpp", 171), shape));
  // The second group is the line; the first depends only on the file's base name.
  EXPECT_EQ(FailurePosition("a/area_file.cpp", 171).substr(5), "00AB");
  // Directory and line both differ here, so equal first groups can come only from the shared base
  // name. The next check keeps the line equal and changes the name instead.
  EXPECT_EQ(FailurePosition("a/area_file.cpp", 1).substr(0, 4),
            FailurePosition("b/c/area_file.cpp", 2).substr(0, 4));
  EXPECT_NE(FailurePosition("area_file.cpp", 1).substr(0, 4),
            FailurePosition("convert.cpp", 1).substr(0, 4));
}

// Runs `raise` and returns the report of whatever it throws. ReportCurrentException() takes no
// argument and works on the exception being handled, so it has to be called inside the catch
// block; `catch (...)` also lets through types that do not derive from std::exception, such as the
// int thrown below.
FailureReport ReportOf(const std::function<void()>& raise) {
  try {
    raise();
  } catch (...) {
    return ReportCurrentException();
  }
  // ADD_FAILURE records the failure and carries on, which a function returning a value needs: the
  // fatal ASSERT_ macros return without one.
  ADD_FAILURE() << "nothing was raised";
  return {};
}

TEST(FailureReport, TextComesFromTheFailureOrTheExceptionOrStandsInAsUnprintable) {
  EXPECT_EQ(ReportOf([] { throw Failure::FromErrno(ENOSPC); }).text, "Disk full");
  EXPECT_EQ(ReportOf([] { throw std::bad_alloc(); }).text, "Out of memory");
  EXPECT_EQ(ReportOf([] { throw std::runtime_error("Widget lost"); }).text, "Widget lost");
  EXPECT_EQ(ReportOf([] { throw std::runtime_error(""); }).text, "Unprintable error");
  EXPECT_EQ(ReportOf([] { throw 42; }).text, "Unprintable error");
  // The file a failure concerns comes with it.
  EXPECT_EQ(ReportOf([] { throw Failure::FromErrno(EEXIST).ConcerningFile("TEMPTXT.DAT"); }).file,
            "TEMPTXT.DAT");
}

TEST(FailureReport, ModuleIsTheInnermostTagAndPositionWhereTheFailureWasRaised) {
  const windows::CodePosition raised_at{"src/areafile/file_calls.cpp", 40, ""};
  const auto disk_full_in_all = [&] {
    InModule(Module::kMain, [&] {
      InModule(Module::kAll, [&] { throw Failure(FailureCode::kDiskFull, raised_at); });
    });
  };
  // The exception leaves the kAll tag first and then passes through kMain, so this fails if an
  // outer tag replaces the module that an inner one has already set.
  const FailureReport disk_full = ReportOf(disk_full_in_all);
  EXPECT_EQ(disk_full.module, Module::kAll);
  EXPECT_EQ(disk_full.text, "Disk full");
  EXPECT_EQ(disk_full.position, FailurePosition("file_calls.cpp", 40));

  // A failure from outside our code is placed where its tag stands.
  const windows::CodePosition tag_at{"src/windows/main.cpp", 12, ""};
  const FailureReport foreign = ReportOf([&] {
    InModule(
        Module::kMain, [] { throw std::bad_alloc(); }, tag_at);
  });
  EXPECT_EQ(foreign.module, Module::kMain);
  EXPECT_EQ(foreign.text, "Out of memory");
  EXPECT_EQ(foreign.position, FailurePosition("main.cpp", 12));

  // Without any InModule around the throw there is no tag to take the module from.
  EXPECT_EQ(ReportOf([] { throw std::bad_alloc(); }).module, Module::kNone);
}

// A terminal gets the line on a line of its own, a file exactly the line; neither the prompt.
TEST(FailureReport, WithoutAConsoleOnlyTheLineIsWritten) {
  const struct {
    ReportTo to;
    const char* written;
  } cases[] = {
      {ReportTo::kTerminal, "\nDisk full in line 0 of module LISTAREA at address 0001:0002\n"},
      {ReportTo::kFile, "Disk full in line 0 of module LISTAREA at address 0001:0002\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    // The report's fields are given in the order text, module, position, file. The empty file
    // leaves out the name prefix, and comparing the whole stream catches any extra output.
    ShowFailureReport({"Disk full", Module::kListarea, "0001:0002", ""}, out, c.to);
    EXPECT_EQ(out.str(), c.written);
  }
}

}  // namespace
}  // namespace app
