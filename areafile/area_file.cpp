// SPDX-License-Identifier: MIT
#include "areafile/area_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "areafile/exchange_redo.h"
#include "areafile/failure.h"
#include "areafile/file_calls.h"
#include "areafile/file_location.h"
#include "areafile/record_mapping.h"
#include "areafile/replace_area_file.h"
#include "areafile/side_file.h"
#include "areafile/sort_key.h"
#include "signals/signals.h"

namespace areafile {
namespace {

off_t RecordOffset(std::int16_t n) {
  return static_cast<off_t>(n - 1) * static_cast<off_t>(kRecordSize);
}

const std::uint8_t* RecordAt(const std::uint8_t* records, int n) {
  return records + static_cast<std::size_t>(n - 1) * kRecordSize;
}

// Tells the compiler that `record` may point elsewhere now, so that the record's bytes are read
// again for the next comparison instead of kept in registers from the one before: the sort
// reads both records of every comparison again (no key is kept), and this barrier is what
// keeps the compiler from keeping one.
void ReadAgain(const std::uint8_t*& record) {
  asm volatile("" : "+r"(record));
}

// Whether record `a` sorts before record `b`, where the masked first words did not decide it
// (a's sorts before b's or equals it): both are read again.
// Out of line, so that the scan's steps stay short.
[[gnu::noinline]] bool SortsBeforeAfterAll(const std::uint8_t* a, const std::uint8_t* b) {
  return DescriptionLess(a, b);
}

// The first record from j on whose key sorts before record m's, or count + 1, with records
// 1 ... count read in place. Both records of every comparison are read from the mapping. In the
// common case (the record's masked first word sorts after m's) a comparison is two words, two
// length bytes and their masks, and one branch, four a step, so that the reads of many records
// are under way at once.
int NextSmallerInPlace(const std::uint8_t* records, int count, int m, int j) {
  constexpr int kStep = 4;
  const std::uint8_t* smallest = RecordAt(records, m);
  const std::uint8_t* record = RecordAt(records, j);
  for (; j + kStep - 1 <= count; j += kStep, record += kStep * kRecordSize) {
    for (int k = 0; k < kStep; ++k) {
      const std::uint8_t* candidate = record + static_cast<std::size_t>(k) * kRecordSize;
      ReadAgain(smallest);
      if (!SurelyNotBefore(candidate, smallest)) [[unlikely]] {
        if (SortsBeforeAfterAll(candidate, RecordAt(records, m))) return j + k;
      }
    }
  }
  for (; j <= count; ++j, record += kRecordSize) {
    ReadAgain(smallest);
    if (!SurelyNotBefore(record, smallest)) [[unlikely]] {
      if (SortsBeforeAfterAll(record, RecordAt(records, m))) return j;
    }
  }
  return count + 1;
}

}  // namespace

AreaFile::AreaFile(FileServices& services, std::string path, int fd, const FileInfo& info,
                   bool read_only)
    : services_(services),
      path_(std::move(path)),
      fd_(fd),
      info_(info),
      area_count_(0),
      trailing_bytes_(0),
      read_only_(read_only) {}

AreaFile::~AreaFile() {
  // Every change was flushed when it was made; nothing is left to report here.
  if (fd_ >= 0) services_.Close(fd_);
}

std::unique_ptr<AreaFile> AreaFile::OpenAreaFile(FileServices& services, BoardAccess access) {
  const std::string path = LocateAreaFile(services);
  if (path.empty()) return nullptr;
  return OpenPath(services, path, access, {});
}

std::unique_ptr<AreaFile> AreaFile::OpenAreaFileAt(const std::string& path, FileServices& services,
                                                   BoardAccess access, const WaitNotice& notice) {
  FileInfo info;
  const std::string target = ResolveAreaFile(services, path, info);
  if (target.empty()) return nullptr;
  return OpenPath(services, target, access, notice);
}

namespace {

bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The descriptor of a file being opened, closed on every way out of the opening unless it is
// handed to the AreaFile.
class OpeningFile {
 public:
  OpeningFile(FileServices& services, int fd) : services_(services), fd_(fd) {}
  ~OpeningFile() {
    if (fd_ >= 0) services_.Close(fd_);
  }
  OpeningFile(const OpeningFile&) = delete;
  OpeningFile& operator=(const OpeningFile&) = delete;
  int Fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  FileServices& services_;
  int fd_;
};

// Step 1, open: the regular file at `path` for reading and writing, or for reading only when
// writing is refused; -1 when it is gone or no regular file (a link put in its place since the
// look-up is not followed).
int OpenRegular(FileServices& services, const std::string& path, bool& read_only) {
  read_only = false;
  int fd = -1;
  int rc = OpenRetryingInterrupted(services, path.c_str(), O_RDWR | O_NOFOLLOW, 0, fd);
  if (rc == EACCES || rc == EPERM || rc == EROFS) {
    // Writing is refused: the areas still load, and the first write reports it.
    read_only = true;
    rc = OpenRetryingInterrupted(services, path.c_str(), O_RDONLY | O_NOFOLLOW, 0, fd);
  }
  if (rc == ENOENT || rc == ELOOP) return -1;
  Check(rc);
  FileInfo info;
  rc = RetryingInterrupted([&] { return services.Stat(fd, info); });
  if (rc != 0 || !info.regular) {
    services.Close(fd);
    Check(rc);
    return -1;
  }
  return fd;
}

// Step 2, lock: the writer session, or a reader's hold on the records.
void LockTheFile(FileServices& services, int fd, const std::string& path, BoardAccess access,
                 const WaitNotice& notice) {
  if (access == BoardAccess::kReader) return board_lock::BeginRead(services, fd, notice);
  BoardHolder holder;
  if (!board_lock::LockWriterSession(services, fd, holder))
    throw BoardInUse(FileNameOf(path), holder);
}

// What the name says of the locked file.
enum class Named { kSameFile, kAnotherFile, kNothing };

// Step 3, same file: whether `path` still names the file open as `fd`, described in `info`.
Named StillNamed(FileServices& services, int fd, const std::string& path, FileInfo& info) {
  Check(RetryingInterrupted([&] { return services.Stat(fd, info); }));
  FileInfo named;
  const int rc = RetryingInterrupted([&] { return services.LookUp(path.c_str(), named); });
  if (rc == ENOENT) return Named::kNothing;
  Check(rc);
  return SameFile(info, named) ? Named::kSameFile : Named::kAnotherFile;
}

// Step 4, recover: an exchange that a killed process or a failed write left half done is made
// whole before the areas are read. A live writer's exchange is never met here (its redo record
// goes before it lets go of the moving records); one left by a dead writer is completed by one
// process at a time, holding the records from readers, as an operation would.
void CompleteLeftExchange(FileServices& services, const std::string& path, int fd,
                          const FileInfo& board, bool read_only, BoardAccess access) {
  FileInfo redo;
  const std::string redo_path = RedoPathFor(path);
  const int rc = RetryingInterrupted([&] { return services.LookUp(redo_path.c_str(), redo); });
  if (rc == ENOENT) return;
  Check(rc);
  // One that this program cannot have made is reported before any wait for the records.
  CheckSideFile(redo_path, redo, FileNameOf(path), board);
  // A reader lets go of its shared hold first: two readers each waiting to make theirs
  // exclusive would wait for ever.
  if (access == BoardAccess::kReader) board_lock::EndMove(services, fd);
  board_lock::BeginMove(services, fd);
  CompletePendingExchange(services, path, fd, !read_only, board.size);
  // Back to what the access holds; a reader's exclusive hold becomes shared at once.
  if (access == BoardAccess::kReader) {
    board_lock::BeginRead(services, fd, {});
  } else {
    board_lock::EndMove(services, fd);
  }
}

}  // namespace

std::unique_ptr<AreaFile> AreaFile::OpenPath(FileServices& services, const std::string& path,
                                             BoardAccess access, const WaitNotice& notice) {
  // A writer that renames a new file into place lets go of the old one only then, so a lock
  // taken meanwhile may be on a file that the name no longer names: the name is opened again.
  // A rewrite replaces the file once; a name replaced this many times in a row while it was
  // being opened is replaced by something in a loop, and the opening gives up.
  constexpr int kAttempts = 100;
  // A reader that opens the name again is told of a wait only once.
  bool told = false;
  const WaitNotice notice_once = [&](const BoardHolder& writer) {
    if (!told && notice) notice(writer);
    told = true;
  };
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    bool read_only = false;
    OpeningFile opening(services, OpenRegular(services, path, read_only));
    if (opening.Fd() < 0) return nullptr;
    LockTheFile(services, opening.Fd(), path, access, notice_once);
    FileInfo info;
    const Named named = StillNamed(services, opening.Fd(), path, info);
    if (named == Named::kNothing) return nullptr;
    if (named == Named::kAnotherFile) continue;
    CompleteLeftExchange(services, path, opening.Fd(), info, read_only, access);
    std::unique_ptr<AreaFile> file(
        new AreaFile(services, path, opening.Release(), info, read_only));
    // After the left exchange is made whole: its writes are no other program's.
    if (access == BoardAccess::kWriter) file->NoteIdentity();
    file->CountAreas(access);
    return file;
  }
  throw Failure::WithText(FileNameOf(path) + " was replaced by another file " +
                          std::to_string(kAttempts) +
                          " times while it was being opened; end the program that replaces it");
}

// Step 6, count: the areas of the file, once it is whole and locked.
void AreaFile::CountAreas(BoardAccess access) {
  FileInfo now;
  Check(RetryingInterrupted([&] { return services_.Stat(fd_, now); }));
  const off_t records = now.size / static_cast<off_t>(kRecordSize);
  // The area count would not fit; counting fewer would drop areas at the rewrite.
  if (records > kMaxAreas) throw Failure(FailureCode::kOverflow);
  // A trailing partial record is not an area.
  area_count_ = static_cast<std::int16_t>(records);
  trailing_bytes_ = static_cast<std::size_t>(now.size % static_cast<off_t>(kRecordSize));
  if (access == BoardAccess::kWriter) {
    board_lock::PublishAreaCount(services_, fd_, area_count_);
  } else if (const auto writers = board_lock::PublishedAreaCount(services_, fd_)) {
    // Records past the writer's areas (a Remove's old last record) are no areas.
    area_count_ = std::min(area_count_, *writers);
  }
}

bool AreaFile::ChangedOutside() {
  if (fd_ < 0) return false;
  FileInfo named;
  const int rc = RetryingInterrupted([&] { return services_.LookUp(path_.c_str(), named); });
  // A name that names nothing now is no change of the file held (NameGone).
  if (rc != ENOENT) {
    Check(rc);
    if (!SameFile(named, info_)) return true;
  }
  return HeldFileChanged();
}

bool AreaFile::HeldFileChanged() {
  FileInfo now;
  Check(RetryingInterrupted([&] { return services_.Stat(fd_, now); }));
  return now.size != expected_size_ || PrintOfFile(services_, fd_, now.size) != print_;
}

bool AreaFile::NameGone() {
  if (fd_ < 0) return false;
  FileInfo named;
  const int rc = RetryingInterrupted([&] { return services_.LookUp(path_.c_str(), named); });
  if (rc == ENOENT) return true;
  Check(rc);
  return false;
}

void AreaFile::Reopen() {
  FileInfo named;
  const int rc = RetryingInterrupted([&] { return services_.LookUp(path_.c_str(), named); });
  if (rc != ENOENT) Check(rc);
  if (rc == 0 && !SameFile(named, info_)) {
    // Another file under the name: it is opened and locked before the old one is let go (the
    // old descriptor's close ends its lock), so that no other writer takes the board between.
    std::unique_ptr<AreaFile> other = OpenPath(services_, path_, BoardAccess::kWriter, {});
    if (other != nullptr) {
      const int old_fd = std::exchange(fd_, std::exchange(other->fd_, -1));
      info_ = other->info_;
      expected_size_ = other->expected_size_;
      print_ = other->print_;
      left_behind_ = other->left_behind_;
      area_count_ = other->area_count_;
      trailing_bytes_ = other->trailing_bytes_;
      read_only_ = other->read_only_;
      services_.Close(old_fd);
      return;
    }
  }
  // The same file, read again through the description held, whose lock stays.
  TakeInOutsideChange();
}

void AreaFile::TakeInOutsideChange() {
  const off_t own_length = expected_size_;
  const std::int16_t areas = area_count_;
  const long last_left = LastLeftBehind();
  const FilePrint own_left = left_behind_;
  NoteIdentity();
  if (last_left < FirstLeftBehind()) {
    // Nothing left behind: the areas are counted again unless the length is this program's.
    if (expected_size_ != own_length) CountAreas(BoardAccess::kWriter);
    left_behind_ = {};
    return;
  }
  const long records = static_cast<long>(expected_size_ / static_cast<off_t>(kRecordSize));
  if (records < last_left ||
      PrintOfRecords(services_, fd_, FirstLeftBehind(), last_left) != own_left) {
    // The other program cut or changed what was left behind: what it left are its areas.
    CountAreas(BoardAccess::kWriter);
    left_behind_ = {};
    return;
  }
  if (records > last_left) MoveAppendedDown(areas, last_left + 1, records);
}

void AreaFile::MoveAppendedDown(std::int16_t areas, long first, long last) {
  // Record numbers past the largest area count do not fit the file's numbers.
  if (last > kMaxAreas) throw Failure(FailureCode::kOverflow);
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  // Plain copies, lowest first, as Remove moves records: each write lands on a record left
  // behind or on an appended one already copied lower, so that every area is in the file at
  // every moment, at worst twice. Exchanges through the redo record would spare that second
  // copy, but an end by a kill never cuts what is left behind, which the next start then counts
  // as areas whichever way the records were moved: copies are as safe and simpler.
  for (long n = first; n <= last; ++n) {
    ReadRecord(static_cast<std::int16_t>(n), copy_record_);
    WriteRecord(static_cast<std::int16_t>(areas + 1 + (n - first)), copy_record_);
  }
  Flush();
  area_count_ = static_cast<std::int16_t>(areas + 1 + (last - first));
  // Past the areas now: the sources of the copies and what was left behind, neither written
  // since they were looked at.
  left_behind_ = PrintOfRecords(services_, fd_, FirstLeftBehind(), LastLeftBehind());
  board_lock::PublishAreaCount(services_, fd_, area_count_);
  moving.End();
}

long AreaFile::LastLeftBehind() const {
  return static_cast<long>(expected_size_ / static_cast<off_t>(kRecordSize));
}

void AreaFile::ChangeSlot(long n, const std::uint8_t* old, std::size_t old_length,
                          const std::uint8_t* now, std::size_t now_length) {
  print_.Remove(n, old, old_length);
  print_.Add(n, now, now_length);
  if (n < FirstLeftBehind()) return;
  if (old_length == kRecordSize) left_behind_.Remove(n, old, kRecordSize);
  if (now_length == kRecordSize) left_behind_.Add(n, now, kRecordSize);
}

void AreaFile::TakeIntoTheAreas(std::int16_t n) {
  if (n > LastLeftBehind()) return;
  ReadRecord(n, overwritten_);
  left_behind_.Remove(n, overwritten_.bytes.data(), kRecordSize);
}

void AreaFile::LeaveBehind(std::int16_t n, const FileAreaRecord* held) {
  if (n > LastLeftBehind()) return;
  if (held == nullptr) {
    ReadRecord(n, overwritten_);
    held = &overwritten_;
  }
  left_behind_.Add(n, held->bytes.data(), kRecordSize);
}

void AreaFile::NoteIdentity() {
  FileInfo now;
  Check(RetryingInterrupted([&] { return services_.Stat(fd_, now); }));
  expected_size_ = now.size;
  print_ = PrintOfFile(services_, fd_, now.size);
}

void AreaFile::GrowPrintTo(off_t end) {
  const auto record = static_cast<off_t>(kRecordSize);
  while (expected_size_ < end) {
    const off_t slot = expected_size_ / record * record;
    const long n = static_cast<long>(slot / record) + 1;
    const auto held = static_cast<std::size_t>(expected_size_ - slot);
    overwritten_ = FileAreaRecord{};
    if (held > 0) ReadFully(services_, fd_, overwritten_.bytes.data(), held, slot);
    const auto grown = static_cast<std::size_t>(std::min(record, end - slot));
    ChangeSlot(n, overwritten_.bytes.data(), held, overwritten_.bytes.data(), grown);
    expected_size_ = slot + static_cast<off_t>(grown);
  }
}

void AreaFile::ReadRecord(std::int16_t n, FileAreaRecord& record) {
  if (n < 1) throw Failure(FailureCode::kBadRecordNumber);
  ReadFully(services_, fd_, record.bytes.data(), kRecordSize, RecordOffset(n));
}

void AreaFile::WriteRecord(std::int16_t n, const FileAreaRecord& record,
                           const FileAreaRecord* before) {
  if (n < 1) throw Failure(FailureCode::kBadRecordNumber);
  if (read_only_) throw Failure(FailureCode::kPermissionDenied);
  const off_t at = RecordOffset(n);
  GrowPrintTo(at);
  const auto held =
      static_cast<std::size_t>(std::min(expected_size_ - at, static_cast<off_t>(kRecordSize)));
  if (held > 0 && before == nullptr) {
    ReadFully(services_, fd_, overwritten_.bytes.data(), held, at);
    before = &overwritten_;
  }
  WriteFully(services_, fd_, record.bytes.data(), kRecordSize, at);
  ChangeSlot(n, held > 0 ? before->bytes.data() : nullptr, held, record.bytes.data(), kRecordSize);
  expected_size_ = std::max(expected_size_, at + static_cast<off_t>(kRecordSize));
}

void AreaFile::Flush() {
  Check(RetryingInterrupted([&] { return services_.SyncData(fd_); }));
}

void AreaFile::ReadArea(std::int16_t n, FileAreaRecord& record) {
  ReadRecord(n, record);
}

AreaFile::Reader::Reader(AreaFile& file)
    : file_(file), mapping_(file.services_, file.fd_, file.area_count_) {}

std::span<const FileAreaRecord> AreaFile::Reader::MappedAreas() const {
  static_assert(sizeof(FileAreaRecord) == kRecordSize, "records lie end to end in memory");
  const std::uint8_t* all = mapping_.AllRecords(file_.area_count_);
  if (all == nullptr || file_.area_count_ <= 0) return {};
  return {reinterpret_cast<const FileAreaRecord*>(all),
          static_cast<std::size_t>(file_.area_count_)};
}

void AreaFile::WriteArea(std::int16_t n, const FileAreaRecord& record) {
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  WriteRecord(n, record);
  Flush();
  moving.End();
}

void AreaFile::Exchange(ExchangeRedo& redo, const FileAreaRecord& a_record,
                        const FileAreaRecord& b_record, std::int16_t a, std::int16_t b) {
  if (exchange_observer_) exchange_observer_(a, b);
  if (read_only_) throw Failure(FailureCode::kPermissionDenied);
  redo.Record(a, b, a_record, b_record);
  WriteRecord(a, b_record, &a_record);
  WriteRecord(b, a_record, &b_record);
}

void AreaFile::SwapAreas(std::int16_t a, std::int16_t b) {
  // Moving a record past the areas in use would lose it at the rewrite.
  if (a < 1 || b < 1 || a > area_count_ || b > area_count_) {
    throw Failure(FailureCode::kBadRecordNumber);
  }
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  ReadRecord(a, source_record_);
  ReadRecord(b, destination_record_);
  ExchangeRedo redo(services_, path_, info_.mode);
  Exchange(redo, source_record_, destination_record_, a, b);
  Flush();
  redo.Finish();
  moving.End();
}

bool AreaFile::InsertAreaSlot(std::int16_t current_area) {
  if (area_count_ >= kMaxAreas) return false;
  if (current_area < 1 || current_area > area_count_ + 1) {
    throw Failure(FailureCode::kBadRecordNumber);
  }
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  // From the top down, so that every area exists somewhere at every moment. The record moved
  // up is what the next write overwrites: the two buffers change roles after each step.
  FileAreaRecord* shifted = &copy_record_;
  FileAreaRecord* overwritten = nullptr;
  for (int n = area_count_; n >= current_area; --n) {
    ReadRecord(static_cast<std::int16_t>(n), *shifted);
    WriteRecord(static_cast<std::int16_t>(n + 1), *shifted, overwritten);
    overwritten = shifted;
    shifted = shifted == &copy_record_ ? &destination_record_ : &copy_record_;
  }
  // The slot past the last area becomes an area; what a Remove left there is no longer left.
  TakeIntoTheAreas(static_cast<std::int16_t>(area_count_ + 1));
  Flush();
  ++area_count_;
  board_lock::PublishAreaCount(services_, fd_, area_count_);
  moving.End();
  return true;
}

void AreaFile::RemoveArea(std::int16_t current_area) {
  if (area_count_ == 0) return;
  if (current_area < 1 || current_area > area_count_) {
    throw Failure(FailureCode::kBadRecordNumber);
  }
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  // The record moved down is what the next write overwrites, as in InsertAreaSlot.
  FileAreaRecord* shifted = &source_record_;
  FileAreaRecord* overwritten = nullptr;
  for (int n = current_area; n < area_count_; ++n) {
    ReadRecord(static_cast<std::int16_t>(n + 1), *shifted);
    WriteRecord(static_cast<std::int16_t>(n), *shifted, overwritten);
    overwritten = shifted;
    shifted = shifted == &source_record_ ? &destination_record_ : &source_record_;
  }
  // The old last record stays, left behind past the areas; the last move read it.
  LeaveBehind(area_count_, overwritten);
  Flush();
  --area_count_;
  board_lock::PublishAreaCount(services_, fd_, area_count_);
  moving.End();
}

void AreaFile::SortAreas() {
  const int count = area_count_;
  if (count < 2) return;
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  ExchangeRedo redo(services_, path_, info_.mode);
  bool written = false;
  // The selection sort itself. `next_smaller(m, j)` gives the first record from j on whose key
  // sorts before record m's, or count + 1; `load(n, buffer)` reads record n into `buffer`.
  // Finding a smaller key leaves the search, so that m changes on a branch rather than on a
  // conditional move: a comparison's reads need not wait for the one before.
  auto sort = [&](auto&& next_smaller, auto&& load) {
    for (int i = 1; i <= count; ++i) {
      int m = i;
      for (int j = next_smaller(m, i + 1); j <= count; j = next_smaller(m, j + 1))
        m = j;
      if (m > i) {
        // The exchange writes from the two sort buffers: the first write changes the file
        // under the second record's old place.
        load(i, sort_a_);
        load(m, sort_b_);
        Exchange(redo, sort_a_, sort_b_, static_cast<std::int16_t>(i),
                 static_cast<std::int16_t>(m));
        written = true;
      }
    }
  };
  const RecordMapping mapping(services_, fd_, area_count_);
  if (const std::uint8_t* records = mapping.AllRecords(area_count_)) {
    sort([&](int m, int j) { return NextSmallerInPlace(records, count, m, j); },
         [&](int n, FileAreaRecord& buffer) {
           std::memcpy(buffer.bytes.data(), RecordAt(records, n), kRecordSize);
         });
  } else {
    // Both records of every comparison read from the file into the two sort buffers.
    auto read = [&](int n, FileAreaRecord& buffer) {
      const auto number = static_cast<std::int16_t>(n);
      if (!mapping.Read(number, buffer)) ReadRecord(number, buffer);
    };
    sort(
        [&](int m, int j) {
          for (; j <= count; ++j) {
            read(j, sort_a_);
            read(m, sort_b_);
            if (DescriptionLess(sort_a_.bytes.data(), sort_b_.bytes.data())) return j;
          }
          return j;
        },
        read);
  }
  if (written) {
    Flush();
    redo.Finish();
  }
  moving.End();
}

void AreaFile::DropRecordsPastTheAreas() {
  // Closed by the rewrite, or never written: a Remove on a file we may not write moved nothing.
  if (fd_ < 0 || read_only_) return;
  if (HeldFileChanged()) TakeInOutsideChange();
  const signals::Hold hold;
  board_lock::MovingRecords moving(services_, fd_);
  FileInfo info;
  Check(RetryingInterrupted([&] { return services_.Stat(fd_, info); }));
  const off_t record = static_cast<off_t>(kRecordSize);
  const off_t areas_end = static_cast<off_t>(area_count_) * record;
  const off_t records_end = info.size / record * record;
  // What is past the areas now is what this program left there; a change that another program
  // made since the look above is left alone, as its records past the areas may be its areas.
  if (info.size == expected_size_ && records_end > areas_end) {
    const auto partial = static_cast<std::size_t>(info.size - records_end);
    if (partial > 0) ReadFully(services_, fd_, copy_record_.bytes.data(), partial, records_end);
    // Cut first: should the process die before the partial record is back, the file lacks
    // those bytes (which are no area) rather than holding a record made of two.
    Check(RetryingInterrupted([&] { return services_.Truncate(fd_, areas_end); }));
    if (partial > 0) WriteFully(services_, fd_, copy_record_.bytes.data(), partial, areas_end);
    Flush();
    // The file's end now; its print is not kept past this, as nothing asks after an end.
    expected_size_ = areas_end + static_cast<off_t>(partial);
    left_behind_ = {};
  }
  moving.End();
}

void AreaFile::RewriteAreaFile() {
  if (fd_ < 0) throw Failure(FailureCode::kIllegalFunctionCall);
  // A file we may not write is not replaced behind its owner's back.
  if (read_only_) throw Failure(FailureCode::kPermissionDenied);
  {
    // Readers that wait meanwhile read the new file once it has the name.
    board_lock::MovingRecords moving(services_, fd_);
    ReplaceFileAt(
        services_, path_, &info_, area_count_,
        [this](std::int16_t n, FileAreaRecord& record) { ReadRecord(n, record); }, copy_record_);
    moving.End();
  }
  const int old_fd = fd_;
  fd_ = -1;
  Check(CloseFile(services_, old_fd));
}

}  // namespace areafile
