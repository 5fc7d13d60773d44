// Checked record access for the tag handlers.
#include "decoder/tags/individual_access.h"

#include "decoder/records.h"
#include "recstore/format.h"

namespace decoder {
namespace tag_access {

uint8_t* subject_or_null(Decoder& d, uint16_t n) {
  // Numbers run from 1 to the count inclusive: with 3 Subjects, 3 is fetched and 4 gives null.
  if (n == 0 || n > d.store.count(recstore::RecordKind::Subject)) return nullptr;
  return subject_ptr(d, n);
}

uint8_t* family_marriage(Decoder& d, uint16_t index) {
  FamilyEntry* family = family_entry(d, index);
  if (family == nullptr) return nullptr;
  uint16_t n = family->marriage;
  // A valid family can still hold 0, meaning no Marriage, so this second number is checked too.
  if (n == 0 || n > d.store.count(recstore::RecordKind::Marriage)) return nullptr;
  return marriage_ptr(d, n);
}

void set_status(uint8_t* subject, unsigned offset, uint8_t value) {
  uint8_t& byte = subject[offset];
  // Value 2 turns 0x55 into 0x95; value bits above the low two are dropped.
  byte = static_cast<uint8_t>((byte & 0x3F) | ((value & 3u) << 6));
}

}  // namespace tag_access
}  // namespace decoder
