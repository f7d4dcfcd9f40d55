// SPDX-License-Identifier: MIT
#include "base/memory_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace base {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kMappedBlock = std::size_t{1} << 20;

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit) {
  return (value + unit - 1) / unit * unit;
}

void* Map(std::size_t length) {
  void* const mapped =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

// A whole number of large pages at a large page's boundary. The system places a mapping of such
// a length there by itself, as a rule; otherwise a mapping one large page longer is cut down to
// the aligned part.
void* MapAligned(std::size_t length) {
  void* const mapped = Map(length);
  if (mapped == nullptr || reinterpret_cast<std::uintptr_t>(mapped) % kLargePage == 0) {
    return mapped;
  }
  ::munmap(mapped, length);
  void* const wider = Map(length + kLargePage);
  if (wider == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(wider);
  const std::uintptr_t aligned = RoundUp(start, kLargePage);
  const std::uintptr_t end = start + length + kLargePage;
  if (aligned > start) ::munmap(wider, aligned - start);
  if (end > aligned + length) {
    ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  }
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

MemoryBlock AllocateBlock(std::size_t bytes) {
  if (bytes >= kMappedBlock) {
    const std::size_t length = RoundUp(bytes, kLargePage);
    if (void* const address = MapAligned(length)) {
#ifdef MADV_HUGEPAGE
      ::madvise(address, length, MADV_HUGEPAGE);  // advice: ordinary pages where it is refused
#endif
      return {address, length, true};
    }
  }
  return {::operator new(bytes), bytes, false};
}

void FreeBlock(const MemoryBlock& block) {
  if (block.mapped) {
    ::munmap(block.address, block.bytes);
  } else {
    ::operator delete(block.address);
  }
}

}  // namespace base
