// The first record number holding each key of at most 16 bytes (a chunk
// text, a place entry; the decoder's cross-reference identifiers too). Keys
// are kept in place, two words and a length, in an open-addressed table, so
// a lookup allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace recstore {

class FirstNumberIndex {
 public:
  static constexpr size_t kKeyMax = 16;

  // Enters the key with number n unless it is already there (the first
  // number stays). Keys longer than kKeyMax are never entered.
  void insert_first(const uint8_t* bytes, size_t length, uint16_t n) {
    if (length > kKeyMax) return;
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot key = make_slot(bytes, length, n);
    size_t i = slot_for(key);
    if (slots_[i].used) return;
    slots_[i] = key;
    ++used_;
  }

  // The first number entered for the key, or 0.
  uint16_t find(const uint8_t* bytes, size_t length) const {
    if (length > kKeyMax || slots_.empty()) return 0;
    const Slot& s = slots_[slot_for(make_slot(bytes, length, 0))];
    return s.used ? s.number : 0;
  }

  bool empty() const { return used_ == 0; }

  void clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  struct Slot {
    uint64_t low = 0, high = 0;
    uint8_t length = 0;
    bool used = false;
    uint16_t number = 0;
  };

  static Slot make_slot(const uint8_t* bytes, size_t length, uint16_t n) {
    uint8_t padded[kKeyMax] = {};
    std::memcpy(padded, bytes, length);
    Slot s;
    std::memcpy(&s.low, padded, 8);
    std::memcpy(&s.high, padded + 8, 8);
    s.length = static_cast<uint8_t>(length);
    s.used = true;
    s.number = n;
    return s;
  }

  static bool same_key(const Slot& a, const Slot& b) {
    return a.low == b.low && a.high == b.high && a.length == b.length;
  }

  // The key's slot, or the free slot where it would go.
  size_t slot_for(const Slot& key) const {
    const size_t mask = slots_.size() - 1;
    uint64_t h =
        (key.low * 0x9E3779B97F4A7C15ull) ^ (key.high + key.length) * 0xC2B2AE3D27D4EB4Full;
    size_t i = static_cast<size_t>(h ^ (h >> 29)) & mask;
    while (slots_[i].used && !same_key(slots_[i], key)) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 256 : slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const Slot& s : old) {
      if (!s.used) continue;
      slots_[slot_for(s)] = s;
      ++used_;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace recstore
