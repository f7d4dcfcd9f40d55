// SPDX-License-Identifier: MIT
// The operations that change the area file, each with the small board it starts from: the
// common cases of the fault, short-transfer and crash tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "areafile/area_file.h"
#include "support.h"

namespace areafile::testing {

struct Operation {
  std::string name;
  std::function<void()> setup;         // writes the files the operation starts from
  std::function<void(AreaFile&)> run;  // the operation on the opened file
};

inline std::vector<Operation> ChangingOperations() {
  const std::vector<FileAreaRecord> four = NumberedAreas(4);
  const std::vector<FileAreaRecord> unsorted =
      Areas({"Utilities", "Games", "BBS Doors", "Text Files", "Arcade", "Games"});
  return {
      {"WriteArea", [four] { WriteBoard(four); },
       [](AreaFile& f) { f.WriteArea(2, Area("Written", 50)); }},
      {"WriteAreaExtends", [four] { WriteBoard(four); },
       [](AreaFile& f) { f.WriteArea(5, Area("Added", 50)); }},
      {"SwapAreas", [four] { WriteBoard(four); }, [](AreaFile& f) { f.SwapAreas(1, 4); }},
      {"InsertAreaSlot", [four] { WriteBoard(four); },
       [](AreaFile& f) { ASSERT_TRUE(f.InsertAreaSlot(1)); }},
      {"RemoveArea", [four] { WriteBoard(four); }, [](AreaFile& f) { f.RemoveArea(1); }},
      // Its exchanges leave the partial record after the areas as it is.
      {"SortAreas", [unsorted] { WriteBoard(unsorted, "tail"); },
       [](AreaFile& f) { f.SortAreas(); }},
      {"RewriteAreaFile",
       [four] {
         WriteBoard(four, "partial");
         WriteBoard(NumberedAreas(6), {}, kScratchFileName);
       },
       [](AreaFile& f) { f.RewriteAreaFile(); }},
      // VIVUDUZ.DAT a link into another directory, where the scratch file is made.
      {"RewriteThroughALink",
       [four] {
         std::filesystem::create_directories("shared");
         WriteBoard(four, "partial", "shared/BOARD.DAT");
         WriteBoard(NumberedAreas(6), {}, "shared/TEMPTXT.DAT");
         std::filesystem::remove(kAreaFileName);
         std::filesystem::create_symlink("shared/BOARD.DAT", kAreaFileName);
       },
       [](AreaFile& f) { f.RewriteAreaFile(); }},
  };
}

}  // namespace areafile::testing
