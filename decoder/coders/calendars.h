// Julian and Gregorian calendar days, for dates that name their calendar
// (JULIAN 12 AUG 1700, @#DGREGORIAN@ 1 MAR 1700): the same day in the other
// calendar, by the day number both calendars count from.
#pragma once

#include <cstdint>

namespace decoder {
namespace coders {

struct CalendarDay {
  uint32_t year = 0;
  uint32_t month = 0;  // 1-12
  uint32_t day = 0;    // 1-31
};

// The Gregorian day that is the Julian day `julian`, and the other way round.
// REQUIRES: month 1-12, day 1-31, year 1-9999 (a day past the month's end
// counts on into the next month).
CalendarDay julian_to_gregorian(const CalendarDay& julian);
CalendarDay gregorian_to_julian(const CalendarDay& gregorian);

}  // namespace coders
}  // namespace decoder
