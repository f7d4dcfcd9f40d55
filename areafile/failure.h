// SPDX-License-Identifier: MIT
// The run-time failures that the program does not handle itself: their codes, their texts and
// the place in the sources where each was raised.
//
// A failure travels as an exception to the top level, which reports it in one line and ends the
// program with status 255.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "base/code_position.h"

namespace areafile {

using base::CodePosition;

// The failures the program's file, text and number operations can meet.
enum class FailureCode {
  kOwnText,  // a failure that brings a text of its own
  kIllegalFunctionCall,
  kOverflow,
  kOutOfMemory,
  kFileNotFound,
  kDeviceIoError,
  kFileAlreadyExists,
  kDiskFull,
  kBadRecordNumber,
  kTooManyFiles,
  kPermissionDenied,
  kDiskNotReady,
  kDiskMediaError,
  kPathFileAccessError,
  kPathNotFound,
};

// The operator's text of a code: "Disk full" for kDiskFull; empty for kOwnText.
std::string_view FailureText(FailureCode code);

// The text shown for a failure that has no text of its own.
inline constexpr std::string_view kUnprintableError = "Unprintable error";

class Failure : public std::exception {
 public:
  explicit Failure(FailureCode code, CodePosition where = CodePosition::Here());
  // An operating-system error: its nearest code's text, or the system's own text for the error.
  static Failure FromErrno(int error, CodePosition where = CodePosition::Here());
  // A failure the program words itself (kOwnText).
  static Failure WithText(std::string text, CodePosition where = CodePosition::Here());

  FailureCode Code() const { return code_; }
  // The text the operator sees; never empty (kUnprintableError stands in).
  const std::string& Text() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }
  const CodePosition& Where() const { return where_; }
  // The file the failure concerns when it is not the area file itself (the scratch file of the
  // rewrite), so that the report can name it; empty otherwise.
  const std::string& File() const { return file_; }
  Failure& ConcerningFile(std::string file) {
    file_ = std::move(file);
    return *this;
  }

 private:
  Failure(FailureCode code, std::string text, CodePosition where);
  FailureCode code_;
  std::string text_;
  CodePosition where_;
  std::string file_;
};

}  // namespace areafile
