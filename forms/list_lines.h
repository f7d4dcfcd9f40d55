// SPDX-License-Identifier: MIT
// The lines of a list box, back to back in one buffer: adding a line copies its text without an
// allocation of its own, and removing the first line moves nothing. A list emptied line by line
// and filled again (a rebuild) reuses the buffer it had.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/memory_block.h"

namespace forms {

namespace list_storage {

// Elements of a trivially copyable type in one block that grows by doubling, whose new room is
// left as it is until written; a block of a megabyte or more in large pages (base::AllocateBlock).
template <typename T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  GrowingArray() = default;
  ~GrowingArray() { base::FreeBlock(block_); }
  GrowingArray(GrowingArray&& other) noexcept { *this = std::move(other); }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  GrowingArray(const GrowingArray&) = delete;
  GrowingArray& operator=(const GrowingArray&) = delete;

  std::size_t size() const { return size_; }
  const T* data() const { return static_cast<const T*>(block_.address); }
  T* data() { return static_cast<T*>(block_.address); }
  const T& operator[](std::size_t index) const { return data()[index]; }
  T& operator[](std::size_t index) { return data()[index]; }

  void reserve(std::size_t capacity) {
    if (capacity > capacity_) MoveTo(capacity);
  }
  // Room for `count` more elements after the last; Commit(n) makes the first n of them part of
  // the array.
  T* Room(std::size_t count) {
    if (capacity_ - size_ < count) MoveTo(std::max(size_ + count, 2 * capacity_));
    return data() + size_;
  }
  void Commit(std::size_t count) { size_ += count; }

  void push_back(T value) {
    *Room(1) = value;
    ++size_;
  }
  void append(const T* values, std::size_t count) {
    if (count == 0) return;
    std::memcpy(Room(count), values, count * sizeof(T));
    size_ += count;
  }
  void erase_front(std::size_t count) {
    if (count < size_) std::memmove(data(), data() + count, (size_ - count) * sizeof(T));
    size_ -= std::min(count, size_);
  }
  void clear() { size_ = 0; }

 private:
  void MoveTo(std::size_t capacity) {
    const base::MemoryBlock block = base::AllocateBlock(capacity * sizeof(T));
    if (size_ > 0) std::memcpy(block.address, block_.address, size_ * sizeof(T));
    base::FreeBlock(block_);
    block_ = block;
    capacity_ = block.bytes / sizeof(T);
  }

  base::MemoryBlock block_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace list_storage

class ListLines {
 public:
  std::size_t size() const { return starts_.size() - first_; }
  bool empty() const { return size() == 0; }

  std::string_view operator[](std::size_t index) const {
    const std::size_t at = first_ + index;
    const std::size_t end = at + 1 < starts_.size() ? starts_[at + 1] : text_.size();
    return std::string_view(text_.data() + starts_[at], end - starts_[at]);
  }

  void push_back(std::string_view line) {
    BeginLine();
    text_.append(line.data(), line.size());
  }
  // A line written in place: `write(at)` may write up to `room` characters from `at` and
  // returns the end of the line; anything it wrote past that end is not part of the line.
  template <typename Write>
  void push_back_written(std::size_t room, Write&& write) {
    BeginLine();
    char* const at = text_.Room(room);
    const char* const end = std::forward<Write>(write)(at);
    text_.Commit(static_cast<std::size_t>(end - at));
  }

  void pop_front() {
    ++first_;
    if (first_ == starts_.size()) clear();
  }

  // Room for `lines` more lines of `characters` more characters in all.
  void reserve_more(std::size_t lines, std::size_t characters) {
    starts_.reserve(starts_.size() + lines);
    text_.reserve(text_.size() + characters);
  }

  void clear() {
    text_.clear();
    starts_.clear();
    first_ = 0;
  }

 private:
  // The removed lines' text and starts are dropped when a line is added once they outweigh the
  // kept ones, so that a list that keeps adding and removing lines stays in proportion to its
  // lines. A list emptied line by line (a rebuild) moves nothing: its last removal clears it.
  void BeginLine() {
    if (first_ > 0 && first_ >= size()) DropRemoved();
    if (text_.size() > std::numeric_limits<Start>::max()) {
      throw std::length_error("a list's lines of more than 4 GiB of text");
    }
    starts_.push_back(static_cast<Start>(text_.size()));
  }

  void DropRemoved() {
    const Start removed = starts_[first_];
    text_.erase_front(removed);
    starts_.erase_front(first_);
    for (std::size_t k = 0; k < starts_.size(); ++k)
      starts_[k] -= removed;
    first_ = 0;
  }

  // Where a line begins in text_: four bytes rather than eight halves the starts of a long
  // list, which are memory written for the first time when it is filled.
  using Start = std::uint32_t;
  list_storage::GrowingArray<char> text_;
  list_storage::GrowingArray<Start> starts_;  // the removed lines' first
  std::size_t first_ = 0;                     // how many lines at the front are removed
};

}  // namespace forms
