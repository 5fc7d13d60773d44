// The texts of dates and places as GEDCOM writes them.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/context.h"
#include "recstore/store.h"

namespace encoder {
namespace records {

// The last year written as a double date: the low 12 bits of the header's
// double_date_year.
uint16_t double_date_limit(const recstore::RecordStore& store);

// How a year alone in the double-date years is written: as both years
// ("1749/1750", it counts as February), or as the stored year alone. Today's
// readers read a double year only after a day or a month and keep a bare
// "1749/1750" as text, so the UTF-8 output writes the year alone.
enum class YearAlone { kDouble, kSingle };

// The GEDCOM text of a PackedDate (3 bytes), possibly empty: a status word
// (year 1, month index 0, day 1-12), a qualifier and year ("ABT 1850"), a
// year alone, or day, month and year ("5 JAN 1850", "JAN 1850"). Dates from
// 1 January to 24 March of a year after 1582 and up to `double_date_year` (the
// limit double_date_limit gives) carry both years, the earlier first ("10 FEB
// 1749/1750"); a year alone there as `year_alone` says.
std::string date_text(const uint8_t* date, uint16_t double_date_year, YearAlone year_alone);

// The text of the place whose innermost part is PlaceEntry n: the first four
// parts of its chain, innermost first, joined by ", ", '@' escaped. The
// chain ends before a part that does not exist, so a link past the last
// entry ends the text after the parts before it and a place field naming no
// entry gives an empty text.
std::string place_text(recstore::RecordStore& store, uint16_t n);

// place_text of the run's store, formed once per place (many events share
// a place) when the records lie in ordinary memory, where reading a record
// cannot fail one time and work the next. The text stays until the next
// call.
const std::string& cached_place_text(Encoder& enc, uint16_t n);

}  // namespace records
}  // namespace encoder
