// SPDX-License-Identifier: MIT
// The lines of a list box, back to back in one string with the start of each in a vector:
// adding a line copies its text without an allocation of its own, and removing the first line
// moves nothing. A list emptied line by line and filled again (a rebuild) reuses the room it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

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
    text_.append(line);
  }
  // A line written in place: `write(at)` may write up to `room` characters from `at` and
  // returns the end of the line; anything it wrote past that end is not part of the line.
  template <typename Write>
  void push_back_written(std::size_t room, Write&& write) {
    BeginLine();
    const std::size_t start = text_.size();
    text_.resize(start + room);
    char* const at = text_.data() + start;
    const char* const end = std::forward<Write>(write)(at);
    text_.resize(start + static_cast<std::size_t>(end - at));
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
    text_.erase(0, removed);
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(first_));
    for (std::size_t k = 0; k < starts_.size(); ++k)
      starts_[k] -= removed;
    first_ = 0;
  }

  // Where a line begins in text_: four bytes rather than eight halves the starts of a long
  // list, which are memory written for the first time when it is filled.
  using Start = std::uint32_t;
  std::string text_;
  std::vector<Start> starts_;  // the removed lines' first
  std::size_t first_ = 0;      // how many lines at the front are removed
};

}  // namespace forms
