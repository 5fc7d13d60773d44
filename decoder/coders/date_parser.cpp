#include "decoder/coders/date_parser.h"

#include <cstring>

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

struct Values {
  uint32_t year = 0;
  uint32_t year2 = 0;
  uint32_t month = 0;  // 1-12 once known, 0 = none
  uint32_t day = 0;
  uint8_t sure = 0;
  bool fields_ok = true;  // false: a fixed-position field held a non-digit
  const char* leftover = nullptr;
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

// Parses the line and stores the PackedDate into `date` (three bytes) unless
// it cannot be stored; returns the leftover.
const char* parse_into(CoderHost& host, uint8_t* date, uint32_t year_cap) {
  const CoderSettings& settings = host.settings();
  Values v;
  v.sure = date_sure(date);
  switch (collect(host)) {
    case Form::kD:
      parse_d_form(g_collected, &v);
      break;
    case Form::kNumeric:
      parse_numeric(g_collected, &v);
      break;
    case Form::kText:
      if (!parse_status_word(g_collected, &v)) parse_text(host, g_collected, &v);
      break;
  }

  uint32_t m;  // month index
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

  // Old style years began on 25 March: a date from 1 January to 24 March of
  // a year up to double_date needs its second year, and only then.
  if (v.year > settings.double_date || m > 2 || (m == 2 && v.day >= 25)) {
    if (v.year2 != 0) v.sure = 0;
  } else if (v.year > kLastJulianOnlyYear && v.year2 == 0 &&
             !(m == kYearOnlyMonth && v.day == 31)) {
    v.sure = 0;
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

  if (v.sure == 0) host.report(msg::kImproperDate, host.tag_name());

  if (v.year != 0) {
    DateParts parts;
    parts.year = static_cast<uint16_t>(v.year);
    parts.month_index = static_cast<uint8_t>(m);
    parts.day = static_cast<uint8_t>(v.day);
    parts.sure = v.sure;
    pack_date(date, parts);
  }
  return v.leftover;
}

}  // namespace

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
