#include "encoder/family_array.h"

#include <algorithm>

#include "encoder/access.h"
#include "encoder/stop.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace {

constexpr uint32_t kMaxFamilies = 0xFFFF;  // the 16-bit count
const std::vector<uint16_t> kNoFamilies;

}  // namespace

FamilyArray::~FamilyArray() { platform::guarded_free(entries_); }

bool FamilyArray::append(uint16_t husband, uint16_t wife) {
  if (count_ == kMaxFamilies) return false;
  if (count_ == capacity_) {
    // The array grows by one entry at a time in principle; room is taken in
    // larger steps so that building it is not quadratic, and when a larger
    // step is refused, exactly one more entry is tried, so the heap limit
    // is met at the same family either way.
    uint32_t wanted = std::min<uint32_t>(kMaxFamilies, std::max<uint32_t>(16, capacity_ * 2));
    void* grown =
        platform::guarded_realloc(entries_, wanted * sizeof(FamilyEntry), platform::Region::Near);
    if (grown == nullptr) {
      wanted = capacity_ + 1;
      grown =
          platform::guarded_realloc(entries_, wanted * sizeof(FamilyEntry), platform::Region::Near);
    }
    if (grown == nullptr) return false;
    entries_ = static_cast<FamilyEntry*>(grown);
    capacity_ = wanted;
  }
  uint16_t index = count_;
  entries_[index] = FamilyEntry{husband, wife};
  ++count_;
  by_pair_[pair_key(husband, wife)].push_back(index);
  if (husband != 0) spouse_families(husband).push_back(index);
  if (wife != 0 && wife != husband) spouse_families(wife).push_back(index);
  return true;
}

uint32_t FamilyArray::find(uint16_t husband, uint16_t wife) const {
  const std::vector<uint16_t>& found = with_pair(husband, wife);
  return found.empty() ? kNone : found.front();
}

const std::vector<uint16_t>& FamilyArray::with_pair(uint16_t husband, uint16_t wife) const {
  auto it = by_pair_.find(pair_key(husband, wife));
  return it == by_pair_.end() ? kNoFamilies : it->second;
}

const std::vector<uint16_t>& FamilyArray::with_spouse(uint16_t s) const {
  if (s == 0 || s >= by_spouse_.size()) return kNoFamilies;
  return by_spouse_[s];
}

std::vector<uint16_t>& FamilyArray::spouse_families(uint16_t s) {
  if (s >= by_spouse_.size()) by_spouse_.resize(s + 1u);
  return by_spouse_[s];
}

void add_family(FamilyArray& families, uint16_t husband, uint16_t wife) {
  if (!families.append(husband, wife)) fatal_stop("No memory for family array");
}

void add_marriage_families(recstore::RecordStore& store, FamilyArray& families) {
  uint16_t marriages = store.count(recstore::RecordKind::Marriage);
  for (uint32_t m = 1; m <= marriages; ++m) {
    check_interrupt();
    const uint8_t* marriage = marriage_ptr(store, static_cast<uint16_t>(m));
    if (!marriage_in_use(marriage)) continue;
    uint16_t husband = recstore::marriage_fields::husband(marriage);
    uint16_t wife = recstore::marriage_fields::wife(marriage);
    if (husband != 0 || wife != 0) add_family(families, husband, wife);
  }
}

void add_parent_families(recstore::RecordStore& store, FamilyArray& families) {
  uint16_t subjects = store.count(recstore::RecordKind::Subject);
  for (uint32_t s = 1; s <= subjects; ++s) {
    check_interrupt();
    const uint8_t* subject = subject_ptr(store, static_cast<uint16_t>(s));
    if (is_title_record(subject) || !subject_in_use(subject)) continue;
    uint16_t father = recstore::subject_fields::father(subject);
    uint16_t mother = recstore::subject_fields::mother(subject);
    // valid_parent fetches other Subjects, so the child's address is not
    // used after this point.
    uint16_t f = valid_parent(store, father);
    uint16_t m = valid_parent(store, mother);
    if (f == 0 && m == 0) continue;
    if (families.find(f, m) == FamilyArray::kNone) add_family(families, f, m);
  }
}

}  // namespace encoder
