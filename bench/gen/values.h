// GEDCOM values of the generated file: dates, places and citation texts.
#ifndef BENCH_GEN_VALUES_H_
#define BENCH_GEN_VALUES_H_

#include <string>

#include "bench/gen/rng.h"

namespace bench_gen {

// How often each date form is drawn, in percent; what is left is an exact
// day. The qualified forms are the four the database keeps.
struct DateMix {
  unsigned month_year;
  unsigned year_only;
  unsigned abt;
  unsigned est;
  unsigned bef;
  unsigned aft;
};
constexpr DateMix kBirthDates{8, 9, 8, 4, 2, 2};
constexpr DateMix kDeathDates{6, 10, 8, 3, 7, 7};
constexpr DateMix kPlainDates{10, 12, 6, 2, 2, 2};

struct Date {
  enum Form { kExact, kMonthYear, kYearOnly, kAbt, kEst, kBef, kAft };
  Form form = kYearOnly;
  int year = 0;
  int month = 0;  // 0 to 11
  int day = 1;    // 1 to 28
};

// A date in `year` of a form drawn from `mix`.
Date draw_date(Rng& rng, int year, const DateMix& mix);

// An exact date `days` (0 to 28) after an exact date; any other date is
// returned as it is.
Date days_after(const Date& date, int days);

// "12 MAR 1850", "MAR 1850", "1850", "ABT 1850" ... Days from 1 January to
// 24 March of 1583 to 1752 are written as double dates ("12 FEB 1749/1750"),
// as the old calendars require.
std::string date_text(const Date& date);

// A place of 1 to 4 comma-separated parts: a town and then, as many as
// drawn, its county, region and country. `town` is an index into towns().
std::string place_text(Rng& rng, std::size_t town);

// A citation text for a SOUR line under an event: "Parish register of
// Salem, vol. 3, p. 12". Short enough for one footnote.
std::string citation_text(Rng& rng, std::size_t town);

// A change date of the 1980s or 1990s for CHAN.
std::string change_date_text(Rng& rng);

}  // namespace bench_gen

#endif  // BENCH_GEN_VALUES_H_
