// The two stored date forms. Both programs read and write dates only through
// these routines, so the bit layout lives in one place.
#include "recstore/dates.h"

namespace recstore {
namespace {

// Byte 1 of a PackedDate and byte A of a ShortDate share one layout: the year
// within its decade and the month index in bits 7-1, day bit 4 in bit 0.
uint8_t year_month_byte(uint16_t year, uint8_t month_index, uint8_t day) {
  unsigned ym = (year % 10u) * 12u + (month_index % 12u);
  return static_cast<uint8_t>((ym << 1) | ((day >> 4) & 1u));
}

// The shared byte's two decodings.
unsigned year_in_decade(uint8_t b) { return (b >> 1) / 12u; }
uint8_t month_of(uint8_t b) { return static_cast<uint8_t>((b >> 1) % 12u); }
uint8_t day_of(uint8_t ym, uint8_t low) {
  return static_cast<uint8_t>(((ym & 1u) << 4) | (low >> 4));
}

constexpr uint8_t kSureShift = 2;
constexpr uint8_t kDayLowBits = 0xF0;  // byte 2: day bits 3-0
constexpr uint8_t kSureBits = 0x0C;
constexpr uint8_t kDecadeBits = 0x03;
constexpr uint8_t kShortDateBits = 0xF3;  // byte B without bits 3-2
constexpr uint8_t kForeignBits = 0x0C;    // byte B bits 3-2: slot1_kind in a Subject
constexpr uint16_t kFirstShortYear = 1980;
constexpr uint16_t kLastShortYear = 2019;
// Status words and the no-date marker are of year 1; the day-31 marks of
// the years after it.
constexpr uint16_t kStatusYear = 1;
constexpr uint8_t kMarkDay = 31;

}  // namespace

DateParts unpack_date(const uint8_t* date) {
  DateParts p;
  p.year = static_cast<uint16_t>(date[0] * 10u + year_in_decade(date[1]));
  p.month_index = month_of(date[1]);
  p.day = day_of(date[1], date[2]);
  p.sure = static_cast<uint8_t>((date[2] & kSureBits) >> kSureShift);
  return p;
}

void pack_date(uint8_t* date, const DateParts& parts) {
  date[0] = static_cast<uint8_t>(parts.year / 10u);
  date[1] = year_month_byte(parts.year, parts.month_index, parts.day);
  date[2] = static_cast<uint8_t>(((parts.day & 0x0Fu) << 4) | ((parts.sure & 3u) << kSureShift));
}

uint8_t date_sure(const uint8_t* date) {
  return static_cast<uint8_t>((date[2] & kSureBits) >> kSureShift);
}

void set_date_sure(uint8_t* date, uint8_t sure) {
  date[2] = static_cast<uint8_t>((date[2] & static_cast<uint8_t>(~kSureBits)) |
                                 ((sure & 3u) << kSureShift));
}

uint8_t date_decade(const uint8_t* date) { return date[0]; }

uint32_t date_order(const uint8_t* date) {
  return (uint32_t{date[0]} << 16) | (uint32_t{date[1]} << 8) | (date[2] & kDayLowBits);
}

void reset_date_byte2(uint8_t* date, uint8_t sure) {
  date[2] = 0;
  set_date_sure(date, sure);
}

bool date_bits_clear(const uint8_t* date) {
  return date[0] == 0 && (date[1] & ~kNoDateMarker) == 0 && date[2] == 0;
}

bool date_is_empty(const uint8_t* date) {
  DateParts p = unpack_date(date);
  return p.year == 0 || (p.year == 1 && p.month_index == 0 && p.day == 0);
}

unsigned date_status(const uint8_t* date) {
  DateParts p = unpack_date(date);
  if (p.year == 1 && p.month_index == 0 && p.day >= 1 && p.day <= 12) return p.day;
  return 0;
}

DateForm day31_mark(uint8_t month_index, DateQualifier* q) {
  *q = DateQualifier::kNone;
  switch (month_index) {
    case kYearOnlyMonth:
      return DateForm::kYearAlone;
    case kBefMonth:
      *q = DateQualifier::kBef;
      return DateForm::kQualified;
    case kAbtMonth:
      *q = DateQualifier::kAbt;
      return DateForm::kQualified;
    case kAftMonth:
      *q = DateQualifier::kAft;
      return DateForm::kQualified;
    case kEstMonth:
      *q = DateQualifier::kEst;
      return DateForm::kQualified;
    default:
      return DateForm::kFull;
  }
}

const char* qualifier_word(DateQualifier q) {
  static const char* const kWords[] = {"", "BEF", "ABT", "AFT", "EST"};
  return kWords[static_cast<unsigned>(q)];
}

DateClass classify_date(const uint8_t* date) {
  DateClass c;
  c.parts = unpack_date(date);
  const DateParts& p = c.parts;
  if (date_is_empty(date)) {
    c.form = DateForm::kEmpty;
  } else if ((c.status = date_status(date)) != 0) {
    c.form = DateForm::kStatus;
  } else if (p.year > kStatusYear && p.day == kMarkDay) {
    c.form = day31_mark(p.month_index, &c.qualifier);
  } else {
    c.form = DateForm::kFull;
  }
  return c;
}

bool short_date_present(const uint8_t* field) {
  return field[0] != 0 || (field[1] & kShortDateBits) != 0;
}

ShortDateParts unpack_short_date(const uint8_t* field) {
  ShortDateParts p;
  p.year = static_cast<uint16_t>(kFirstShortYear + 10u * (field[1] & kDecadeBits) +
                                 year_in_decade(field[0]));
  p.month_index = month_of(field[0]);
  p.day = day_of(field[0], field[1]);
  return p;
}

void pack_short_date(uint8_t* field, const ShortDateParts& parts) {
  // Four decades fit the two decade bits; any other year has no short form
  // and leaves the field as it was.
  if (parts.year < kFirstShortYear || parts.year > kLastShortYear) return;
  unsigned decade = parts.year / 10u - kFirstShortYear / 10u;
  field[0] = year_month_byte(parts.year, parts.month_index, parts.day);
  field[1] = static_cast<uint8_t>((field[1] & kForeignBits) | ((parts.day & 0x0Fu) << 4) |
                                  (decade & kDecadeBits));
}

}  // namespace recstore
