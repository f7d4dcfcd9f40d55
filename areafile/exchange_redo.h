// SPDX-License-Identifier: MIT
// The redo record that makes an exchange of two records whole wherever the process dies.
//
// Before an exchange writes its two records into the area file, the two numbers and the two
// records go to a small side file beside it, the area file's name with ".REDO" after it
// (VIVUDUZ.DAT.REDO). Between the two writes one of the records exists only there. The
// operation removes the side file at its end, once the area file is flushed; opening the area
// file completes and removes one that was left, so that after a kill or an I/O error every area
// is in the file exactly once. The area file itself never grows for it: this holds with every
// record number in use (32767 areas) and on a disk too full for the area file to grow.
//
// The record is written (to the page cache, which a killed process leaves intact) but not
// flushed before each exchange: like the exchanges themselves, it reaches the disk with the
// operation's one flush at its end. The first record of an operation makes the side file with a
// write, which gives it its block (or fails on a full disk before the area file is touched);
// the later ones are stored through a shared mapping of it, which changes the same pages as a
// write without a system call. A file system that may need a new block for such a store (a
// copy-on-write one) maps nothing, and each record is written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "areafile/file_services.h"
#include "areafile/record.h"

namespace areafile {

inline constexpr char kRedoSuffix[] = ".REDO";

// The side file of the area file at `area_path`.
std::string RedoPathFor(const std::string& area_path);

// What the opening of an area file found beside it.
enum class PendingRedo {
  kNone,       // no redo record
  kCompleted,  // an exchange was made whole (or was whole already) and its record removed
  kDiscarded,  // a torn record, or one that does not fit the file: removed, the file untouched
};

// Completes the exchange whose redo record was left beside the area file `area_path` (open as
// `fd`, holding `size` bytes) and removes the record. A record that is torn (the process died
// while writing it, before the exchange touched the area file) or whose two records are not
// what the file holds at their numbers (a board put back from a copy since) is removed and the
// file left alone. Throws Failure: Permission denied when the exchange needs completing and
// the file may not be written (`writable` false), as nothing may read it half exchanged; and
// for a side file of that name that this program cannot have made (side_file.h), which is
// left alone with the area file; and, once the area file is whole, for a record this process
// may not remove (SideFileNotRemoved).
PendingRedo CompletePendingExchange(FileServices& services, const std::string& area_path, int fd,
                                    bool writable, off_t size);

// The redo record of one operation's exchanges, one after the other: each Record overwrites
// the one before (that exchange is complete by then). The side file is made at the first
// Record, exclusively; an operation that exchanges nothing makes none.
class ExchangeRedo {
 public:
  // `mode`: the area file's permission bits, which the side file gets (less the umask).
  ExchangeRedo(FileServices& services, const std::string& area_path, mode_t mode);
  // Closes the side file and leaves it in place: when an exchange failed, the next opening of
  // the area file completes it.
  ~ExchangeRedo();
  ExchangeRedo(const ExchangeRedo&) = delete;
  ExchangeRedo& operator=(const ExchangeRedo&) = delete;

  // Before an exchange writes `b_record` at `a` and `a_record` at `b`. Throws Failure before
  // the exchange touches the area file when the record cannot be written (a side file of that
  // name already there, a directory that may not be written); a side file it made for it is
  // removed again, as the area file is whole at that moment.
  void Record(std::int16_t a, std::int16_t b, const FileAreaRecord& a_record,
              const FileAreaRecord& b_record);
  // After the area file's writes are flushed: the side file is closed and removed.
  void Finish();

 private:
  void Create();
  void Close();

  FileServices& services_;
  std::string path_;
  mode_t mode_;
  int fd_ = -1;
  std::uint8_t* mapped_ = nullptr;  // the side file's bytes, once made; null without a mapping
};

}  // namespace areafile
