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

namespace {

// The print of the bytes `from` ... `to` of the file (`from` at the start of a record): through
// one mapping of the file up to `to`, or read a block at a time where the services map nothing.
FilePrint PrintOfPart(FileServices& services, int fd, off_t from, off_t to) {
  FilePrint print;
  if (to <= from) return print;
  const auto end = static_cast<std::size_t>(to);
  const auto start = static_cast<std::size_t>(from);
  const long first = static_cast<long>(start / kRecordSize) + 1;
  const void* mapped = nullptr;
  if (services.Map(fd, end, mapped) == 0) {
    AddRecords(print, static_cast<const std::uint8_t*>(mapped) + start, end - start, first);
    services.Unmap(mapped, end);
    return print;
  }
  // 256 records a read: few calls for the largest file, and little memory.
  constexpr std::size_t kBlock = 256 * kRecordSize;
  std::vector<std::uint8_t> block(std::min(kBlock, end - start));
  for (std::size_t at = start; at < end; at += kBlock) {
    const std::size_t piece = std::min(kBlock, end - at);
    ReadFully(services, fd, block.data(), piece, static_cast<off_t>(at));
    AddRecords(print, block.data(), piece, static_cast<long>(at / kRecordSize) + 1);
  }
  return print;
}

}  // namespace

FilePrint PrintOfFile(FileServices& services, int fd, off_t size) {
  return PrintOfPart(services, fd, 0, size);
}

FilePrint PrintOfRecords(FileServices& services, int fd, long first, long last) {
  const auto record = static_cast<off_t>(kRecordSize);
  return PrintOfPart(services, fd, static_cast<off_t>(first - 1) * record,
                     static_cast<off_t>(last) * record);
}

}  // namespace areafile
