// The decoder's coders of NAME-like values, occupations and sex codes: they
// read the rest of the current line through the host and store into a
// Subject.
//
// Address rule: a Subject's address (physical page 0) stays valid while
// NameChunk texts are interned, so `subject` may be held across the calls
// below; chunk addresses are never held.
#pragma once

#include <cstdint>

#include "decoder/coders/coder_host.h"
#include "recstore/store.h"

namespace decoder {
namespace coders {

// A name: up to five words, those between "/" marks the surname. Stores the
// words' NameChunk numbers and the surname form; the occupation
// (name_words[5]) is cleared. A value without words leaves the Subject as it
// was. Characters after the fifth word stay unread. Words beyond 60
// characters in all report 321 and are dropped. A record store failure is a
// fatal stop (severity 4).
// REQUIRES: `subject` is the address of a Subject record.
void code_name(CoderHost& host, recstore::RecordStore& store, uint8_t* subject);

// An occupation: up to 16 characters (blanks become "_"; the rest stays on
// the line) into name_words[5]; an empty value stores 0. A record store
// failure reports 351 and stores nothing.
// REQUIRES: `subject` is the Subject the caller resolved (the parent line's).
void code_occupation(CoderHost& host, recstore::RecordStore& store, uint8_t* subject);

// A sex code: the last M, F or U of the value wins; F sets `female`, U sets
// birth_status 3, M changes nothing; none of them reports 301. Bits are only
// ever set.
void code_sex(CoderHost& host, uint8_t* subject);

}  // namespace coders
}  // namespace decoder
