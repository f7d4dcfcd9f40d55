// The run-time failures that the program does not handle itself, and the module tags that say
// in which module's procedure a failure arose.
//
// A failure travels as an exception to the top level, which reports it in one line and ends the
// program with status 255. Every procedure tags itself once, where it is defined, with a
// ModuleScope; a Failure remembers the innermost tag that was active when it was raised.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace areafile {

// A place in the sources: the file, the line and the function. Used as a default argument,
// Here() gives the place of the call.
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

// The program's modules as they are named in a failure report.
enum class Module { kNone, kAbout, kListarea, kMain, kAll };
std::string_view ModuleName(Module module);  // "ABOUT", "LISTAREA", "MAIN", "ALL"; "" for none

// The failures the program's file, text and number operations can meet.
enum class FailureCode {
  kOwnText = 0,  // a failure that brings a text of its own
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kBadRecordNumber = 63,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The operator's text of a code: "Disk full" for kDiskFull; empty for kOwnText.
std::string_view FailureText(FailureCode code);

// The nearest code of an operating-system error (ENOSPC gives kDiskFull); kOwnText when none is
// near, in which case the error's own text is shown.
FailureCode FailureCodeForErrno(int error);

// The text shown for a failure that has no text of its own.
inline constexpr std::string_view kUnprintableError = "Unprintable error";

class Failure : public std::exception {
 public:
  explicit Failure(FailureCode code, CodePosition where = CodePosition::Here());
  // An operating-system error: its nearest code's text, or the system's own text for the error.
  static Failure FromErrno(int error, CodePosition where = CodePosition::Here());

  FailureCode Code() const { return code_; }
  // The text the operator sees; never empty (kUnprintableError stands in).
  const std::string& Text() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }
  const CodePosition& Where() const { return where_; }
  Module RaisedIn() const { return module_; }

 private:
  Failure(FailureCode code, std::string text, CodePosition where);
  FailureCode code_;
  std::string text_;
  CodePosition where_;
  Module module_;
};

// Tags the procedure it is declared in with its module for as long as the procedure runs:
//   void SortAreas() { ModuleScope scope(Module::kAll); ... }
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

// The innermost module tag active now, and where its procedure is defined.
Module CurrentModule();
CodePosition CurrentProcedure();

// The module and procedure that the innermost tagged procedure recorded while the last
// exception unwound through it; Module::kNone when no tagged procedure was unwound.
struct UnwoundProcedure {
  Module module = Module::kNone;
  CodePosition where;
};
UnwoundProcedure LastUnwoundProcedure();

}  // namespace areafile
