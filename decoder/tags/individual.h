// What the individual handlers offer to the handlers of other tags: the
// personal title (TITL under an individual or its NAME, dispatched by the
// TITL handler) and the change date of a CHAN line's DATE line.
//
// Implemented in individual.cpp and individual_fields.cpp.
#pragma once

#include "decoder/context.h"

namespace decoder {

// TITL under an individual or its NAME: reads the value to its end and adds
// its first word (at most 16 characters; with /L lowered after the first
// letter) to the first free name word 0-4 of the parent's Subject.
// 325 (msg::kNoRoomForTitle) with the tag when all five are in use. Does
// nothing when the parent is neither an Individual nor a Name entry.
void personal_title(Decoder& d);

// The date of a change: reads the rest of the value as a change date into the
// `changed` field named by `change`, the parent entry of a DATE line:
//   RecordChange - the Subject's (individual or title record) `changed`;
//   FamilyChange - the `changed` of the family's Marriage. A family without
//                  a Marriage has no such field: the value is read away and
//                  dropped, without a message, as the CHAN line itself
//                  stores nothing for such a family.
// Any other kind: nothing is read.
void change_date(Decoder& d, const LevelEntry& change);

// A record number (NUMB, RIN): every decimal digit of the rest of the value,
// other characters skipped; it grows only while below 6553, so it fits.
uint16_t read_number(Decoder& d);

}  // namespace decoder
