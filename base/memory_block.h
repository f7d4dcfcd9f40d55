// SPDX-License-Identifier: MIT
// Memory for a large buffer that is written once from its start, shared by the list box's lines
// and the import's records. A block of a megabyte or more is mapped on its own, aligned to and
// advised for the system's large pages, so that writing it for the first time takes a page fault
// every 2 MiB rather than every 4 KiB, whatever the state of the heap; where the system refuses
// the mapping it is ordinary memory, and where it refuses the advice, ordinary pages.
#pragma once

#include <cstddef>

namespace base {

// A block of memory, not initialised.
struct MemoryBlock {
  void* address = nullptr;
  std::size_t bytes = 0;  // at least as many as asked for
  bool mapped = false;
};

MemoryBlock AllocateBlock(std::size_t bytes);
void FreeBlock(const MemoryBlock& block);

}  // namespace base
