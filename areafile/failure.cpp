// SPDX-License-Identifier: MIT
#include "areafile/failure.h"

#include <cerrno>
#include <cstring>

namespace areafile {

// Turns failure codes and errno values into Failure exceptions that carry a code, a text and the
// place of the raise. A caller's code brings its fixed wording from the switch here; an errno
// value is first mapped to its nearest code and keeps the system's wording when none is near. Both
// routes, and text worded by the caller, end in the private constructor, which replaces an empty
// text.
std::string_view FailureText(FailureCode code) {
  switch (code) {
    case FailureCode::kIllegalFunctionCall:
      return "Illegal function call";
    case FailureCode::kOverflow:
      return "Overflow";
    case FailureCode::kOutOfMemory:
      return "Out of memory";
    case FailureCode::kFileNotFound:
      return "File not found";
    case FailureCode::kDeviceIoError:
      return "Device I/O error";
    case FailureCode::kFileAlreadyExists:
      return "File already exists";
    case FailureCode::kDiskFull:
      return "Disk full";
    case FailureCode::kBadRecordNumber:
      return "Bad record number";
    case FailureCode::kTooManyFiles:
      return "Too many files";
    case FailureCode::kPermissionDenied:
      return "Permission denied";
    case FailureCode::kDiskNotReady:
      return "Disk not ready";
    case FailureCode::kDiskMediaError:
      return "Disk-media error";
    case FailureCode::kPathFileAccessError:
      return "Path/File access error";
    case FailureCode::kPathNotFound:
      return "Path not found";
    case FailureCode::kOwnText:
      break;
  }
  // Reached for kOwnText and for a value outside the enumeration; the private constructor replaces
  // this empty text with kUnprintableError.
  return "";
}

namespace {

// The nearest code of an operating-system error (ENOSPC gives kDiskFull); kOwnText when none is
// near, in which case the error's own text is shown.
FailureCode FailureCodeForErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file cannot grow any further
      return FailureCode::kDiskFull;
    case EIO:
      return FailureCode::kDeviceIoError;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return FailureCode::kPermissionDenied;
    // ENOENT also arises when a directory on the way is missing; the errno value does not tell the
    // two cases apart, so both read "File not found".
    case ENOENT:
      return FailureCode::kFileNotFound;
    case EEXIST:
    case ENOTEMPTY:
      return FailureCode::kFileAlreadyExists;
    case EMFILE:
    case ENFILE:
      return FailureCode::kTooManyFiles;
    case ENOMEM:
      return FailureCode::kOutOfMemory;
    // Here a component used as a directory exists but is something else, so the path is at fault
    // rather than the file's name.
    case ENOTDIR:
      return FailureCode::kPathNotFound;
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EXDEV:
      return FailureCode::kPathFileAccessError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return FailureCode::kDiskNotReady;
    case EMEDIUMTYPE:
      return FailureCode::kDiskMediaError;
    case EOVERFLOW:
    case ERANGE:
      return FailureCode::kOverflow;
    case EBADF:  // an operation on a file that is not open (for this use)
    case EINVAL:
      return FailureCode::kIllegalFunctionCall;
    default:
      return FailureCode::kOwnText;
  }
}

}  // namespace

// Given kOwnText, this finds no wording and the failure reads "Unprintable error"; a failure with
// its own words has to come through WithText or FromErrno.
Failure::Failure(FailureCode code, CodePosition where)
    : Failure(code, std::string(FailureText(code)), where) {}

// ENOSPC becomes kDiskFull with the text "Disk full". The errno value itself is not kept, so a
// handler can tell apart only what the codes tell apart.
Failure Failure::FromErrno(int error, CodePosition where) {
  const FailureCode code = FailureCodeForErrno(error);
  if (code != FailureCode::kOwnText) return Failure(code, where);
  // The text is copied into a string at once, because a later strerror call may overwrite the
  // buffer behind this pointer.
  const char* text = std::strerror(error);
  return Failure(code, text != nullptr ? std::string(text) : std::string(), where);
}

Failure Failure::WithText(std::string text, CodePosition where) {
  return Failure(FailureCode::kOwnText, std::move(text), where);
}

Failure::Failure(FailureCode code, std::string text, CodePosition where)
    : code_(code),
      text_(text.empty() ? std::string(kUnprintableError) : std::move(text)),
      where_(where) {}

}  // namespace areafile
