// SPDX-License-Identifier: MIT
#include "areafile/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace areafile {
namespace {

TEST(Failure, TextOfEveryCode) {
  const struct {
    FailureCode code;
    int number;
    const char* text;
  } cases[] = {
      {FailureCode::kIllegalFunctionCall, 5, "Illegal function call"},
      {FailureCode::kOverflow, 6, "Overflow"},
      {FailureCode::kOutOfMemory, 7, "Out of memory"},
      {FailureCode::kOutOfStringSpace, 14, "Out of string space"},
      {FailureCode::kFileNotFound, 53, "File not found"},
      {FailureCode::kDeviceIoError, 57, "Device I/O error"},
      {FailureCode::kFileAlreadyExists, 58, "File already exists"},
      {FailureCode::kDiskFull, 61, "Disk full"},
      {FailureCode::kBadRecordNumber, 63, "Bad record number"},
      {FailureCode::kTooManyFiles, 67, "Too many files"},
      {FailureCode::kPermissionDenied, 70, "Permission denied"},
      {FailureCode::kDiskNotReady, 71, "Disk not ready"},
      {FailureCode::kDiskMediaError, 72, "Disk-media error"},
      {FailureCode::kPathFileAccessError, 75, "Path/File access error"},
      {FailureCode::kPathNotFound, 76, "Path not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.code), c.number);
    EXPECT_EQ(FailureText(c.code), c.text);
    EXPECT_EQ(Failure(c.code).Text(), c.text);
    EXPECT_STREQ(Failure(c.code).what(), c.text);
  }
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Failure::FromErrno(c.error).Text(), c.text) << std::strerror(c.error);
  }
  // An error no text of the table is near shows the system's own text.
  for (int error : {EAGAIN, ECONNRESET, EPIPE}) {
    EXPECT_EQ(FailureCodeForErrno(error), FailureCode::kOwnText);
    const Failure failure = Failure::FromErrno(error);
    EXPECT_EQ(failure.Code(), FailureCode::kOwnText);
    EXPECT_EQ(failure.Text(), std::strerror(error));
  }
}

TEST(Failure, RemembersWhereItWasRaised) {
  const int line = __LINE__ + 1;
  const Failure failure(FailureCode::kDiskFull);
  EXPECT_EQ(failure.Where().line, static_cast<unsigned>(line));
  EXPECT_NE(std::string(failure.Where().file).find("failure_test.cpp"), std::string::npos);
}

}  // namespace
}  // namespace areafile
