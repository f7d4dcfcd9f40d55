// SPDX-License-Identifier: MIT
// The area file as the windows' procedures reach it. Each operation names itself (its member
// function), and the one table below gives the module that owns it: the module a failure of the
// operation is reported in, whichever window's procedure calls it. The file is reachable only
// through Run, so an operation without a row does not compile and no call can go untagged:
//   state.Areas().Run<&AreaFile::ReadArea>(n, record);
#pragma once

#include <type_traits>
#include <utility>

#include "areafile/area_file.h"
#include "windows/module.h"

namespace windows {

using areafile::AreaFile;

// The owner of each operation: the opening, the reads and writes of areas, the slots, the
// removal and the rewrite are LISTAREA's; the sort and the swap are ALL's.
template <auto operation>
inline constexpr Module kOwnerOf = Module::kNone;
template <>
inline constexpr Module kOwnerOf<&AreaFile::OpenAreaFile> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::SetExchangeObserver> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::ReadArea> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::Reader::ReadArea> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::WriteArea> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::InsertAreaSlot> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::RemoveArea> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::RewriteAreaFile> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::DropRecordsPastTheAreas> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::ChangedOutside> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::NameGone> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::Reopen> = Module::kListarea;
template <>
inline constexpr Module kOwnerOf<&AreaFile::SortAreas> = Module::kAll;
template <>
inline constexpr Module kOwnerOf<&AreaFile::SwapAreas> = Module::kAll;

// The file (or a reader of it, which it holds) with the place of the call that reached it,
// where its failures are tagged.
template <typename Object, typename Held = Object&>
class Tagged {
 public:
  Tagged(Held object, CodePosition where) : object_(object), where_(where) {}
  // One that holds its object, made in place from `make`.
  template <typename... Make>
  Tagged(CodePosition where, std::in_place_t, Make&&... make)
      : object_(std::forward<Make>(make)...), where_(where) {}

  // Runs the operation in its module and gives back what it returns.
  template <auto operation, typename... Args>
  decltype(auto) Run(Args&&... args) {
    static_assert(kOwnerOf<operation> != Module::kNone,
                  "every operation on the area file has its module in kOwnerOf");
    return InModule(
        kOwnerOf<operation>,
        [&]() -> decltype(auto) { return (object_.*operation)(std::forward<Args>(args)...); },
        where_);
  }

  // Areas read one after the other for a pass over the whole list, each read tagged as the
  // file's own.
  Tagged<AreaFile::Reader, AreaFile::Reader> Reading() requires std::is_same_v<Object, AreaFile> {
    return Tagged<AreaFile::Reader, AreaFile::Reader>(where_, std::in_place, object_);
  }

 private:
  Held object_;
  CodePosition where_;
};

using TaggedFile = Tagged<AreaFile>;
using TaggedReader = Tagged<AreaFile::Reader, AreaFile::Reader>;

}  // namespace windows
