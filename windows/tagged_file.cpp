// SPDX-License-Identifier: MIT
#include "windows/tagged_file.h"

#include <optional>

namespace windows {

// Forwards each area file operation through InModule under a fixed module, so a failure that is
// still untagged leaves as a ModuleFailure with the caller's position. Opening is the exception,
// as it carries one kind of refusal around the tagging. The wrapper holds only a reference, so the
// AreaFile must outlive it.
std::unique_ptr<areafile::AreaFile> TaggedFile::Open(areafile::FileServices& services,
                                                     CodePosition where) {
  // Another program that has the file is no failure: it reaches the caller as it is.
  std::optional<areafile::BoardInUse> in_use;
  auto file = InModule(
      Module::kListarea,
      [&]() -> std::unique_ptr<areafile::AreaFile> {
        try {
          return areafile::AreaFile::OpenAreaFile(services);
        } catch (const areafile::BoardInUse& refused) {
          // Kept as a copy, because an exception leaving this lambda could become a ModuleFailure,
          // which a handler for BoardInUse would miss.
          in_use = refused;
          return nullptr;
        }
      },
      where);
  // Thrown once InModule has returned, so it gets no tag, and the null pointer from the handler
  // never reaches the caller.
  if (in_use) throw *in_use;
  return file;
}

// Passing `where` on matters: without it InModule's default argument would be evaluated here and
// lose the caller's place.
void TaggedFile::ReadArea(std::int16_t n, areafile::FileAreaRecord& record, CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.ReadArea(n, record); }, where);
}

void TaggedFile::WriteArea(std::int16_t n, const areafile::FileAreaRecord& record,
                           CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.WriteArea(n, record); }, where);
}

void TaggedFile::InsertAreaSlot(std::int16_t current_area, CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.InsertAreaSlot(current_area); }, where);
}

void TaggedFile::RemoveArea(std::int16_t current_area, CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.RemoveArea(current_area); }, where);
}

void TaggedFile::RewriteAreaFile(CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.RewriteAreaFile(); }, where);
}

void TaggedFile::DropRecordsPastTheAreas(CodePosition where) {
  InModule(
      Module::kListarea, [&] { file_.DropRecordsPastTheAreas(); }, where);
}

void TaggedFile::SortAreas(CodePosition where) {
  InModule(
      Module::kAll, [&] { file_.SortAreas(); }, where);
}

void TaggedFile::SwapAreas(std::int16_t a, std::int16_t b, CodePosition where) {
  InModule(
      Module::kAll, [&] { file_.SwapAreas(a, b); }, where);
}

bool TaggedFile::ChangedOutside(CodePosition where) {
  return InModule(
      Module::kListarea, [&] { return file_.ChangedOutside(); }, where);
}

}  // namespace windows

namespace windows {

bool TaggedFile::NameGone(CodePosition where) {
  return InModule(
      Module::kListarea, [&] { return file_.NameGone(); }, where);
}

void TaggedFile::Reopen(CodePosition where) {
  std::optional<areafile::BoardInUse> in_use;
  InModule(
      Module::kListarea,
      [&] {
        try {
          file_.Reopen();
        } catch (const areafile::BoardInUse& refused) {
          in_use = refused;
        }
      },
      where);
  if (in_use) throw *in_use;
}

}  // namespace windows
