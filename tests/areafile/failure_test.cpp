// SPDX-License-Identifier: MIT
#include "areafile/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace areafile {
namespace {

// Pins the texts that failure codes and errno values turn into, and the source position a Failure
// keeps. Codes are checked first through the plain lookup and through a constructed Failure, then
// errno values through FromErrno. The tests share no state, so their order does not matter.
TEST(Failure, TextOfEveryCode) {
  const struct {
    FailureCode code;
    const char* text;
  } cases[] = {
      {FailureCode::kIllegalFunctionCall, "Illegal function call"},
      {FailureCode::kOverflow, "Overflow"},
      {FailureCode::kOutOfMemory, "Out of memory"},
      {FailureCode::kFileNotFound, "File not found"},
      {FailureCode::kDeviceIoError, "Device I/O error"},
      {FailureCode::kFileAlreadyExists, "File already exists"},
      {FailureCode::kDiskFull, "Disk full"},
      {FailureCode::kBadRecordNumber, "Bad record number"},
      {FailureCode::kTooManyFiles, "Too many files"},
      {FailureCode::kPermissionDenied, "Permission denied"},
      {FailureCode::kDiskNotReady, "Disk not ready"},
      {FailureCode::kDiskMediaError, "Disk-media error"},
      {FailureCode::kPathFileAccessError, "Path/File access error"},
      {FailureCode::kPathNotFound, "Path not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureText(c.code), c.text);
    EXPECT_EQ(Failure(c.code).Text(), c.text);
    EXPECT_STREQ(Failure(c.code).what(), c.text);
  }
  // The bare code has no text in the lookup, and a Failure built from it carries no system text
  // either, so Text() falls back to a fixed wording instead of an empty message.
  EXPECT_EQ(FailureText(FailureCode::kOwnText), "");
  EXPECT_EQ(Failure(FailureCode::kOwnText).Text(), "Unprintable error");
}

TEST(Failure, OperatingSystemErrorsTakeTheNearestText) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EIO, "Device I/O error"},
      {EACCES, "Permission denied"},
      {EPERM, "Permission denied"},
      {EROFS, "Permission denied"},
      {ENOENT, "File not found"},
      {EEXIST, "File already exists"},
      {EMFILE, "Too many files"},
      {ENFILE, "Too many files"},
      {ENOMEM, "Out of memory"},
      {ENOTDIR, "Path not found"},
      {EBADF, "Illegal function call"},
      {EINVAL, "Illegal function call"},
      {EISDIR, "Path/File access error"},
      {ELOOP, "Path/File access error"},
      {ENXIO, "Disk not ready"},
      {EMEDIUMTYPE, "Disk-media error"},
      {EOVERFLOW, "Overflow"},
  };
  for (const auto& c : cases) {
    // Several rows expect the same text, such as ENOSPC and EDQUOT with "Disk full", so the
    // system's wording is printed to tell which errno failed.
    EXPECT_EQ(Failure::FromErrno(c.error).Text(), c.text) << std::strerror(c.error);
  }
  // An error no text of the table is near shows the system's own text.
  for (int error : {EAGAIN, ECONNRESET, EPIPE}) {
    const Failure failure = Failure::FromErrno(error);
    EXPECT_EQ(failure.Code(), FailureCode::kOwnText);
    // Compared with strerror at run time because its wording depends on the C library.
    EXPECT_EQ(failure.Text(), std::strerror(error));
  }
}

TEST(Failure, RemembersWhereItWasRaised) {
  // The failure must be constructed on the very next line: anything inserted between the two
  // shifts it and breaks the line check.
  const int line = __LINE__ + 1;
  const Failure failure(FailureCode::kDiskFull);
  EXPECT_EQ(failure.Where().line, static_cast<unsigned>(line));
  // Only the file name is searched for, as the directory part depends on how the compiler was
  // invoked.
  EXPECT_NE(std::string(failure.Where().file).find("failure_test.cpp"), std::string::npos);
}

}  // namespace
}  // namespace areafile
