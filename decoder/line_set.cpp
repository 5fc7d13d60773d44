// The LineSet's storage and lookup.
#include "decoder/line_set.h"

#include <algorithm>

#include "platform/memory.h"

namespace decoder {

LineSet::~LineSet() { platform::guarded_free(lines_); }

bool LineSet::add(uint32_t line) {
  if (size_ != 0 && line <= lines_[size_ - 1]) return true;
  if (size_ == capacity_) {
    const size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
    void* grown =
        platform::guarded_realloc(lines_, capacity * sizeof(uint32_t), platform::Region::Near);
    if (grown == nullptr) return false;
    lines_ = static_cast<uint32_t*>(grown);
    capacity_ = capacity;
  }
  lines_[size_++] = line;
  return true;
}

bool LineSet::contains(uint32_t line) const {
  if (size_ == 0) return false;
  return std::binary_search(lines_, lines_ + size_, line);
}

}  // namespace decoder
