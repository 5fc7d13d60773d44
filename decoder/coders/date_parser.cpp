#include "decoder/coders/date_parser.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "decoder/coders/calendars.h"
#include "decoder/message_table.h"
#include "platform/dcheck.h"
#include "recstore/dates.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace coders {

using recstore::date_sure;
using recstore::DateParts;
using recstore::kStatusWords;
using recstore::kYearOnlyMonth;
using recstore::pack_date;
using recstore::pack_short_date;
using recstore::set_date_sure;
using recstore::ShortDateParts;
using recstore::unpack_date;

namespace {

constexpr int kLineEnd = 13;
constexpr int kEndOfInput = -1;

// The collect buffer holds 40 characters; one more byte keeps the text
// NUL-terminated even when the line filled it, so the scan and the returned
// leftover never run past it.
constexpr int kCollectSize = 40;
char g_collected[kCollectSize + 1];

// Fewer characters than this cannot be a D-form or numeric date.
constexpr int kFixedMinLength = 8;

// Event dates end at 2000 (a PackedDate's year / 10 fits 0-200); change dates
// go on to 2019, the last year a ShortDate holds.
constexpr uint32_t kEventYearCap = 2000;
constexpr uint32_t kChangeYearCap = 2019;
constexpr uint16_t kShortDateFirstYear = 1980;
constexpr uint16_t kShortDateLastYear = 2019;
// The certainty a change date starts from.
constexpr uint8_t kChangeDateSure = 2;

// Before 1583 no date is double-dated.
constexpr uint32_t kLastJulianOnlyYear = 1582;

// Digit runs stop growing here: every such value is out of range anyway, and
// a wrapped number must not come back as a plausible year.
constexpr uint32_t kNumberCeiling = 100000;

enum class Form { kD, kNumeric, kText };

using recstore::kMonthNames;

// Words looked up where a text date leaves its digits: the months, then the
// qualifiers, which set a month and day of their own.
struct DateWord {
  const char* word;
  uint32_t month;  // 1-12
  uint32_t day;    // 0 for the months, 31 for the qualifiers
};
constexpr DateWord kDateWords[16] = {
    {kMonthNames[0], 1, 0},  {kMonthNames[1], 2, 0},   {kMonthNames[2], 3, 0},
    {kMonthNames[3], 4, 0},  {kMonthNames[4], 5, 0},   {kMonthNames[5], 6, 0},
    {kMonthNames[6], 7, 0},  {kMonthNames[7], 8, 0},   {kMonthNames[8], 9, 0},
    {kMonthNames[9], 10, 0}, {kMonthNames[10], 11, 0}, {kMonthNames[11], 12, 0},
    {"ABT", 6, 31},          {"BEF", 4, 31},           {"AFT", 9, 31},
    {"EST", 11, 31},
};

// The qualifier letter after the day of a D-form or numeric date.
struct Suffix {
  char letter;
  uint32_t month;
};
constexpr Suffix kSuffixes[3] = {{'A', 6}, {'B', 4}, {'F', 9}};

// The calendar a date names: none (the file's own), or one of its words
// (JULIAN, GREGORIAN, HEBREW ...) or escapes (@#DJULIAN@).
enum class Calendar { kUnnamed, kGregorian, kJulian, kOther };

struct Values {
  uint32_t year = 0;
  uint32_t year2 = 0;
  uint32_t year2_digits = 0;  // as written: 93 in 1692/93 has two
  uint32_t month = 0;         // 1-12 once known, 0 = none
  uint32_t day = 0;
  uint8_t sure = 0;
  bool fields_ok = true;  // false: a fixed-position field held a non-digit
  const char* leftover = nullptr;
  Calendar calendar = Calendar::kUnnamed;
  bool bce = false;  // BCE, BC or B.C. after the year
};

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

uint32_t append_digit(uint32_t value, unsigned char c) {
  return value >= kNumberCeiling ? value : value * 10 + (c - '0');
}

// The form flag as it stands after one more character, `stored` characters
// having been kept before it.
Form track_form(Form form, unsigned char c, int stored) {
  if (is_digit(c)) {
    if (form == Form::kD && (stored == 0 || stored == 5)) return Form::kNumeric;
    return form;
  }
  if (c == 'D') return (stored != 0 || form != Form::kD) ? Form::kText : form;
  if (c == '/') return (stored != 5 || form != Form::kD) ? Form::kText : form;
  if (form == Form::kNumeric && stored < 8) return Form::kText;
  if (form == Form::kD && stored < 14) return Form::kText;
  return form;
}

// Reads the line into g_collected: blanks left out, a-z raised, characters
// beyond the 40th read and dropped.
Form collect(CoderHost& host) {
  Form form = Form::kD;
  int stored = 0;
  for (;;) {
    int ch = host.read_char();
    if (ch == kLineEnd || ch == kEndOfInput) break;
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    form = track_form(form, c, stored);
    if (c != ' ' && stored < kCollectSize) g_collected[stored++] = static_cast<char>(c);
  }
  g_collected[stored] = '\0';
  return stored < kFixedMinLength ? Form::kText : form;
}

// The `count` characters from `from` as a decimal number. A character that is
// not a digit (the text's end included) makes the whole date unusable.
uint32_t fixed_field(const char* text, int from, int count, Values* v) {
  uint32_t value = 0;
  for (int k = from; k < from + count; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if (!is_digit(c)) {
      v->fields_ok = false;
    } else {
      value = value * 10 + (c - '0');
    }
  }
  return value;
}

void apply_suffix(char letter, Values* v) {
  for (const Suffix& s : kSuffixes) {
    if (letter == s.letter) {
      v->month = s.month;
      v->day = 31;
    }
  }
}

// D form: D, old-style year at 1-4, any character, new-style year at 6-9,
// month at 10-11, day at 12-13, qualifier at 14.
void parse_d_form(const char* text, Values* v) {
  v->year = fixed_field(text, 1, 4, v);
  v->year2 = fixed_field(text, 6, 4, v);
  v->month = fixed_field(text, 10, 2, v);
  v->day = fixed_field(text, 12, 2, v);
  apply_suffix(text[14], v);
}

// Numeric form: year at 0-3, month at 4-5, day at 6-7, qualifier at 8.
void parse_numeric(const char* text, Values* v) {
  v->year = fixed_field(text, 0, 4, v);
  v->month = fixed_field(text, 4, 2, v);
  v->day = fixed_field(text, 6, 2, v);
  apply_suffix(text[8], v);
}

// A status word in place of a date, with or without a leading "N" (as in
// NCHILD); each word need only begin the text, and the first match wins.
bool parse_status_word(const char* text, Values* v) {
  const char* from = text[0] == 'N' ? text + 1 : text;
  for (uint32_t j = 0; j < 12; ++j) {
    const char* word = kStatusWords[j];
    // The first character decides most words without a call.
    if (from[0] == word[0] && std::strncmp(from, word, std::strlen(word)) == 0) {
      v->year = 1;
      v->month = 1;
      v->day = j + 1;
      return true;
    }
  }
  return false;
}

void look_up_month(CoderHost& host, const char* at, Values* v) {
  for (const DateWord& w : kDateWords) {
    if (at[0] == w.word[0] && std::strncmp(at, w.word, 3) == 0) {
      v->month = w.month;
      if (w.day != 0) v->day = w.day;
      return;
    }
  }
  host.report(msg::kUnrecognizedMonth, host.tag_name());
}

// The text form: day, month word, year, an optional "/" and second year;
// whatever follows the year is the leftover. States: 0 nothing yet, 1 in the
// day, 2 after the month word, 3 in the year, 4 in the second year, 5 after
// a number that was a day after all.
void parse_text(CoderHost& host, const char* text, Values* v) {
  int f = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (is_digit(c)) {
      uint32_t h = c - '0';
      switch (f) {
        case 0:
          v->day = h;
          f = 1;
          break;
        case 1: {
          uint32_t t = v->day * 10 + h;
          if (t <= 31) {
            v->day = t;
          } else {
            v->day = 0;
            v->year = t;
            f = 3;
          }
          break;
        }
        case 2:
        case 5:
          v->year = h;
          f = 3;
          break;
        case 3:
          v->year = append_digit(v->year, c);
          break;
        default:
          v->year2 = append_digit(v->year2, c);
          ++v->year2_digits;
          break;
      }
    } else if (f == 0 || f == 1) {
      f = 2;
      look_up_month(host, p, v);
    } else if (f == 3 && c == '/') {
      f = 4;
    } else if (f == 3 && v->year <= 31) {
      f = 5;
      v->year = 0;
    } else if (f == 3 || f == 4) {
      v->leftover = p;
      return;
    }
  }
}

bool starts_with(const char* text, const char* word) {
  // The first character decides most words without a call.
  return text[0] == word[0] && std::strncmp(text, word, std::strlen(word)) == 0;
}

// A second year written with fewer digits than the first completes the
// first's leading digits: the first year after it that ends in them
// (1692/93 is 1693, 1699/00 is 1700, 1750/1 is 1751).
void complete_second_year(Values* v) {
  // Years stop growing below a million (kNumberCeiling): a second year of
  // more digits is a full year.
  constexpr uint32_t kDigitsMax = 6;
  if (v->year2_digits == 0 || v->year2_digits > kDigitsMax) return;
  uint32_t base = 1;
  for (uint32_t k = 0; k < v->year2_digits; ++k) base *= 10;
  if (v->year < base) return;  // the second year has as many digits: a full year
  uint32_t year2 = v->year - v->year % base + v->year2;
  if (year2 <= v->year) year2 += base;
  v->year2 = year2;
}

struct CalendarWord {
  const char* word;
  Calendar calendar;
};
// GEDCOM 7's calendar words, as collect() keeps them (blanks removed).
constexpr CalendarWord kCalendarWords[] = {{"GREGORIAN", Calendar::kGregorian},
                                           {"JULIAN", Calendar::kJulian},
                                           {"HEBREW", Calendar::kOther},
                                           {"FRENCH_R", Calendar::kOther}};

Calendar calendar_of_escape(const char* name) {
  std::string upper;
  for (const char* p = name; *p != '\0'; ++p) {
    char c = *p;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ' ') upper += c;
  }
  for (const CalendarWord& w : kCalendarWords) {
    if (upper == w.word) return w.calendar;
  }
  return Calendar::kOther;
}

// Whether a date can begin here: a digit, a month word or a calendar word.
bool begins_date(const char* p) {
  if (is_digit(static_cast<unsigned char>(p[0]))) return true;
  for (const char* month : kMonthNames) {
    if (starts_with(p, month)) return true;
  }
  for (const CalendarWord& w : kCalendarWords) {
    if (starts_with(p, w.word)) return true;
  }
  return false;
}

// The epoch words after a year; the first that matches is taken.
// (A bare "BC" is not one: after a year it is more often a place, British
// Columbia, than an epoch.)
constexpr const char* kEpochWords[] = {"B.C.", "BCE"};

// One date: an optional calendar word, then the text form; BCE after the
// year counts when the text ends there or goes on with `connector`.
void parse_one(CoderHost& host, const char* p, const char* connector, Calendar escaped, Values* v) {
  v->calendar = escaped;
  for (const CalendarWord& w : kCalendarWords) {
    if (starts_with(p, w.word)) {
      v->calendar = w.calendar;
      p += std::strlen(w.word);
      break;
    }
  }
  if (v->calendar == Calendar::kOther) return;  // its months and years are not ours
  parse_text(host, p, v);
  complete_second_year(v);
  if (v->leftover == nullptr) return;
  for (const char* epoch : kEpochWords) {
    if (!starts_with(v->leftover, epoch)) continue;
    const char* rest = v->leftover + std::strlen(epoch);
    if (*rest != '\0' && (connector == nullptr || !starts_with(rest, connector))) return;
    v->bce = true;
    v->leftover = *rest == '\0' ? nullptr : rest;
    return;
  }
}

// The stored (later) year of a dual year; a second year that is not the
// next one makes the date doubtful.
void settle_dual_year(Values* v) {
  if (v->year2 == 0) return;
  if (v->year2 != v->year + 1) v->sure = 0;
  v->year = v->year2;
  v->year2 = 0;
  v->year2_digits = 0;
}

bool has_qualifier_mark(const Values& v) {
  return v.day == 31 &&
         (v.month == 2 || v.month == 4 || v.month == 6 || v.month == 9 || v.month == 11);
}

// A date that names Julian or Gregorian becomes the same day in the calendar
// the database keeps for its year: the old style (Julian) up to the
// double-date year, the Gregorian after it. Without a full day it stays as
// written. Returns false for a calendar the database cannot hold.
bool settle_calendar(const CoderSettings& settings, Values* v) {
  if (v->calendar == Calendar::kUnnamed) return true;
  if (v->calendar == Calendar::kOther) return false;
  settle_dual_year(v);
  if (v->year < 2 || v->month == 0 || v->day == 0 || has_qualifier_mark(*v) || v->bce) {
    return true;
  }
  const bool old_style = v->year <= settings.double_date;
  const bool julian = v->calendar == Calendar::kJulian;
  if (julian == old_style || v->year > kEventYearCap) return true;
  CalendarDay in{v->year, v->month, v->day};
  CalendarDay out = julian ? julian_to_gregorian(in) : gregorian_to_julian(in);
  v->year = out.year;
  v->month = out.month;
  v->day = out.day;
  return true;
}

// The later year of a date as the database would store it.
uint32_t stored_year(const Values& v) { return v.year2 != 0 ? v.year2 : v.year; }

// What a date form beyond the packed date's reach became.
enum class Nearest { kAsParsed, kStoredAs, kNotStored };

// A qualifier and a year (BEF 1750 ...), in the parser's month numbering.
Values qualified(const Values& from, uint32_t month, uint32_t year) {
  Values v;
  v.sure = from.sure;
  v.month = month;
  v.day = 31;
  v.year = year;
  v.bce = from.bce;
  v.leftover = from.leftover;
  return v;
}

constexpr uint32_t kBefMonth1 = 4, kAbtMonth1 = 6, kAftMonth1 = 9, kEstMonth1 = 11;
// A range of at most this many years is stored as ABT its middle year.
constexpr uint32_t kAboutSpan = 10;

// BET a AND b: a range the packed date cannot hold. Within one year: that
// year (or the date, when both ends are one day); a narrow range: about its
// middle; a wide one: after its start, which is true of every day in it.
Values nearest_to_range(const Values& a, const Values& b, bool has_b) {
  if (!has_b || b.year == 0) return qualified(a, kAftMonth1, a.year);
  if (a.bce || b.bce) {
    return qualified(b, kBefMonth1, b.bce ? 1 : b.year);  // year 1: before year 2
  }
  if (a.year == 0) return qualified(b, kBefMonth1, b.year);
  uint32_t low = a.year < b.year ? a.year : b.year;
  uint32_t high = a.year < b.year ? b.year : a.year;
  Values v = qualified(b, kAftMonth1, low);
  v.sure = a.sure < b.sure ? a.sure : b.sure;
  if (low == high) {
    if (a.month == b.month && a.day == b.day) {
      Values same = a;
      same.sure = v.sure;
      same.leftover = b.leftover;
      return same;
    }
    v.month = 0;  // the year alone
  } else if (high - low <= kAboutSpan) {
    v.month = kAbtMonth1;
    v.year = low + (high - low) / 2;
  }
  return v;
}

enum class Prefix { kNone, kBet, kFrom, kTo, kCal, kInt };
struct PrefixWord {
  const char* word;
  Prefix prefix;
};
constexpr PrefixWord kPrefixWords[] = {{"BET", Prefix::kBet},
                                       {"FROM", Prefix::kFrom},
                                       {"TO", Prefix::kTo},
                                       {"CAL", Prefix::kCal},
                                       {"INT", Prefix::kInt}};

// The text form with what GEDCOM adds to it: ranges (BET .. AND ..),
// periods (FROM .. TO ..), CAL, INT with its phrase, calendars and BCE.
// Each becomes the nearest true statement a packed date can hold.
Nearest parse_text_form(CoderHost& host, const CoderSettings& settings, const char* text, Values* v,
                        bool* explicit_form, bool* dual_seen) {
  Prefix prefix = Prefix::kNone;
  const char* p = text;
  // Most dates begin with a digit or a month word, and no prefix word does.
  const bool may_have_prefix = !is_digit(static_cast<unsigned char>(text[0]));
  for (const PrefixWord& w : kPrefixWords) {
    if (!may_have_prefix) break;
    if (starts_with(text, w.word) && begins_date(text + std::strlen(w.word))) {
      prefix = w.prefix;
      p = text + std::strlen(w.word);
      break;
    }
  }
  const char* connector = prefix == Prefix::kBet ? "AND" : prefix == Prefix::kFrom ? "TO" : nullptr;
  const char* escape = host.calendar_escape();
  const Calendar escaped = escape != nullptr ? calendar_of_escape(escape) : Calendar::kUnnamed;
  Values a, b;
  a.sure = b.sure = v->sure;
  bool has_b = false;
  if (prefix == Prefix::kTo) {
    parse_one(host, p, nullptr, escaped, &b);
    has_b = true;
  } else {
    parse_one(host, p, connector, escaped, &a);
    if (connector != nullptr && a.leftover != nullptr && starts_with(a.leftover, connector)) {
      const char* second = a.leftover + std::strlen(connector);
      a.leftover = *second == '\0' ? nullptr : second;
      if (begins_date(second)) {
        parse_one(host, second, nullptr, escaped, &b);
        has_b = true;
      }
    }
  }
  *dual_seen = a.year2 != 0 || b.year2 != 0;
  const bool named = a.calendar != Calendar::kUnnamed || b.calendar != Calendar::kUnnamed;
  if ((a.calendar != Calendar::kUnnamed || b.calendar != Calendar::kUnnamed) &&
      (!settle_calendar(settings, &a) || !settle_calendar(settings, &b))) {
    return Nearest::kNotStored;
  }

  switch (prefix) {
    case Prefix::kNone:
      *v = a;
      *explicit_form = named;
      return named || a.bce ? Nearest::kStoredAs : Nearest::kAsParsed;
    case Prefix::kBet:
      settle_dual_year(&a);
      settle_dual_year(&b);
      *v = nearest_to_range(a, b, has_b);
      *explicit_form = true;
      return Nearest::kStoredAs;
    case Prefix::kFrom:
      // A period is dated by its start, a day the period holds.
      if (a.year == 0 && has_b) {
        *v = qualified(b, kBefMonth1, stored_year(b));
      } else {
        *v = a;
        if (has_b) v->leftover = b.leftover;
      }
      *explicit_form = named;
      return Nearest::kStoredAs;
    case Prefix::kTo:
      // It ended then, so it began before.
      *v = qualified(b, kBefMonth1, stored_year(b));
      if (b.year2 != 0 && b.year2 != b.year + 1) v->sure = 0;
      *explicit_form = true;
      return Nearest::kStoredAs;
    case Prefix::kCal:
      // A calculated date is what the packed date calls estimated.
      *v = qualified(a, kEstMonth1, stored_year(a));
      if (a.year2 != 0 && a.year2 != a.year + 1) v->sure = 0;
      *explicit_form = true;
      return Nearest::kStoredAs;
    case Prefix::kInt:
      // The interpretation is the date; its phrase is not kept.
      *v = a;
      if (v->leftover != nullptr && v->leftover[0] == '(') v->leftover = nullptr;
      *explicit_form = named;
      return Nearest::kStoredAs;
  }
  return Nearest::kAsParsed;
}

// The date as gedexp would write it, for the message that says what was
// stored.
std::string date_words(const uint8_t* date) {
  recstore::DateClass c = recstore::classify_date(date);
  std::string t;
  switch (c.form) {
    case recstore::DateForm::kEmpty:
    case recstore::DateForm::kStatus:
      return t;
    case recstore::DateForm::kQualified:
      t = std::string(recstore::qualifier_word(c.qualifier)) + " ";
      break;
    case recstore::DateForm::kYearAlone:
      break;
    case recstore::DateForm::kFull:
      if (c.parts.day != 0) t = std::to_string(c.parts.day) + " ";
      t += std::string(kMonthNames[c.parts.month_index]) + " ";
      break;
  }
  return t + std::to_string(c.parts.year);
}

// What one date value comes to, before anything is stored or reported.
struct Outcome {
  Values v;
  uint32_t m = 0;  // month index
  Nearest nearest = Nearest::kAsParsed;
  bool dual_seen = false;     // a second year was written
  bool plain_period = false;  // a plain date from 1 January to 24 March up to double_date
};

Outcome parse_collected(CoderHost& host, Form form, uint8_t sure, uint32_t year_cap) {
  const CoderSettings& settings = host.settings();
  Outcome o;
  Values& v = o.v;
  v.sure = sure;
  bool explicit_form = false;
  bool status = false;
  switch (form) {
    case Form::kD:
      parse_d_form(g_collected, &v);
      o.dual_seen = v.year2 != 0;
      break;
    case Form::kNumeric:
      parse_numeric(g_collected, &v);
      break;
    case Form::kText:
      status = parse_status_word(g_collected, &v);
      if (!status) {
        o.nearest = parse_text_form(host, settings, g_collected, &v, &explicit_form, &o.dual_seen);
      }
      break;
  }
  if (o.nearest == Nearest::kNotStored) {
    v = Values();
    return o;
  }

  uint32_t& m = o.m;
  if (v.month == 0) {
    v.day = 31;
    m = kYearOnlyMonth;
  } else {
    m = v.month - 1;
    if (v.year == 0) {
      v.sure = 0;
      v.year = settings.default_year;
    }
  }

  // Before year 2 only the status words can be stored: a BCE year or year 1
  // (which would read as a status) is stored as BEF 2, which is true of it;
  // after or about such a year nothing true can be stored.
  if (!status && (v.bce || stored_year(v) == 1)) {
    const bool before = !(v.day == 31 && (m == recstore::kAbtMonth || m == recstore::kAftMonth ||
                                          m == recstore::kEstMonth));
    if (!before) {
      o.nearest = Nearest::kNotStored;
      v = Values();
      return o;
    }
    v.year = 2;
    v.year2 = 0;
    v.day = 31;
    m = recstore::kBefMonth;
    if (o.nearest == Nearest::kAsParsed) o.nearest = Nearest::kStoredAs;
    explicit_form = true;
  }

  // Old style years began on 25 March: a date from 1 January to 24 March of
  // a year up to double_date needs its second year, and only then.
  if (v.year > settings.double_date || m > 2 || (m == 2 && v.day >= 25)) {
    if (v.year2 != 0) v.sure = 0;
  } else if (v.year > kLastJulianOnlyYear && v.year2 == 0 &&
             !(m == kYearOnlyMonth && v.day == 31) && !explicit_form) {
    v.sure = 0;
    o.plain_period = true;
  }

  if (v.year2 != 0) {
    if (v.year2 != v.year + 1) v.sure = 0;
    v.year = v.year2;  // the later (new-style) year is stored
  }

  // Month index above 11 (numeric and D forms do not check it) and broken
  // fixed fields have no PackedDate either.
  if (v.year > year_cap || v.year2 > year_cap || v.day > 31 || m > 11 || !v.fields_ok) {
    v.year = v.year2 = v.day = m = 0;
    v.sure = 0;
  }
  return o;
}

// Parses the line and stores the PackedDate into `date` (three bytes) unless
// it cannot be stored; returns the leftover.
const char* parse_into(CoderHost& host, uint8_t* date, uint32_t year_cap) {
  Outcome o = parse_collected(host, collect(host), date_sure(date), year_cap);
  const Values& v = o.v;
  uint8_t packed[3] = {0, 0, 0};
  if (v.year != 0) {
    DateParts parts;
    parts.year = static_cast<uint16_t>(v.year);
    parts.month_index = static_cast<uint8_t>(o.m);
    parts.day = static_cast<uint8_t>(v.day);
    parts.sure = v.sure;
    pack_date(packed, parts);
  }
  if (o.nearest == Nearest::kStoredAs && v.year != 0) {
    host.report(msg::kDateStoredAs, date_words(packed).c_str());
  } else if (o.nearest != Nearest::kAsParsed) {
    host.report(msg::kDateNotStored, g_collected);
  }
  if (v.sure == 0 && o.nearest != Nearest::kNotStored)
    host.report(msg::kImproperDate, host.tag_name());
  if (v.year != 0) std::memcpy(date, packed, sizeof packed);
  return v.leftover;
}

// A value read from a string, for looking at a date without storing it.
class TextHost final : public CoderHost {
 public:
  explicit TextHost(const char* text) : p_(text) {}
  int read_char() override { return *p_ == '\0' ? kLineEnd : static_cast<unsigned char>(*p_++); }
  void report(msg::Id, const char*) override {}
  const char* tag_name() const override { return ""; }
  [[noreturn]] void fatal_store_error(recstore::StoreError) override { std::abort(); }
  const CoderSettings& settings() const override { return settings_; }

 private:
  const char* p_;
  CoderSettings settings_;  // the defaults: double dates up to 1752
};

// Whether a value can be a dual year or a date of 1583 to 1752 at all: it
// has a '/' or a run of digits that begins with such a year. Most dates of a
// file have neither and need no parse.
bool may_be_evidence(const char* value) {
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p == '/') return true;
    if (!is_digit(static_cast<unsigned char>(*p)) ||
        (p > value && is_digit(static_cast<unsigned char>(p[-1]))))
      continue;
    uint32_t year = 0;
    int n = 0;
    for (; n < 4 && is_digit(static_cast<unsigned char>(p[n])); ++n)
      year = year * 10 + static_cast<uint32_t>(p[n] - '0');
    if (n == 4 && year > kLastJulianOnlyYear && year <= recstore::header::kDefaultDoubleDateYear) {
      return true;
    }
  }
  return false;
}

}  // namespace

DateEvidence date_evidence(const char* value) {
  ORV_DCHECK(value != nullptr);
  if (!may_be_evidence(value)) return DateEvidence();
  TextHost host(value);
  const Form form = collect(host);
  const Outcome o = parse_collected(host, form, kChangeDateSure, kEventYearCap);
  DateEvidence e;
  e.dual_year = o.dual_seen;
  e.plain_in_double_period = o.plain_period;
  return e;
}

const char* parse_date(CoderHost& host, uint8_t* slot) {
  ORV_DCHECK(slot != nullptr);
  return parse_into(host, recstore::slot_fields::date(slot), kEventYearCap);
}

void parse_change_date(CoderHost& host, uint8_t* field) {
  uint8_t scratch[3] = {0, 0, 0};
  set_date_sure(scratch, kChangeDateSure);
  parse_into(host, scratch, kChangeYearCap);
  DateParts d = unpack_date(scratch);
  if (d.year < kShortDateFirstYear || d.year > kShortDateLastYear) return;
  ShortDateParts s;
  s.year = d.year;
  s.month_index = d.month_index;
  s.day = d.day;
  pack_short_date(field, s);
}

}  // namespace coders
}  // namespace decoder
