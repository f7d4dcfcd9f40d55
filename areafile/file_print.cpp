// SPDX-License-Identifier: MIT
#include "areafile/file_print.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "areafile/file_calls.h"
#include "areafile/record.h"

namespace areafile {
namespace {

// The last step of a 64-bit hash, which spreads every bit of a word over all of them: the
// words of two different records then never differ in a way that their sum could hide by
// chance more often than one time in 2^64.
std::uint64_t Spread(std::uint64_t word) {
  word ^= word >> 33;
  word *= 0xFF51AFD7ED558CCDULL;
  word ^= word >> 33;
  word *= 0xC4CEB9FE1A85EC53ULL;
  word ^= word >> 33;
  return word;
}

std::uint64_t Word(const std::uint8_t* bytes, std::size_t length) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, std::min<std::size_t>(length, sizeof word));
  return word;
}

void AddRecords(FilePrint& print, const std::uint8_t* bytes, std::size_t length, long first) {
  for (std::size_t at = 0; at < length; at += kRecordSize, ++first)
    print.Add(first, bytes + at, std::min(kRecordSize, length - at));
}

}  // namespace

std::uint64_t RecordPrint(long n, const std::uint8_t* bytes, std::size_t length) {
  if (length == 0) return 0;
  // FNV-1a over 64-bit words, started from the slot's number and length.
  std::uint64_t hash = 14695981039346656037ULL ^ Spread(static_cast<std::uint64_t>(n) << 16 |
                                                        static_cast<std::uint64_t>(length));
  for (std::size_t k = 0; k < length; k += 8)
    hash = (hash ^ Word(bytes + k, length - k)) * 1099511628211ULL;
  return Spread(hash);
}

FilePrint PrintOfFile(FileServices& services, int fd, off_t size) {
  FilePrint print;
  if (size <= 0) return print;
  const auto length = static_cast<std::size_t>(size);
  const void* mapped = nullptr;
  if (services.Map(fd, length, mapped) == 0) {
    AddRecords(print, static_cast<const std::uint8_t*>(mapped), length, 1);
    services.Unmap(mapped, length);
    return print;
  }
  // 256 records a read: few calls for the largest file, and little memory.
  constexpr std::size_t kBlock = 256 * kRecordSize;
  std::vector<std::uint8_t> block(std::min(kBlock, length));
  for (std::size_t at = 0; at < length; at += kBlock) {
    const std::size_t part = std::min(kBlock, length - at);
    ReadFully(services, fd, block.data(), part, static_cast<off_t>(at));
    AddRecords(print, block.data(), part, static_cast<long>(at / kRecordSize) + 1);
  }
  return print;
}

}  // namespace areafile
