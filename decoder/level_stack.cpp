// The LevelStack's storage.
#include "decoder/level_stack.h"

#include "platform/memory.h"

namespace decoder {

LevelStack::~LevelStack() { platform::guarded_free(entries_); }

bool LevelStack::store(uint16_t level, const LevelEntry& entry) {
  size_t needed = static_cast<size_t>(level) + 1;
  if (needed > capacity_) {
    // Doubling keeps the cost per line constant; a level rises by at most one
    // per line, so the stack never jumps far beyond what is in use.
    size_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
    if (capacity < needed) capacity = needed;
    void* grown =
        platform::guarded_realloc(entries_, capacity * sizeof(LevelEntry), platform::Region::Near);
    if (grown == nullptr) return false;
    entries_ = static_cast<LevelEntry*>(grown);
    // Entries between the old end and `level` are never read before they
    // are written, but they are given a defined value anyway.
    for (size_t i = capacity_; i < capacity; ++i) entries_[i] = LevelEntry();
    capacity_ = capacity;
  }
  for (size_t i = size_; i < level; ++i) entries_[i] = LevelEntry();
  entries_[level] = entry;
  size_ = needed;
  return true;
}

LevelEntry LevelStack::at(size_t level) const {
  if (level >= size_) return LevelEntry();
  return entries_[level];
}

}  // namespace decoder
