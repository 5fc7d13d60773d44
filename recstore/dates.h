// PackedDate (3 bytes, in an event slot) and ShortDate (2 bytes, change
// dates of 1980 to 2019).
//
// PackedDate: byte 0 = year / 10; byte 1 bits 7-1 = (year % 10) * 12 + month
// index, bit 0 = day bit 4; byte 2 bits 7-4 = day bits 3-0, bits 3-2 =
// certainty. ShortDate: byte A bits 7-1 = (year % 10) * 12 + month index, bit
// 0 = day bit 4; byte B bits 7-4 = day bits 3-0, bits 3-2 not part of the
// date, bits 1-0 = (year / 10) - 198.
#pragma once

#include <cstdint>

namespace recstore {

struct DateParts {
  uint16_t year = 0;
  uint8_t month_index = 0;  // 0-11
  uint8_t day = 0;          // 0-31
  uint8_t sure = 0;         // 0-3
};

DateParts unpack_date(const uint8_t* date);
// Stores all three bytes (bits 1-0 of byte 2 are 0).
void pack_date(uint8_t* date, const DateParts& parts);
uint8_t date_sure(const uint8_t* date);
void set_date_sure(uint8_t* date, uint8_t sure);
// Byte 2 holds the certainty and nothing else (day bits 3-0 become 0).
void reset_date_byte2(uint8_t* date, uint8_t sure);
// No bit set but those of the no-date marker (bits 4-3 of byte 1).
bool date_bits_clear(const uint8_t* date);

// The three letters of each month, by month index (0 JAN to 11 DEC).
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The no-date marker: year 1, month index 0, day 0, which packs to byte 1 =
// 0x18 with bytes 0 and 2 zero. A new Subject's slot 0 holds it. As a date
// word (bytes 0 and 1, high byte first) it is the smallest word of any date
// whose year is 1 or more.
constexpr uint8_t kNoDateMarker = 0x18;
constexpr uint16_t kNoDateWord = kNoDateMarker;

// Day 31 with these month indexes marks a year-only date and the qualifiers.
constexpr uint8_t kYearOnlyMonth = 1;
constexpr uint8_t kBefMonth = 3;
constexpr uint8_t kAbtMonth = 5;
constexpr uint8_t kAftMonth = 8;
constexpr uint8_t kEstMonth = 10;

// Byte 0 as stored: year / 10 (0 for the years below 10).
uint8_t date_decade(const uint8_t* date);
// The stored date as one number in calendar order (year, month, day), the
// certainty left out.
uint32_t date_order(const uint8_t* date);

// No date: year 0, or year 1 with month index 0 and day 0.
bool date_is_empty(const uint8_t* date);
// Status word number 1-12 when the date is one (year 1, month index 0, day
// 1-12), else 0.
unsigned date_status(const uint8_t* date);
constexpr const char* kStatusWords[12] = {"BIC",       "CANCELLED", "CHILD",     "CLEARED",
                                          "COMPLETED", "DNS",       "DNS/CAN",   "INFANT",
                                          "SEENOTES",  "SUBMITTED", "STILLBORN", "UNCLEARED"};

// What a PackedDate holds, the one reading every formatter starts from.
//   kEmpty      year 0, or year 1 with month index 0 and day 0 (the marker)
//   kStatus     year 1, month index 0, day 1-12: status word `status` (1-12)
//   kQualified  a year above 1, day 31, month index 3/5/8/10: BEF/ABT/AFT/EST
//   kYearAlone  a year above 1, day 31, month index 1
//   kFull       any other: day (0 = none), month and year. The day-31 marks
//               belong to years above 1, so in year 1 they are full dates.
enum class DateForm : uint8_t { kEmpty, kStatus, kQualified, kYearAlone, kFull };
enum class DateQualifier : uint8_t { kNone, kBef, kAbt, kAft, kEst };

struct DateClass {
  DateForm form = DateForm::kEmpty;
  DateParts parts;
  unsigned status = 0;                             // kStatus: 1-12
  DateQualifier qualifier = DateQualifier::kNone;  // kQualified
};
DateClass classify_date(const uint8_t* date);
// The mark a day 31 with this month index stands for in a year above 1:
// kYearAlone, kQualified (with *q set) or kFull (no mark).
DateForm day31_mark(uint8_t month_index, DateQualifier* q);
// "BEF", "ABT", "AFT", "EST"; "" for kNone.
const char* qualifier_word(DateQualifier q);

struct ShortDateParts {
  uint16_t year = 0;  // 1980-2019
  uint8_t month_index = 0;
  uint8_t day = 0;
};

// Present when A != 0 or (B & 0xF3) != 0.
bool short_date_present(const uint8_t* field);
ShortDateParts unpack_short_date(const uint8_t* field);
// Stores a date of 1980-2019, keeping bits 3-2 of byte B; a year outside
// that range has no short form and leaves the field unchanged.
void pack_short_date(uint8_t* field, const ShortDateParts& parts);

}  // namespace recstore
