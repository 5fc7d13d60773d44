// FAM records: the marriage details of the first matching Marriage, the
// spouses, and the children sorted by birth, with their adoption or
// fostering under each CHIL line.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "encoder/context.h"
#include "encoder/records/children.h"

namespace encoder {
namespace records {

// What the family phase looks up for every family, gathered in one pass
// over the Marriages and one over the Subjects, so that writing all families
// reads each record a bounded number of times. The results are those of a
// search from record 1: the first Marriage in use holding a couple (the
// stored spouse numbers), and the children of a parent pair (the valid
// father and mother of every individual in use) in Subject order.
class FamilyLookups {
 public:
  // REQUIRES: the database is loaded. The lookups hold what the records say
  // at this call; the encoder changes no record afterwards.
  void build(Encoder& enc);

  // The first Marriage in use whose stored husband and wife are h and w, or 0.
  uint16_t first_marriage(uint16_t h, uint16_t w) const;
  // The individuals whose valid father and mother are h and w, in Subject order.
  const std::vector<ChildEntry>& children(uint16_t h, uint16_t w) const;

 private:
  static uint32_t key(uint16_t h, uint16_t w) { return (static_cast<uint32_t>(h) << 16) | w; }

  std::unordered_map<uint32_t, uint16_t> marriages_;
  std::unordered_map<uint32_t, std::vector<ChildEntry>> children_;
};

// FamilyArray entry l (0..count-1) as the record @F<l>@.
void write_family(Encoder& enc, const FamilyLookups& lookups, uint16_t l);

}  // namespace records
}  // namespace encoder
