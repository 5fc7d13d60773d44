// The FamilyArray: one entry per GEDCOM family, numbered by index from 0
// (family F0 is entry 0). Entries are only appended; the array lives until
// the program ends. Lookups by parent pair and by spouse go through indexes
// and give the entries in index order, exactly what a scan from index 0
// would find.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/dcheck.h"
#include "recstore/store.h"

namespace encoder {

struct FamilyEntry {
  uint16_t husband;  // Subject numbers; 0 = none
  uint16_t wife;
};

class FamilyArray {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  FamilyArray() = default;
  ~FamilyArray();
  FamilyArray(const FamilyArray&) = delete;
  FamilyArray& operator=(const FamilyArray&) = delete;

  // The count is 16-bit, like the family numbers readers expect.
  uint16_t count() const { return count_; }
  // REQUIRES: i < count().
  const FamilyEntry& entry(uint16_t i) const {
    ORV_DCHECK(i < count_);
    return entries_[i];
  }

  // Appends the pair. False (nothing changed) when the array cannot grow:
  // the heap refuses, or 65535 families are already there.
  [[nodiscard]] bool append(uint16_t husband, uint16_t wife);

  // The first index holding this husband and wife, or kNone.
  uint32_t find(uint16_t husband, uint16_t wife) const;
  // Every index holding this pair, ascending (more than one only when two
  // Marriages hold the same couple).
  const std::vector<uint16_t>& with_pair(uint16_t husband, uint16_t wife) const;
  // Every index whose husband or wife is Subject s (s != 0), ascending, once each.
  const std::vector<uint16_t>& with_spouse(uint16_t s) const;

 private:
  std::vector<uint16_t>& spouse_families(uint16_t s);
  static uint32_t pair_key(uint16_t husband, uint16_t wife) {
    return (static_cast<uint32_t>(husband) << 16) | wife;
  }

  FamilyEntry* entries_ = nullptr;  // guarded near block of capacity_ entries
  uint32_t capacity_ = 0;
  uint16_t count_ = 0;
  std::unordered_map<uint32_t, std::vector<uint16_t>> by_pair_;
  // By Subject number: the subject phase asks for every Subject in turn.
  std::vector<std::vector<uint16_t>> by_spouse_;
};

// Appends the pair; when the array cannot grow the run stops with
// "No memory for family array".
void add_family(FamilyArray& families, uint16_t husband, uint16_t wife);

// Phase 1: one family per Marriage in use with a husband or a wife, in
// Marriage order, with the stored spouse numbers and without looking for an
// equal entry.
void add_marriage_families(recstore::RecordStore& store, FamilyArray& families);
// Phase 2: for each individual in use (not a title record) with a valid
// father or mother, the pair is added unless an entry already holds it.
void add_parent_families(recstore::RecordStore& store, FamilyArray& families);

}  // namespace encoder
