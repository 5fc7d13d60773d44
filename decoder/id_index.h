// The index of the XrefTable: for each identifier, the position of its first
// entry. An identifier is at most 8 characters up to its first NUL, so it
// packs into one 64-bit key without loss; the index is an open-addressed
// table of such keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace decoder {

// The identifier's characters from the low byte up, zero after its end.
inline uint64_t pack_identifier(const char* id, size_t length) {
  uint64_t key = 0;
  for (size_t i = 0; i < length && i < 8 && id[i] != '\0'; ++i) {
    key |= static_cast<uint64_t>(static_cast<unsigned char>(id[i])) << (8 * i);
  }
  return key;
}

class IdIndex {
 public:
  // Keeps the first position given for a key.
  void insert_first(uint64_t key, uint16_t position) {
    if (key == 0) {
      if (!has_empty_) empty_position_ = position;
      has_empty_ = true;
      return;
    }
    if ((used_ + 1) * 2 > keys_.size()) grow();
    size_t i = slot_for(key);
    if (keys_[i] == key) return;
    keys_[i] = key;
    positions_[i] = position;
    ++used_;
  }

  // The first position of the key, or -1.
  int32_t find(uint64_t key) const {
    if (key == 0) return has_empty_ ? empty_position_ : -1;
    if (keys_.empty()) return -1;
    size_t i = slot_for(key);
    return keys_[i] == key ? positions_[i] : -1;
  }

 private:
  // The key's slot, or the empty slot where it would go.
  size_t slot_for(uint64_t key) const {
    const size_t mask = keys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<uint64_t> old_keys(keys_.empty() ? 64 : keys_.size() * 2, 0);
    std::vector<uint16_t> old_positions(old_keys.size(), 0);
    old_keys.swap(keys_);
    old_positions.swap(positions_);
    used_ = 0;
    for (size_t i = 0; i < old_keys.size(); ++i) {
      if (old_keys[i] != 0) insert_first(old_keys[i], old_positions[i]);
    }
  }

  std::vector<uint64_t> keys_;  // 0: empty slot
  std::vector<uint16_t> positions_;
  size_t used_ = 0;
  bool has_empty_ = false;
  uint16_t empty_position_ = 0;
};

}  // namespace decoder
