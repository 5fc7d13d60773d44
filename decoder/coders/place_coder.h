// The decoder's place coder: a place text into a chain of PlaceEntry records.
//
// The text is normalised (separators become ", " or " ", leading and doubled
// ones vanish; with /L words in capitals get initial capitals), then split
// from its end into at most four parts of up to 16 characters, each interned
// with a link to the part that encloses it.
#pragma once

#include <cstdint>

#include "decoder/coders/coder_host.h"
#include "recstore/store.h"

namespace decoder {
namespace coders {

// Codes `text` into PlaceEntry records and stores the innermost part's number
// into the place field of the event slot at `slot`. A part longer than 16
// characters keeps its first 16 (as a name word does), the more specific
// parts are coded as usual, and 317 (msg::kPlacePartCut) names the place as
// stored. A record store that cannot take another PlaceEntry is a fatal stop
// (severity 4).
// REQUIRES: `text` ends at a NUL or a byte 0x01. `slot` may be a Subject's or
// Marriage's event slot (their pages survive PlaceEntry interning); it must not
// point into a PlaceEntry or chunk record.
void place_code(CoderHost& host, recstore::RecordStore& store, uint8_t* slot, const char* text);

}  // namespace coders
}  // namespace decoder
