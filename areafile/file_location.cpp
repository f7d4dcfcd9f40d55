// SPDX-License-Identifier: MIT
#include "areafile/file_location.h"

#include <cerrno>
#include <vector>

#include "areafile/area_file.h"
#include "areafile/file_calls.h"
#include "codepage/ascii.h"

namespace areafile {
namespace {

// lstat of `path`; false when there is nothing of that name.
bool LookUp(FileServices& services, const std::string& path, FileInfo& info) {
  const int rc = RetryingInterrupted([&] { return services.LookUp(path.c_str(), info); });
  if (rc == ENOENT || rc == ENOTDIR) return false;
  Check(rc);
  return true;
}

// The path to open for `path`, whose look-up gave `info`.
std::string Resolve(FileServices& services, const std::string& path, FileInfo& info) {
  if (info.regular) return path;
  // Only a regular file counts: a directory or a device of that name is not the file.
  if (!info.link) return "";
  std::string target;
  const int rc = RetryingInterrupted([&] { return services.ResolvePath(path.c_str(), target); });
  // A link to nothing, or a loop of links, names no file.
  if (rc == ENOENT || rc == ENOTDIR || rc == ELOOP) return "";
  Check(rc);
  if (!LookUp(services, target, info)) return "";
  return info.regular ? target : "";
}

// The one entry of the current directory that is VIVUDUZ.DAT in another case, or "": what a
// directory search of a case-blind file system finds, the letters compared as ASCII whatever
// the locale says a letter is.
std::string FindInAnyCase(FileServices& services) {
  std::vector<std::string> names;
  Check(RetryingInterrupted([&] { return services.ListDirectory(".", names); }));
  std::string found;
  for (const std::string& name : names) {
    if (!codepage::EqualsIgnoringAsciiCase(name, kAreaFileName)) continue;
    // Several spellings of one name: which of them the operator means cannot be told.
    if (!found.empty()) return "";
    found = name;
  }
  return found;
}

}  // namespace

std::string ResolveAreaFile(FileServices& services, const std::string& path, FileInfo& info) {
  if (!LookUp(services, path, info)) return "";
  return Resolve(services, path, info);
}

std::string LocateAreaFile(FileServices& services) {
  FileInfo info;
  if (LookUp(services, kAreaFileName, info)) return Resolve(services, kAreaFileName, info);
  const std::string entry = FindInAnyCase(services);
  if (entry.empty() || !LookUp(services, entry, info)) return "";
  return Resolve(services, entry, info);
}

std::string FileNameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BesidePath(const std::string& path, const char* name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return name;
  return path.substr(0, slash + 1) + name;
}

}  // namespace areafile
