// The decoder's date parser: the text of a GEDCOM date (after an event tag,
// after DATE, after CHAN's DATE) into a PackedDate or a ShortDate.
//
// Three written forms are understood: the D form ("D", old-style year, "/",
// new-style year, month, day: D1750/17510324), the numeric form (year,
// month, day: 17500325) and the text form (12 JAN 1750, ABT 1750,
// 1750/1751, the status words such as CHILD). Doubtful dates get certainty 0
// and message 310; dates that cannot be packed are not stored. GEDCOM's
// ranges, periods, CAL, INT, calendars and BCE become the nearest true
// statement the packed date holds, with message 308 saying what was stored
// (309 when nothing true can be).
#pragma once

#include <cstdint>

#include "decoder/coders/coder_host.h"

namespace decoder {
namespace coders {

// Reads the rest of the current line through host.read_char() and stores the
// date into the three date bytes of the event slot at `slot`.
// REQUIRES: `slot` is an event slot. The certainty a sound date keeps is
// what bits 3-2 of the slot's byte 2 hold at the call: the caller puts the
// default there first. A date that cannot be stored leaves the slot's bytes
// as they were.
// Returns the text that followed the date on the line (upper case, blanks
// removed, NUL-terminated), or null when there was none or the date was in
// D form, numeric form or a status word. The text lives in the parser's own
// buffer and stays valid until the next parse_date or parse_change_date.
const char* parse_date(CoderHost& host, uint8_t* slot);

// Reads a change date the same way and, when its year is 1980 to 2019, stores
// it as a ShortDate into the two bytes at `field`, keeping bits 3-2 of the
// second byte (a Subject's slot1_kind). Any other date leaves the field
// unchanged. Unlike event dates, the years 2001 to 2019 are accepted here:
// the ShortDate has room for them.
void parse_change_date(CoderHost& host, uint8_t* field);

// What a date value says about the file's dates, read as parse_date would
// with the default settings (double dates up to 1752), without messages:
// whether it writes a second year (1692/93, D1750/17510324), and whether it
// is a plain date from 1 January to 24 March of 1583 to 1752 without one,
// which old-style files never write and today's files write for every such
// day.
struct DateEvidence {
  bool dual_year = false;
  bool plain_in_double_period = false;
};
DateEvidence date_evidence(const char* value);

}  // namespace coders
}  // namespace decoder
