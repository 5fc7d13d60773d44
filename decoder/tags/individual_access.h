// Record access for the tag handlers (the individual and family handlers, and
// the others that reach the same records). The numbers they get from the
// LevelStack and the FamilyTable come from the input, so each is
// checked before a record is fetched: a number that names no record gives
// null, and the caller drops its data instead of stopping the run.
//
// Addresses follow the record store's rule: valid until the next fetch of a
// record of the same kind (Subjects share one expanded memory page, Marriages
// another), so callers fetch, change and let go before the next fetch.
#pragma once

#include <cstdint>

#include "decoder/context.h"
#include "decoder/xref.h"

namespace decoder {
namespace tag_access {

// Subject n, or null when n is 0 or beyond the Subjects made so far.
uint8_t* subject_or_null(Decoder& d, uint16_t n);

// The Marriage of the family at `index` (family_entry of decoder/xref.h),
// or null when there is no such family or it has no Marriage.
uint8_t* family_marriage(Decoder& d, uint16_t index);

// The two-bit status fields of a Subject (birth_status, the interest levels,
// adoption_status) sit in bits 7-6 of their byte; bits 5-0 belong to refn.
void set_status(uint8_t* subject, unsigned offset, uint8_t value);

}  // namespace tag_access
}  // namespace decoder
