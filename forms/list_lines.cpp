// SPDX-License-Identifier: MIT
#include "forms/list_lines.h"

#include <sys/mman.h>

#include <new>

namespace forms::list_storage {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kMappedBlock = std::size_t{1} << 20;

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit) {
  return (value + unit - 1) / unit * unit;
}

// A whole number of large pages, at a large page's boundary: a mapping one page longer than
// that, cut down to the aligned part.
void* MapAligned(std::size_t length) {
  void* const mapped = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, kLargePage);
  const std::uintptr_t end = start + length + kLargePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (end > aligned + length)
    ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  void* const address = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(address, length, MADV_HUGEPAGE);  // advice: ordinary pages where it is refused
#endif
  return address;
}

}  // namespace

Block Allocate(std::size_t bytes) {
  if (bytes >= kMappedBlock) {
    const std::size_t length = RoundUp(bytes, kLargePage);
    if (void* const address = MapAligned(length)) return {address, length, true};
  }
  return {::operator new(bytes), bytes, false};
}

void Free(const Block& block) {
  if (block.mapped) {
    ::munmap(block.address, block.bytes);
  } else {
    ::operator delete(block.address);
  }
}

}  // namespace forms::list_storage
