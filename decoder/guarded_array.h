// A growable array of plain values in the guarded heap, for the decoder's
// lists that grow with the input: a lack of memory is a false result that
// the caller turns into its own stop, never an exception.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/dcheck.h"
#include "platform/memory.h"

namespace decoder {

template <typename T>
class GuardedArray {
  static_assert(std::is_trivially_copyable<T>::value, "the block is moved by realloc");

 public:
  explicit GuardedArray(platform::Region region) : region_(region) {}
  ~GuardedArray() { platform::guarded_free(items_); }
  GuardedArray(const GuardedArray&) = delete;
  GuardedArray& operator=(const GuardedArray&) = delete;

  // Appends `item`; false when memory for it cannot be had (the array is
  // then unchanged). Doubling keeps a long list linear to build.
  [[nodiscard]] bool push_back(const T& item) {
    if (size_ == capacity_) {
      const size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
      void* grown = platform::guarded_realloc(items_, capacity * sizeof(T), region_);
      if (grown == nullptr) return false;
      items_ = static_cast<T*>(grown);
      capacity_ = capacity;
    }
    items_[size_++] = item;
    return true;
  }
  size_t size() const { return size_; }
  // REQUIRES: i < size(). Addresses die at the next push_back.
  T& operator[](size_t i) {
    ORV_DCHECK(i < size_);
    return items_[i];
  }
  const T& operator[](size_t i) const {
    ORV_DCHECK(i < size_);
    return items_[i];
  }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }

 private:
  platform::Region region_;
  T* items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace decoder
