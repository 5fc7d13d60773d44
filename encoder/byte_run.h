// A growable run of bytes whose free room is filled in place: a line is
// formed straight into the writer's batch. (std::string would fill the
// room with zeros first, and writing past its size is not allowed.)
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/dcheck.h"

namespace encoder {

class ByteRun {
 public:
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  char operator[](size_t i) const { return bytes_[i]; }

  void reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  // Room for at least n more bytes after the end; what is filled in becomes
  // part of the run through `set_end`.
  char* room(size_t n) {
    if (capacity_ - size_ < n) reserve(2 * capacity_ > size_ + n ? 2 * capacity_ : size_ + n);
    return bytes_.get() + size_;
  }
  // REQUIRES: end lies within the room last handed out (or the run).
  void set_end(const char* end) {
    ORV_DCHECK(end >= bytes_.get() && end <= bytes_.get() + capacity_);
    size_ = static_cast<size_t>(end - bytes_.get());
  }
  void push_back(char c) {
    *room(1) = c;
    ++size_;
  }
  // REQUIRES: n <= size().
  void shrink_to(size_t n) {
    ORV_DCHECK(n <= size_);
    size_ = n;
  }
  // Drops the first n bytes (REQUIRES: n <= size()).
  void erase_front(size_t n) {
    ORV_DCHECK(n <= size_);
    std::memmove(bytes_.get(), bytes_.get() + n, size_ - n);
    size_ -= n;
  }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace encoder
