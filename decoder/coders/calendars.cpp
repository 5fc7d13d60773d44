#include "decoder/coders/calendars.h"

#include "platform/dcheck.h"

namespace decoder {
namespace coders {
namespace {

// Day numbers counted from a March-based year 4800 years back, so that every
// year of a date is positive and the leap day ends the counted year.
int64_t day_number(const CalendarDay& c, bool gregorian) {
  ORV_DCHECK(c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= 31);
  const int64_t a = (14 - static_cast<int64_t>(c.month)) / 12;
  const int64_t y = static_cast<int64_t>(c.year) + 4800 - a;
  const int64_t m = static_cast<int64_t>(c.month) + 12 * a - 3;
  int64_t n = c.day + (153 * m + 2) / 5 + 365 * y + y / 4;
  return gregorian ? n - y / 100 + y / 400 - 32045 : n - 32083;
}

CalendarDay from_day_number(int64_t n, bool gregorian) {
  int64_t centuries = 0;
  int64_t c = n + 32082;
  if (gregorian) {
    const int64_t a = n + 32044;
    centuries = (4 * a + 3) / 146097;
    c = a - 146097 * centuries / 4;
  }
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  CalendarDay out;
  out.day = static_cast<uint32_t>(e - (153 * m + 2) / 5 + 1);
  out.month = static_cast<uint32_t>(m + 3 - 12 * (m / 10));
  out.year = static_cast<uint32_t>(100 * centuries + d - 4800 + m / 10);
  return out;
}

}  // namespace

CalendarDay julian_to_gregorian(const CalendarDay& julian) {
  return from_day_number(day_number(julian, false), true);
}

CalendarDay gregorian_to_julian(const CalendarDay& gregorian) {
  return from_day_number(day_number(gregorian, true), false);
}

}  // namespace coders
}  // namespace decoder
