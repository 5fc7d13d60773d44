#include "encoder/records/event_text.h"

#include <cstring>

#include "encoder/decimal.h"
#include "encoder/writer.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/places.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

// The calendar reform: no double dates up to this year.
constexpr unsigned kLastSingleYear = 1582;
// The new style year began on 25 March.
constexpr unsigned kNewYearMonthIndex = 2;
constexpr unsigned kNewYearDay = 25;
// Only the first four parts of a chain are written.
constexpr size_t kPlaceParts = 4;

char* append_text(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

}  // namespace

uint16_t double_date_limit(const recstore::RecordStore& store) {
  return recstore::header_fields::double_date_year(store.header());
}

std::string date_text(const uint8_t* date, uint16_t double_date_year, YearAlone year_alone) {
  const recstore::DateClass date_class = recstore::classify_date(date);
  const recstore::DateParts& parts = date_class.parts;
  unsigned year = parts.year;
  const unsigned m = parts.month_index;
  const unsigned day = parts.day;
  unsigned later_year = 0;
  // Formed by hand, once per event. The longest text is a day, a month and
  // a double date ("24 MAR 1749/1750"); a status word is shorter.
  char text[32];
  char* out = text;

  if (date_class.form == recstore::DateForm::kStatus) {
    out = append_text(out, recstore::kStatusWords[date_class.status - 1]);
  } else if (date_class.form == recstore::DateForm::kQualified) {
    out = append_text(out, recstore::qualifier_word(date_class.qualifier));
    *out++ = ' ';
  } else if (date_class.form == recstore::DateForm::kFull && year > 1) {
    // A qualifier stands for day and month; so does the year-only mark.
    // A year of 1 that is no status has no text at all.
    if (day != 0) {
      out = append_decimal(out, day);
      *out++ = ' ';
    }
    out = append_text(out, recstore::kMonthNames[m]);
    *out++ = ' ';
  }
  const bool alone = date_class.form == recstore::DateForm::kYearAlone;
  // The stored year is the new-style one; the old style's year, one less,
  // comes first.
  if (year > kLastSingleYear && year <= double_date_year &&
      (m < kNewYearMonthIndex || (m == kNewYearMonthIndex && day < kNewYearDay)) &&
      !(alone && year_alone == YearAlone::kSingle)) {
    later_year = year;
    year -= 1;
  }
  if (year > 1) {
    out = append_decimal(out, year);
    if (later_year != 0) {
      *out++ = '/';
      out = append_decimal(out, later_year);
    }
  }
  return std::string(text, static_cast<size_t>(out - text));
}

std::string place_text(recstore::RecordStore& store, uint16_t n) {
  const std::array<uint16_t, 5> chain = recstore::place_chain(store, n);
  std::string t;
  for (size_t i = 0; i < kPlaceParts && chain[i] != 0; ++i) {
    char part[recstore::place::kTextMax + 1] = {};
    recstore::copy_text16(part, store.record_ptr(recstore::RecordKind::PlaceEntry, chain[i]));
    // Bit 7 of each byte holds the link, not text.
    recstore::strip_text(part);
    recstore::clean_text(part, recstore::kCleanCp437, recstore::place::kTextMax);
    t += part;
    t += ", ";
  }
  if (!t.empty()) t.resize(t.size() - 2);
  return escape_at(t);
}

const std::string& cached_place_text(Encoder& enc, uint16_t n) {
  // In expanded memory a page mapping may fail once and work the next time,
  // so there each event reads its place afresh.
  if (enc.store.ems_in_use()) {
    enc.place_read = place_text(enc.store, n);
    return enc.place_read;
  }
  if (n >= enc.place_known.size()) {
    enc.place_known.resize(n + 1u, false);
    enc.place_texts.resize(n + 1u);
  }
  if (!enc.place_known[n]) {
    enc.place_texts[n] = place_text(enc.store, n);
    enc.place_known[n] = true;
  }
  return enc.place_texts[n];
}

}  // namespace records
}  // namespace encoder
