// Record access for the tag handlers (the individual and family handlers, and
// the others that reach the same records). The numbers they get from the
// LevelStack and the FamilyTable come from the input, so each is
// checked before a record is fetched: a number that names no record gives
// null, and the caller drops its data instead of stopping the run.
//
// Addresses follow the record store's rule (recstore/record_codecs.h), so
// callers fetch, change through the codecs and let go before the next fetch.
#pragma once

#include <cstdint>

#include "decoder/context.h"
#include "decoder/xref.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace tag_access {

// Subject n, or null when n is 0 or beyond the Subjects made so far.
uint8_t* subject_or_null(Decoder& d, uint16_t n);

// The Marriage of the family at `index` (family_entry of decoder/xref.h),
// or null when there is no such family or it has no Marriage.
uint8_t* family_marriage(Decoder& d, uint16_t index);

}  // namespace tag_access
}  // namespace decoder
