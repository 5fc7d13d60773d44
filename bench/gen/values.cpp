// Dates, places and citation texts.
#include "bench/gen/values.h"

#include "bench/gen/pools.h"

namespace bench_gen {
namespace {

// Turns random draws and town indexes into the text that follows a GEDCOM tag. A Date is drawn
// first, may be shifted by days_after, and becomes text only in date_text; neither of those two
// steps draws a number. The other functions draw and format in one go. All draws advance the
// caller's Rng, so adding, dropping or reordering one changes the later values taken from that
// stream.
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

Date draw_date(Rng& rng, int year, const DateMix& mix) {
  Date d;
  d.year = year;
  d.month = rng.between(0, 11);
  d.day = rng.between(1, 28);
  unsigned r = rng.below(100);
  const struct {
    unsigned pct;
    Date::Form form;
  } forms[] = {{mix.month_year, Date::kMonthYear},
               {mix.year_only, Date::kYearOnly},
               {mix.abt, Date::kAbt},
               {mix.est, Date::kEst},
               {mix.bef, Date::kBef},
               {mix.aft, Date::kAft}};
  d.form = Date::kExact;
  for (const auto& f : forms) {
    // Each miss takes the form's share off r, so r never wraps below zero. With kBirthDates, 20
    // becomes 12, then 3, which is under 8 and gives kAbt; a draw of 33 or more outlasts the table
    // and stays exact.
    if (r < f.pct) {
      d.form = f.form;
      break;
    }
    r -= f.pct;
  }
  // A month without a day is never written as a double date: keep it in
  // April to December.
  if (d.form == Date::kMonthYear && d.month < 3) d.month += 3;
  return d;
}

Date days_after(const Date& date, int days) {
  if (date.form != Date::kExact) return date;
  Date d = date;
  d.day += days;
  // Every month counts as 28 days, which keeps the day valid in February too: 20 DEC 1850 plus 21
  // days is day 41, hence 13 JAN 1851.
  while (d.day > 28) {
    d.day -= 28;
    if (++d.month == 12) {
      d.month = 0;
      ++d.year;
    }
  }
  return d;
}

std::string date_text(const Date& d) {
  const std::string year = std::to_string(d.year);
  switch (d.form) {
    case Date::kMonthYear:
      return std::string(kMonths[d.month]) + " " + year;
    case Date::kYearOnly:
      return year;
    case Date::kAbt:
      return "ABT " + year;
    case Date::kEst:
      return "EST " + year;
    case Date::kBef:
      return "BEF " + year;
    case Date::kAft:
      return "AFT " + year;
    case Date::kExact:
      break;
  }
  const std::string day_month = std::to_string(d.day) + " " + kMonths[d.month] + " ";
  // The stored year is the later of the pair: 24 MAR 1700 becomes 24 MAR 1699/1700, while 25 MAR
  // 1700 keeps a single year.
  const bool old_style =
      d.year >= 1583 && d.year <= 1752 && (d.month < 2 || (d.month == 2 && d.day < 25));
  if (old_style) return day_month + std::to_string(d.year - 1) + "/" + year;
  return day_month + year;
}

std::string place_text(Rng& rng, std::size_t town) {
  const unsigned r = rng.below(100);
  // One to four parts come out in 10, 20, 45 and 25 percent of draws.
  const int parts = r < 10 ? 1 : r < 30 ? 2 : r < 75 ? 3 : 4;
  const std::size_t county = county_of(town);
  const std::size_t region = region_of(county);
  std::string out = accented(towns().items[town]);
  if (parts >= 2) out += ", " + accented(counties().items[county]);
  if (parts >= 3) out += ", " + accented(regions().items[region]);
  if (parts >= 4) out += ", " + accented(countries().items[country_of(region)]);
  return out;
}

std::string citation_text(Rng& rng, std::size_t town) {
  const char* kind = source_kinds().items[rng.below(source_kinds().size)];
  const int page = rng.between(1, 400);
  if (rng.percent(50)) {
    return std::string(kind) + " of " + accented(towns().items[town]) + ", p. " +
           std::to_string(page);
  }
  const int volume = rng.between(1, 12);
  return std::string(kind) + ", vol. " + std::to_string(volume) + ", p. " + std::to_string(page);
}

std::string change_date_text(Rng& rng) {
  const int day = rng.between(1, 28);
  const int month = rng.between(0, 11);
  const int year = rng.between(1985, 1999);
  return std::to_string(day) + " " + kMonths[month] + " " + std::to_string(year);
}

}  // namespace bench_gen
