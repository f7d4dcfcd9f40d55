// SPDX-License-Identifier: MIT
// The area file as the windows' procedures call it. A failure of a call is reported in the
// module that owns the operation, whichever window's procedure makes it: the opening, the reads
// and writes of areas, the slots, the removal and the rewrite are LISTAREA's; the sort and the
// swap are ALL's.
#pragma once

#include <cstdint>
#include <memory>

#include "areafile/area_file.h"
#include "areafile/file_services.h"
#include "areafile/record.h"
#include "windows/module.h"

namespace windows {

class TaggedFile {
 public:
  explicit TaggedFile(areafile::AreaFile& file) : file_(file) {}

  // Another program that has the file open to change it throws areafile::BoardInUse, untagged.
  static std::unique_ptr<areafile::AreaFile> Open(areafile::FileServices& services,
                                                  CodePosition where = CodePosition::Here());

  void ReadArea(std::int16_t n, areafile::FileAreaRecord& record,
                CodePosition where = CodePosition::Here());
  // Areas read one after the other for a pass over the whole list, each read tagged as ReadArea.
  class Reader {
   public:
    explicit Reader(areafile::AreaFile& file) : reader_(file) {}
    // A copy from the mapping cannot fail and needs no tag; only a read from the file is tagged.
    void ReadArea(std::int16_t n, areafile::FileAreaRecord& record,
                  CodePosition where = CodePosition::Here()) {
      if (reader_.ReadMapped(n, record)) return;
      InModule(
          Module::kListarea, [&] { reader_.ReadArea(n, record); }, where);
    }

   private:
    areafile::AreaFile::Reader reader_;
  };
  Reader Reading() { return Reader(file_); }
  void WriteArea(std::int16_t n, const areafile::FileAreaRecord& record,
                 CodePosition where = CodePosition::Here());
  // The caller has seen that the file is not full, so the slot always opens.
  void InsertAreaSlot(std::int16_t current_area, CodePosition where = CodePosition::Here());
  void RemoveArea(std::int16_t current_area, CodePosition where = CodePosition::Here());
  void RewriteAreaFile(CodePosition where = CodePosition::Here());
  void DropRecordsPastTheAreas(CodePosition where = CodePosition::Here());
  void SortAreas(CodePosition where = CodePosition::Here());
  void SwapAreas(std::int16_t a, std::int16_t b, CodePosition where = CodePosition::Here());
  bool ChangedOutside(CodePosition where = CodePosition::Here());
  bool NameGone(CodePosition where = CodePosition::Here());
  // Another program that has a new file under the name open to change it throws
  // areafile::BoardInUse, untagged, as Open does.
  void Reopen(CodePosition where = CodePosition::Here());

 private:
  areafile::AreaFile& file_;
};

}  // namespace windows
