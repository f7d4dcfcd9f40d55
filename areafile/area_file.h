// SPDX-License-Identifier: MIT
// VIVUDUZ.DAT while the program runs: open and count, read and write records by number, the
// operations that move records (swap, insert a slot, remove, sort) and the rewrite at exit. Every
// change goes to the file at once and is on disk before the call returns; no operation copies more
// than two records into memory (the sort may look at the others through a read-only mapping of the
// file; an exchange also writes its two records to a redo record beside the file, which opening
// the file completes after a kill: exchange_redo.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "areafile/board_lock.h"
#include "areafile/file_print.h"
#include "areafile/file_services.h"
#include "areafile/record.h"
#include "areafile/record_mapping.h"

namespace areafile {

class ExchangeRedo;

// The area count is a signed 16-bit integer.
inline constexpr std::int16_t kMaxAreas = 32767;

// What a program does with the file, and so which lock it takes (board_lock.h).
enum class BoardAccess {
  // Reads and writes: the one writer of the file for as long as it is open; every operation
  // that writes holds off the readers until its records are in place.
  kWriter,
  // Only reads, all at once: waits while the writer moves records and holds it off until
  // the file is closed.
  kReader,
};

class AreaFile {
 public:
  // Told the two areas of every exchange as it starts, for a window to show the progress.
  using ExchangeObserver = std::function<void(std::int16_t a, std::int16_t b)>;

  // Finds VIVUDUZ.DAT in the current directory (in another case when that is the only entry of
  // the name; through a link to the file it names) and opens it for reading and writing (or for
  // reading only when writing is refused, so that the first write fails). An exchange left half
  // done beside it is completed first (CompletePendingExchange). Returns null when there is no
  // such regular file; another writer of the file throws BoardInUse before anything is read;
  // any other trouble throws Failure. The lock is taken on the file that the name still names
  // once it is held (a rename may have put a new file in place meanwhile), and the areas are
  // counted after that.
  static std::unique_ptr<AreaFile> OpenAreaFile(FileServices& services = SystemFileServices(),
                                                BoardAccess access = BoardAccess::kWriter);
  // The same for the file at `path` (a link followed), without a search in other cases. A
  // reader that has to wait for the writer is told so through `notice`.
  static std::unique_ptr<AreaFile> OpenAreaFileAt(const std::string& path,
                                                  FileServices& services = SystemFileServices(),
                                                  BoardAccess access = BoardAccess::kWriter,
                                                  const WaitNotice& notice = {});
  ~AreaFile();
  AreaFile(const AreaFile&) = delete;
  AreaFile& operator=(const AreaFile&) = delete;

  // The number of areas in use.
  std::int16_t AreaCount() const { return area_count_; }
  // The bytes of a trailing partial record when the file was opened (not an area).
  std::size_t TrailingBytes() const { return trailing_bytes_; }
  // The file that was opened: the name found, or the file a link names.
  const std::string& Path() const { return path_; }
  // Writing was refused when the file was opened: every write and the rewrite fail.
  bool ReadOnly() const { return read_only_; }
  void SetExchangeObserver(ExchangeObserver observer) { exchange_observer_ = std::move(observer); }
  // Whether another program (one that takes no lock) changed or replaced the file since it was
  // opened: the name no longer names the same file, or the file's length or bytes are not what
  // the opening and this program's own writes since left, whenever the other program wrote.
  // Times, mode, owner and links are no change. A writer's question; a reader never asks it.
  bool ChangedOutside();
  // Whether the name names no file now (the board removed or renamed away): the areas are
  // still all in the file held, and the rewrite puts them back under the name.
  bool NameGone();
  // Takes the file as another program left it, keeping the board locked throughout: another
  // file under the name is opened, completed and locked before this one is let go (another
  // writer of it throws BoardInUse); the same file is read again through the description
  // held (TakeInOutsideChange).
  void Reopen();

  // Record n (n >= 1); any part past the end of the file reads as zero bytes.
  void ReadArea(std::int16_t n, FileAreaRecord& record);

  // Reads areas as ReadArea does, for a pass over many of them (the list's lines): through one
  // read-only mapping of the file taken when the reader is made, without a system call per area.
  class Reader {
   public:
    explicit Reader(AreaFile& file);
    // Past the records mapped (an area whose record lies past the end of the file), or without
    // a mapping, the record is read from the file.
    void ReadArea(std::int16_t n, FileAreaRecord& record) {
      if (!ReadMapped(n, record)) file_.ReadArea(n, record);
    }
    // Record n copied from the mapping when it holds it, which cannot fail; false otherwise.
    bool ReadMapped(std::int16_t n, FileAreaRecord& record) const {
      return mapping_.Read(n, record);
    }
    // Every area where it lies in the mapping, for a pass that only looks at them; empty when
    // the mapping does not hold them all (ReadArea then reads what it lacks from the file).
    std::span<const FileAreaRecord> MappedAreas() const;

   private:
    AreaFile& file_;
    RecordMapping mapping_;
  };
  // Overwrites record n (n >= 1); one past the end extends the file.
  void WriteArea(std::int16_t n, const FileAreaRecord& record);

  // Records a and b change places, through one exchange (below).
  void SwapAreas(std::int16_t a, std::int16_t b);
  // Opens a slot at area `current_area` by moving it and every later area up by one. Returns
  // false and writes nothing when the file already holds kMaxAreas areas.
  bool InsertAreaSlot(std::int16_t current_area);
  // Moves every area after `current_area` down by one; the old last record stays in the file,
  // past the area count, until the rewrite. Does nothing when there are no areas.
  void RemoveArea(std::int16_t current_area);
  // Selection sort on the file by Description, byte by byte; a sorted file is not written.
  void SortAreas();
  // For an end without the rewrite: the records past the areas in use that a Remove left are
  // cut off, so that the next start does not count them as areas again; the bytes of a
  // trailing partial record stay after the areas. Another program's change since is taken in
  // first, as Reopen takes it: its appended areas stay, moved down over the records left
  // behind, and records left behind that it changed are its areas. A file without such
  // records is not touched.
  void DropRecordsPastTheAreas();
  // Replaces the file with one of exactly AreaCount records, through TEMPTXT.DAT beside it
  // (ReplaceAreaFile), and closes the file. It holds the old or the new contents at every
  // moment.
  void RewriteAreaFile();

 private:
  AreaFile(FileServices& services, std::string path, int fd, const FileInfo& info, bool read_only);
  static std::unique_ptr<AreaFile> OpenPath(FileServices& services, const std::string& path,
                                            BoardAccess access, const WaitNotice& notice);
  // Step 5 of the opening, identity: the length and print of the file as it is now, for
  // ChangedOutside.
  void NoteIdentity();
  // Step 6, count: AreaCount and TrailingBytes from the length, the writer's count published
  // (or a reader's bounded by the writer's).
  void CountAreas(BoardAccess access);
  // Whether the held file's length or bytes are not what the opening and the own writes left.
  bool HeldFileChanged();
  // The held file as another program left it: its identity is noted again and its areas are
  // counted again, where the records that Removes left past the areas are no areas as long as
  // they hold what this program left there; records appended after them are moved down over
  // them (MoveAppendedDown). Left behind records that were cut or changed are the other
  // program's areas. A file of the length this program left keeps its area count.
  void TakeInOutsideChange();
  // Records first ... last (appended by another program after `areas` areas and the records
  // left behind) are copied down to follow the areas, and counted as areas.
  void MoveAppendedDown(std::int16_t areas, long first, long last);
  // The whole records that this program's writes left past the areas, by number.
  long FirstLeftBehind() const { return static_cast<long>(area_count_) + 1; }
  long LastLeftBehind() const;
  // Slot n became an area (Add Area) or one past the areas (Remove): its bytes leave or join
  // the print of the records left behind. `held`: its bytes where the caller has them.
  void TakeIntoTheAreas(std::int16_t n);
  void LeaveBehind(std::int16_t n, const FileAreaRecord* held);
  // Slot n changes from `old_length` bytes `old` to `now_length` bytes `now` by an own write:
  // the file's print, and the print of the records left behind for one past the areas.
  void ChangeSlot(long n, const std::uint8_t* old, std::size_t old_length, const std::uint8_t* now,
                  std::size_t now_length);

  // The moves of records inside the operations above, without their flush.
  void ReadRecord(std::int16_t n, FileAreaRecord& record);
  // Writes record n and keeps the print current: `before` is what record n held, where the
  // caller has just read it; without it the old bytes are read first.
  void WriteRecord(std::int16_t n, const FileAreaRecord& record,
                   const FileAreaRecord* before = nullptr);
  // The print of a file that grows to `end` with zero bytes, as a write past its end leaves
  // the bytes between.
  void GrowPrintTo(off_t end);
  // Tells the exchange observer (a, b), then writes b_record at a and a_record at b. Before the
  // two writes, both records and their numbers go to the redo record beside the file, which
  // the operation removes at its end and the next opening completes if the process died
  // between them: every area is in the file exactly once, and the file never grows for it.
  void Exchange(ExchangeRedo& redo, const FileAreaRecord& a_record, const FileAreaRecord& b_record,
                std::int16_t a, std::int16_t b);
  // Puts every write so far on the disk.
  void Flush();

  FileServices& services_;
  std::string path_;
  int fd_;
  FileInfo info_;  // what the file was when it was opened: which file, its mode, owner and group
  // The length and print that the file has after the opening and the own writes since.
  off_t expected_size_ = 0;
  FilePrint print_;
  // The print of the whole records past the areas within that length (the old last records
  // that Removes left there), as this program left them: by it a reload tells them from
  // another program's areas.
  FilePrint left_behind_;
  std::int16_t area_count_;
  std::size_t trailing_bytes_;
  bool read_only_;
  ExchangeObserver exchange_observer_;
  // The operations' own record buffers; none of them is the editor's.
  FileAreaRecord copy_record_;    // rewrite, insert shift
  FileAreaRecord source_record_;  // swap, remove shift
  FileAreaRecord destination_record_;
  FileAreaRecord sort_a_;
  FileAreaRecord sort_b_;
  FileAreaRecord overwritten_;  // the old bytes of a record about to be written, for the print
};

}  // namespace areafile
