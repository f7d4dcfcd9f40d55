// SPDX-License-Identifier: MIT
#include "areafile/exchange_redo.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "areafile/failure.h"
#include "areafile/file_calls.h"
#include "areafile/file_location.h"
#include "areafile/side_file.h"
#include "signals/signals.h"

namespace areafile {
namespace {

// The side file's bytes: a mark, the two record numbers (little-endian int16), the record at
// the first number before the exchange, the one at the second, and a check sum of all that
// (64 bits, little-endian), which tells a torn write from a whole one.
constexpr std::array<std::uint8_t, 8> kMark = {'A', 'R', 'E', 'A', 'R', 'E', 'D', 'O'};
constexpr std::size_t kNumbersAt = kMark.size();
constexpr std::size_t kFirstRecordAt = kNumbersAt + 4;
constexpr std::size_t kSecondRecordAt = kFirstRecordAt + kRecordSize;
constexpr std::size_t kSumAt = kSecondRecordAt + kRecordSize;
constexpr std::size_t kRedoSize = kSumAt + 8;
using RedoBytes = std::array<std::uint8_t, kRedoSize>;

void PutNumber(std::uint8_t* at, std::uint64_t value, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k)
    at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint64_t GetNumber(const std::uint8_t* at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < size; ++k)
    value |= std::uint64_t{at[k]} << (8 * k);
  return value;
}

// FNV-1a over 64-bit words rather than bytes: every exchange of a sort computes it, and a
// word at a time takes an eighth of the steps.
std::uint64_t CheckSum(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::size_t k = 0; k < size; k += 8) {
    hash = (hash ^ GetNumber(bytes + k, std::min<std::size_t>(8, size - k))) * 1099511628211ULL;
  }
  return hash;
}

off_t RecordOffset(std::int16_t n) {
  return static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
}

// The exchange a redo record describes.
struct Exchange {
  std::int16_t a = 0;
  std::int16_t b = 0;
  FileAreaRecord a_record;  // what a held before; b's place after
  FileAreaRecord b_record;
};

// The redo record of exchanging `a_record` at `a` with `b_record` at `b`, into `bytes`
// (kRedoSize of them): the sum last, over what was put there.
void Encode(std::int16_t a, std::int16_t b, const FileAreaRecord& a_record,
            const FileAreaRecord& b_record, std::uint8_t* bytes) {
  std::copy(kMark.begin(), kMark.end(), bytes);
  PutNumber(bytes + kNumbersAt, static_cast<std::uint16_t>(a), 2);
  PutNumber(bytes + kNumbersAt + 2, static_cast<std::uint16_t>(b), 2);
  std::memcpy(bytes + kFirstRecordAt, a_record.bytes.data(), kRecordSize);
  std::memcpy(bytes + kSecondRecordAt, b_record.bytes.data(), kRecordSize);
  PutNumber(bytes + kSumAt, CheckSum(bytes, kSumAt), 8);
}

// False for a torn or foreign record.
bool Decode(const RedoBytes& bytes, Exchange& exchange) {
  if (!std::equal(kMark.begin(), kMark.end(), bytes.begin())) return false;
  if (GetNumber(&bytes[kSumAt], 8) != CheckSum(bytes.data(), kSumAt)) return false;
  exchange.a = static_cast<std::int16_t>(GetNumber(&bytes[kNumbersAt], 2));
  exchange.b = static_cast<std::int16_t>(GetNumber(&bytes[kNumbersAt + 2], 2));
  std::memcpy(exchange.a_record.bytes.data(), &bytes[kFirstRecordAt], kRecordSize);
  std::memcpy(exchange.b_record.bytes.data(), &bytes[kSecondRecordAt], kRecordSize);
  return true;
}

// Whether `found` can be what the exchange left at one of its places: every byte is that of
// the record before or after, whichever way a write was cut short.
bool EachByteOfEither(const FileAreaRecord& found, const FileAreaRecord& one,
                      const FileAreaRecord& other) {
  for (std::size_t k = 0; k < kRecordSize; ++k) {
    if (found.bytes[k] != one.bytes[k] && found.bytes[k] != other.bytes[k]) return false;
  }
  return true;
}

// Reads the side file of the board described by `board`, described in `info`; false when there
// is none. One that this program cannot have made (SideFile) is a failure; one of another size
// is torn (`whole` false), as a process that died while writing it leaves it.
bool ReadRedo(FileServices& services, const std::string& path, const std::string& board_name,
              const FileInfo& board, RedoBytes& bytes, bool& whole, FileInfo& info) {
  int fd = -1;
  const int rc = OpenSideFile(services, path, O_RDONLY, board_name, board, fd);
  if (rc == ENOENT) return false;
  Check(rc);
  const int stat_rc = RetryingInterrupted([&] { return services.Stat(fd, info); });
  if (stat_rc != 0) {
    CloseFile(services, fd);
    Check(stat_rc);
  }
  whole = info.size == static_cast<off_t>(kRedoSize);
  try {
    if (whole) ReadFully(services, fd, bytes.data(), bytes.size(), 0);
  } catch (...) {
    CloseFile(services, fd);
    throw;
  }
  Check(CloseFile(services, fd));
  return true;
}

// Errors of removing a file from a directory this process may not change.
bool MayNotChangeDirectory(int rc) {
  return rc == EACCES || rc == EPERM || rc == EROFS;
}

}  // namespace

std::string RedoPathFor(const std::string& area_path) {
  return area_path + kRedoSuffix;
}

PendingRedo CompletePendingExchange(FileServices& services, const std::string& area_path, int fd,
                                    bool writable, off_t size) {
  const std::string path = RedoPathFor(area_path);
  FileInfo board;
  Check(RetryingInterrupted([&] { return services.Stat(fd, board); }));
  RedoBytes bytes{};
  bool whole = false;
  FileInfo redo;
  const std::string board_name = FileNameOf(area_path);
  if (!ReadRedo(services, path, board_name, board, bytes, whole, redo)) return PendingRedo::kNone;

  const signals::Hold hold;
  const off_t records = size / static_cast<off_t>(kRecordSize);
  Exchange exchange;
  bool fits = whole && Decode(bytes, exchange) && exchange.a != exchange.b && exchange.a >= 1 &&
              exchange.b >= 1 && exchange.a <= records && exchange.b <= records;
  FileAreaRecord at_a;
  FileAreaRecord at_b;
  if (fits) {
    ReadFully(services, fd, at_a.bytes.data(), kRecordSize, RecordOffset(exchange.a));
    ReadFully(services, fd, at_b.bytes.data(), kRecordSize, RecordOffset(exchange.b));
    fits = EachByteOfEither(at_a, exchange.a_record, exchange.b_record) &&
           EachByteOfEither(at_b, exchange.a_record, exchange.b_record);
  }
  const bool done = fits && at_a == exchange.b_record && at_b == exchange.a_record;
  if (fits && !done) {
    if (!writable) throw Failure(FailureCode::kPermissionDenied);
    WriteFully(services, fd, exchange.b_record.bytes.data(), kRecordSize, RecordOffset(exchange.a));
    WriteFully(services, fd, exchange.a_record.bytes.data(), kRecordSize, RecordOffset(exchange.b));
    Check(RetryingInterrupted([&] { return services.SyncData(fd); }));
  }
  const int rc = RetryingInterrupted([&] { return services.Remove(path.c_str()); });
  if (MayNotChangeDirectory(rc)) {
    // A reader of a file it may not write leaves a record that has nothing left to do.
    if (!writable) return fits ? PendingRedo::kCompleted : PendingRedo::kDiscarded;
    // A fellow operator's record in a directory whose sticky bit keeps it theirs: the board is
    // whole, and the record stays until its owner or root removes it. Every opening until then
    // carries it out again, which is harmless: it finds both records in their places and
    // writes nothing, or, where a run died between the two writes, writes the same bytes that
    // run was writing; and as each such opening fails here, no program of the board changes
    // those records meanwhile. Refusing the record beforehand instead would leave a board that
    // a killed exchange left half done as it is.
    throw SideFileNotRemoved(path, redo.owner,
                             fits ? "records an exchange of " + board_name + " that was completed"
                                  : "holds no exchange left to complete in " + board_name,
                             rc);
  }
  if (rc != 0 && rc != ENOENT) Check(rc);
  return fits ? PendingRedo::kCompleted : PendingRedo::kDiscarded;
}

ExchangeRedo::ExchangeRedo(FileServices& services, const std::string& area_path, mode_t mode)
    : services_(services), path_(RedoPathFor(area_path)), mode_(mode & 0666) {}

ExchangeRedo::~ExchangeRedo() {
  Close();
}

void ExchangeRedo::Close() {
  if (mapped_ != nullptr) {
    services_.Unmap(mapped_, kRedoSize);
    mapped_ = nullptr;
  }
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  CloseFile(services_, fd);
}

void ExchangeRedo::Create() {
  // Exclusive: a side file already there belongs to another program's exchange under way, or
  // is something else of that name; neither is written over. For reading too, as a mapping
  // needs.
  const int rc = OpenRetryingInterrupted(
      services_, path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, mode_, fd_);
  // The report names the side file: the trouble is not the area file's.
  if (rc != 0) throw Failure::FromErrno(rc).ConcerningFile(path_);
}

void ExchangeRedo::Record(std::int16_t a, std::int16_t b, const FileAreaRecord& a_record,
                          const FileAreaRecord& b_record) {
  if (mapped_ != nullptr) {
    // Stored straight into the side file's page: no call can fail here, as the write that made
    // the file gave it its block. A process killed in the middle leaves a torn record, whose
    // sum tells it from a whole one; the area file is whole at that moment.
    Encode(a, b, a_record, b_record, mapped_);
    return;
  }
  const bool first = fd_ < 0;
  if (first) Create();
  RedoBytes bytes{};
  Encode(a, b, a_record, b_record, bytes.data());
  try {
    WriteFully(services_, fd_, bytes.data(), bytes.size(), 0);
  } catch (...) {
    // Every exchange before this one is complete: the area file needs no redo.
    Close();
    RetryingInterrupted([&] { return services_.Remove(path_.c_str()); });
    throw;
  }
  // The later records of the operation go through a mapping of the side file, a store each
  // instead of a system call; where the services map nothing, each is written as this one.
  void* mapped = nullptr;
  if (first && services_.MapForWriting(fd_, kRedoSize, mapped) == 0) {
    mapped_ = static_cast<std::uint8_t*>(mapped);
  }
}

void ExchangeRedo::Finish() {
  if (fd_ < 0) return;
  Close();
  const int rc = RetryingInterrupted([&] { return services_.Remove(path_.c_str()); });
  if (rc != ENOENT) Check(rc);
}

}  // namespace areafile
