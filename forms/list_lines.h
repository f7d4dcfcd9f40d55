// SPDX-License-Identifier: MIT
// The lines of a list box, back to back in one buffer: adding a line copies its text without an
// allocation of its own, and removing the first line moves nothing. A list emptied line by line
// and filled again (a rebuild) reuses the buffer it had.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class ListLines {
 public:
  std::size_t size() const { return starts_.size() - first_; }
  bool empty() const { return size() == 0; }

  std::string_view operator[](std::size_t index) const {
    const std::size_t at = first_ + index;
    const std::size_t end = at + 1 < starts_.size() ? starts_[at + 1] : text_.size();
    return std::string_view(text_).substr(starts_[at], end - starts_[at]);
  }

  // The removed lines' text and starts are dropped when a line is added once they outweigh the
  // kept ones, so that a list that keeps adding and removing lines stays in proportion to its
  // lines. A list emptied line by line (a rebuild) moves nothing: its last removal clears it.
  void push_back(std::string_view line) {
    if (first_ > 0 && first_ >= size()) DropRemoved();
    starts_.push_back(text_.size());
    text_.append(line);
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
  void DropRemoved() {
    const std::size_t removed = starts_[first_];
    text_.erase(0, removed);
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(first_));
    for (std::size_t& start : starts_)
      start -= removed;
    first_ = 0;
  }

  std::string text_;
  std::vector<std::size_t> starts_;  // where each line begins in text_; the removed ones first
  std::size_t first_ = 0;            // how many lines at the front are removed
};

}  // namespace forms
