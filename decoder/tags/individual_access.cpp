// Checked record access for the tag handlers.
#include "decoder/tags/individual_access.h"

#include "decoder/records.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace tag_access {

uint8_t* subject_or_null(Decoder& d, uint16_t n) {
  // Numbers start at 1, so the count itself is still valid: with 3 Subjects, 3 is fetched and 4
  // gives null.
  if (n == 0 || n > d.store.count(recstore::RecordKind::Subject)) return nullptr;
  return subject_ptr(d, n);
}

uint8_t* family_marriage(Decoder& d, uint16_t index) {
  FamilyEntry* family = family_entry(d, index);
  if (family == nullptr) return nullptr;
  uint16_t n = family->marriage;
  // Same null as for an unknown family, so callers cannot tell the two cases apart.
  if (n == 0 || n > d.store.count(recstore::RecordKind::Marriage)) return nullptr;
  return marriage_ptr(d, n);
}

}  // namespace tag_access
}  // namespace decoder
