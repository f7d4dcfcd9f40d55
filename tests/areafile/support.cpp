// SPDX-License-Identifier: MIT
#include "support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "areafile/convert.h"
#include "areafile/exchange_redo.h"

namespace areafile::testing {

// Gives a test an empty directory of its own and makes it the current one, so that the bare file
// names used by the tests and helpers land there. The old directory is noted first because
// TearDown has to go back to it.
void InTempDir::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "areafile-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string; after the
  // call it holds the real name. On failure the assertion returns from here, before the current
  // directory is changed.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

// Steps out of the directory before deleting it, so that the process is not left with a current
// directory that no longer exists.
void InTempDir::TearDown() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(dir_);
}

// Derives the fields it sets from the id, so a record that was mixed up, half copied or put in the
// wrong place compares unequal even when descriptions repeat. Id 5 gives access level 5, preview
// 1, CD-ROM 2, privileged securities 50, 51 and so on, and a tail of 35, 36 and so on.
FileAreaRecord Area(std::string_view description, int id) {
  FileAreaRecord record;
  StringStore(description, record.Description());
  StringStore("C:\\FILES\\" + std::to_string(id) + "\\", record.FilePath());
  StringStore("C:\\UPLOAD\\" + std::to_string(id) + "\\", record.UploadPath());
  record.SetAccessLevel(static_cast<std::int16_t>(id));
  record.SetFlagByte(Flag::kPreview, static_cast<std::uint8_t>(id % 2));
  record.SetFlagByte(Flag::kCdRom, static_cast<std::uint8_t>(id % 3));
  for (std::size_t k = 0; k < layout::kPrivilegedSecurityCount; ++k) {
    record.SetPrivilegedSecurity(k, static_cast<std::int16_t>(id * 10 + static_cast<int>(k)));
  }
  for (std::size_t k = 0; k < layout::kRecordTailSize; ++k) {
    // The cast keeps the low eight bits, so the pattern wraps: id 37 starts its tail at 259 - 256
    // = 3.
    record.bytes[layout::kRecordTail + k] = static_cast<std::uint8_t>(id * 7 + static_cast<int>(k));
  }
  return record;
}

// Ids count from 1 in the order given, so two areas with the same description still differ in
// their other fields, which shows whether equal keys kept their order.
std::vector<FileAreaRecord> Areas(std::initializer_list<std::string_view> descriptions) {
  std::vector<FileAreaRecord> records;
  for (std::string_view description : descriptions) {
    records.push_back(Area(description, static_cast<int>(records.size()) + 1));
  }
  return records;
}

// From ten areas on, the numbers do not follow the byte order of the descriptions: "Area 10" sorts
// before "Area 2".
std::vector<FileAreaRecord> NumberedAreas(int n) {
  std::vector<FileAreaRecord> records;
  for (int id = 1; id <= n; ++id)
    records.push_back(Area("Area " + std::to_string(id), id));
  return records;
}

std::vector<std::uint8_t> Bytes(const std::vector<FileAreaRecord>& records) {
  std::vector<std::uint8_t> bytes;
  for (const FileAreaRecord& record : records) {
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

// The trailing bytes follow the last record directly. Four records and "tail" make a file four
// bytes longer than a whole number of records.
void WriteBoard(const std::vector<FileAreaRecord>& records, std::string_view trailing,
                const char* name) {
  std::vector<std::uint8_t> bytes = Bytes(records);
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  WriteBytes(bytes, name);
}

// Numbers count from 1 and may repeat: {3, 1} copies areas[2], then areas[0]. Each must lie
// between 1 and the number of areas, as the index is not checked.
std::vector<FileAreaRecord> Pick(const std::vector<FileAreaRecord>& areas,
                                 std::initializer_list<int> numbers) {
  std::vector<FileAreaRecord> picked;
  for (int n : numbers)
    picked.push_back(areas[static_cast<std::size_t>(n - 1)]);
  return picked;
}

// Because this removes the redo record, a test that wants one must leave it after writing the
// board, not before.
void WriteBytes(const std::vector<std::uint8_t>& bytes, const char* name) {
  // A board written afresh has no exchange pending beside it.
  std::filesystem::remove(RedoPathFor(name));
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

// Opening at the end makes tellg report the size. A file that cannot be opened gives an empty
// result, the same as an empty file, so use Exists where the difference matters.
std::vector<std::uint8_t> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The division drops an incomplete record at the end: four records and "tail" read back as four.
// Compare FileBytes when the trailing bytes matter.
std::vector<FileAreaRecord> FileRecords(const char* name) {
  const std::vector<std::uint8_t> bytes = FileBytes(name);
  std::vector<FileAreaRecord> records(bytes.size() / kRecordSize);
  for (std::size_t n = 0; n < records.size(); ++n) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize), kRecordSize,
                records[n].bytes.begin());
  }
  return records;
}

// Looks at the name itself without following a link, so a symbolic link whose target is gone still
// counts as existing.
bool Exists(const char* name) {
  return std::filesystem::exists(std::filesystem::symlink_status(name));
}

const char* CallName(Call call) {
  switch (call) {
    case Call::kLookUp:
      return "LookUp";
    case Call::kResolvePath:
      return "ResolvePath";
    case Call::kListDirectory:
      return "ListDirectory";
    case Call::kTruncate:
      return "Truncate";
    case Call::kChangeOwner:
      return "ChangeOwner";
    case Call::kOpen:
      return "Open";
    case Call::kStat:
      return "Stat";
    case Call::kReadAt:
      return "ReadAt";
    case Call::kWriteAt:
      return "WriteAt";
    case Call::kSync:
      return "Sync";
    case Call::kSyncData:
      return "SyncData";
    case Call::kChangeMode:
      return "ChangeMode";
    case Call::kClose:
      return "Close";
    case Call::kRemove:
      return "Remove";
    case Call::kRename:
      return "Rename";
    case Call::kSyncDirectory:
      return "SyncDirectory";
    case Call::kMap:
      return "Map";
    case Call::kMapForWriting:
      return "MapForWriting";
    case Call::kLockRange:
      return "LockRange";
    case Call::kReadText:
      return "ReadText";
  }
  return "?";
}

// Notes the call before asking Before, so a call that is made to fail is in the log too. A result
// other than 0 is an error code that the caller returns in place of the system's.
int ForwardingServices::Enter(Call call) {
  calls_.push_back(call);
  return Before(call);
}

int ForwardingServices::LookUp(const char* path, FileInfo& info) {
  if (int rc = Enter(Call::kLookUp)) return rc;
  return SystemFileServices().LookUp(path, info);
}

int ForwardingServices::ResolvePath(const char* path, std::string& resolved) {
  if (int rc = Enter(Call::kResolvePath)) return rc;
  return SystemFileServices().ResolvePath(path, resolved);
}

int ForwardingServices::ListDirectory(const char* directory, std::vector<std::string>& names) {
  if (int rc = Enter(Call::kListDirectory)) return rc;
  return SystemFileServices().ListDirectory(directory, names);
}

int ForwardingServices::Open(const char* name, int flags, mode_t mode, int& fd) {
  if (int rc = Enter(Call::kOpen)) return rc;
  const int rc = SystemFileServices().Open(name, flags, mode, fd);
  // Only a successful open has a descriptor to name. Entries are added at the end, which NameOf
  // relies on.
  if (rc == 0) names_.emplace_back(fd, name);
  return rc;
}

int ForwardingServices::Stat(int fd, FileInfo& info) {
  if (int rc = Enter(Call::kStat)) return rc;
  return SystemFileServices().Stat(fd, info);
}

int ForwardingServices::ReadAt(int fd, void* buffer, std::size_t count, off_t offset,
                               std::size_t& done) {
  if (int rc = Enter(Call::kReadAt)) return rc;
  return SystemFileServices().ReadAt(fd, buffer, Allowance(count), offset, done);
}

// Logs the bytes the system reported as written, not the bytes asked for, so a short write is
// replayed by Apply at its true length. The bytes are copied because the caller may reuse its
// buffer.
int ForwardingServices::WriteAt(int fd, const void* buffer, std::size_t count, off_t offset,
                                std::size_t& done) {
  if (int rc = Enter(Call::kWriteAt)) return rc;
  const int rc = SystemFileServices().WriteAt(fd, buffer, Allowance(count), offset, done);
  if (rc == 0) {
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    writes_.push_back(Write{NameOf(fd), offset, std::vector<std::uint8_t>(begin, begin + done)});
  }
  return rc;
}

// Descriptor numbers are reused and Close leaves the entries in place, so the search runs to the
// end and the latest match wins: if 5 was opened for one file, closed and opened for another, the
// second name is returned. An unknown descriptor gives an empty name.
std::string ForwardingServices::NameOf(int fd) const {
  std::string file;
  for (const auto& [open_fd, name] : names_) {
    if (open_fd == fd) file = name;
  }
  return file;
}

int ForwardingServices::Truncate(int fd, off_t length) {
  if (int rc = Enter(Call::kTruncate)) return rc;
  const int rc = SystemFileServices().Truncate(fd, length);
  // Kept in the same list as the writes, with the new length as its offset, because Apply must see
  // cuts and writes in the order they happened.
  if (rc == 0) writes_.push_back(Write{NameOf(fd), length, {}, true});
  return rc;
}

int ForwardingServices::Sync(int fd) {
  if (int rc = Enter(Call::kSync)) return rc;
  return SystemFileServices().Sync(fd);
}

int ForwardingServices::SyncData(int fd) {
  if (int rc = Enter(Call::kSyncData)) return rc;
  return SystemFileServices().SyncData(fd);
}

int ForwardingServices::ChangeMode(int fd, mode_t mode) {
  if (int rc = Enter(Call::kChangeMode)) return rc;
  return SystemFileServices().ChangeMode(fd, mode);
}

int ForwardingServices::ChangeOwner(int fd, uid_t owner, gid_t group) {
  if (int rc = Enter(Call::kChangeOwner)) return rc;
  return SystemFileServices().ChangeOwner(fd, owner, group);
}

// Unlike the other calls, this one reaches the system even when a failure is injected; otherwise
// the descriptor would stay open. The injected code takes precedence over the real result.
int ForwardingServices::Close(int fd) {
  const int injected = Enter(Call::kClose);
  const int rc = SystemFileServices().Close(fd);
  return injected != 0 ? injected : rc;
}

int ForwardingServices::Remove(const char* name) {
  if (int rc = Enter(Call::kRemove)) return rc;
  return SystemFileServices().Remove(name);
}

int ForwardingServices::Rename(const char* from, const char* to) {
  if (int rc = Enter(Call::kRename)) return rc;
  return SystemFileServices().Rename(from, to);
}

int ForwardingServices::SyncDirectory(const char* directory) {
  if (int rc = Enter(Call::kSyncDirectory)) return rc;
  return SystemFileServices().SyncDirectory(directory);
}

int ForwardingServices::Map(int fd, std::size_t length, const void*& address) {
  if (int rc = Enter(Call::kMap)) return rc;
  return SystemFileServices().Map(fd, length, address);
}

int ForwardingServices::MapForWriting(int fd, std::size_t length, void*& address) {
  if (int rc = Enter(Call::kMapForWriting)) return rc;
  return SystemFileServices().MapForWriting(fd, length, address);
}

// Has no result through which a failure could be reported, so it goes straight through without
// being logged or offered to Before.
void ForwardingServices::Unmap(const void* address, std::size_t length) {
  SystemFileServices().Unmap(address, length);
}

int ForwardingServices::LockRange(int fd, int command, struct flock& range) {
  if (int rc = Enter(Call::kLockRange)) return rc;
  return SystemFileServices().LockRange(fd, command, range);
}

int ForwardingServices::ReadText(const char* path, std::string& text) {
  if (int rc = Enter(Call::kReadText)) return rc;
  return SystemFileServices().ReadText(path, text);
}

// Interrupts every other call of a kind, starting with the first; the list holds the kinds whose
// last call was interrupted. ReadAt, ReadAt, WriteAt, ReadAt give EINTR, 0, EINTR, EINTR. A caller
// that simply tries again therefore succeeds the second time. Mapping calls are exempt.
int ChoppingServices::Before(Call call) {
  if (call == Call::kMap || call == Call::kMapForWriting) return 0;
  const auto last = std::find(interrupted_.begin(), interrupted_.end(), call);
  if (last != interrupted_.end()) {
    interrupted_.erase(last);
    return 0;
  }
  interrupted_.push_back(call);
  return EINTR;
}

// The action runs before the chosen call reaches the system: with 3, two counted calls have been
// made and the third has not. The count keeps rising, so it runs once. Under writes_only_, other
// calls are not counted.
int TriggerServices::Before(Call call) {
  if (writes_only_ && call != Call::kWriteAt) return 0;
  if (++seen_ == at_) action_();
  return 0;
}

// Rebuilds the board as it stood after the first `count` logged writes, from a copy of its
// starting bytes. Entries for other files, such as the redo record, change nothing here but still
// use up the count.
std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> bytes,
                                const std::vector<ForwardingServices::Write>& writes,
                                std::size_t count) {
  for (std::size_t k = 0; k < count && k < writes.size(); ++k) {
    const ForwardingServices::Write& write = writes[k];
    if (write.file != kAreaFileName) continue;
    if (write.truncation) {
      // A length beyond the present end extends the image with zeros, as truncating a real file
      // does.
      bytes.resize(static_cast<std::size_t>(write.offset), 0);
      continue;
    }
    const auto end = static_cast<std::size_t>(write.offset) + write.bytes.size();
    // A write past the end leaves a gap of zeros: four bytes at offset 12 of a ten-byte image make
    // it 16 long, with bytes 10 and 11 zero.
    if (bytes.size() < end) bytes.resize(end, 0);
    std::copy(write.bytes.begin(), write.bytes.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(write.offset));
  }
  return bytes;
}

// Runs the sort in a child so that the kill spares the test process, and returns the raw wait
// status for the caller to decode. The board must already be in the current directory, in an order
// that needs an exchange.
int SortKilledInsideTheFirstExchange() {
  const pid_t pid = fork();
  if (pid == 0) {
    // The redo record is the exchange's first write, its two records the next two: the kill
    // comes between those.
    TriggerServices services(
        3, [] { ::raise(SIGKILL); }, true);
    AreaFile::OpenAreaFile(services)->SortAreas();
    // Reached only if the sort ended without a third write; status 0 then tells the caller that no
    // kill took place. _exit keeps the child from running the exit handlers and flushing the
    // buffers it inherited from the test process.
    _exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

}  // namespace areafile::testing
