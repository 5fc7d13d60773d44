// The date parser: the three written forms, qualifiers, status words, double
// dates, certainty and messages, leftovers, change dates, hostile lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "coders_host_util.h"
#include "decoder/coders/calendars.h"
#include "decoder/coders/date_parser.h"

namespace {

using coders_test::FakeHost;
using decoder::coders::CalendarDay;
using decoder::coders::date_evidence;
using decoder::coders::gregorian_to_julian;
using decoder::coders::julian_to_gregorian;
using decoder::coders::parse_change_date;
using decoder::coders::parse_date;

// The slot before parsing: the caller's certainty 2 in bits 3-2 of byte 2,
// other bits set so that a stored date visibly replaces them.
constexpr uint8_t kSlotBefore[7] = {0x11, 0x22, 0x3B, 0x44, 0x55, 0x66, 0x77};

struct Decoded {
  unsigned year, month, day, sure;
};

// The PackedDate read back by its layout, independently of the library.
Decoded decode(const uint8_t* d) {
  return {d[0] * 10u + (d[1] >> 1) / 12u, (d[1] >> 1) % 12u,
          static_cast<unsigned>(((d[1] & 1) << 4) | (d[2] >> 4)), (d[2] >> 2) & 3u};
}

// The slot after a parse: untouched when `expected.year` is 0, else holding
// the expected date.
void expect_slot(const uint8_t* slot, const Decoded& expected) {
  if (expected.year == 0) {
    EXPECT_EQ(0, std::memcmp(slot, kSlotBefore, sizeof kSlotBefore));
    return;
  }
  const Decoded d = decode(slot);
  EXPECT_EQ(expected.year, d.year);
  EXPECT_EQ(expected.month, d.month);
  EXPECT_EQ(expected.day, d.day);
  EXPECT_EQ(expected.sure, d.sure);
}

// Message numbers in order, blank-separated ("307 310").
std::string numbers(const FakeHost& host) {
  std::string out;
  for (const std::string& m : host.messages) out += (out.empty() ? "" : " ") + m.substr(0, 3);
  return out;
}

struct DateCase {
  const char* value;
  uint16_t default_year;
  unsigned year;  // 0: nothing stored, the slot stays as it was
  unsigned month, day, sure;
  const char* leftover;  // null: none
  const char* messages;
};

const DateCase kDateCases[] = {
    // Double dates: 1 January to 24 March of 1583 to 1752 need a second year.
    {"12 JAN 1750", 0, 1750, 0, 12, 0, nullptr, "310"},
    {"12 JAN 1750/1751", 0, 1751, 0, 12, 2, nullptr, ""},
    // A shorter second year completes the first's leading digits, then must
    // be the next year.
    {"1750/51", 0, 1751, 1, 31, 2, nullptr, ""},
    {"12 FEB 1692/93", 0, 1693, 1, 12, 2, nullptr, ""},
    {"1699/00", 0, 1700, 1, 31, 2, nullptr, ""},
    {"1750/1", 0, 1751, 1, 31, 2, nullptr, ""},
    {"1699/700", 0, 1700, 1, 31, 2, nullptr, ""},
    {"1750/49", 0, 1849, 1, 31, 0, nullptr, "310"},
    {"1750/50", 0, 1850, 1, 31, 0, nullptr, "310"},  // the same digits: the next century
    {"1750/1752", 0, 1752, 1, 31, 0, nullptr, "310"},
    {"24 MAR 1750", 0, 1750, 2, 24, 0, nullptr, "310"},
    {"25 MAR 1750", 0, 1750, 2, 25, 2, nullptr, ""},
    {"1 APR 1700", 0, 1700, 3, 1, 2, nullptr, ""},
    {"12 JUN 1700/1701", 0, 1701, 5, 12, 0, nullptr, "310"},
    {"12 JAN 1582", 0, 1582, 0, 12, 2, nullptr, ""},
    {"12 JAN 1583", 0, 1583, 0, 12, 0, nullptr, "310"},
    {"12 JAN 1753", 0, 1753, 0, 12, 2, nullptr, ""},
    {"1751", 0, 1751, 1, 31, 2, nullptr, ""},
    {"12 jan 1850", 0, 1850, 0, 12, 2, nullptr, ""},
    {"31 DEC 1999", 0, 1999, 11, 31, 2, nullptr, ""},
    {"1 JAN 2000", 0, 2000, 0, 1, 2, nullptr, ""},
    // Qualifiers; a day before the month word after a qualifier is dropped.
    {"ABT 1750", 0, 1750, 5, 31, 2, nullptr, ""},
    {"ABT 12 JAN 1750", 0, 1750, 5, 31, 2, nullptr, ""},
    {"BEF 1800", 0, 1800, 3, 31, 2, nullptr, ""},
    {"AFT 1800", 0, 1800, 8, 31, 2, nullptr, ""},
    {"EST 1800", 0, 1800, 10, 31, 2, nullptr, ""},
    // Dates without a year.
    {"12 JAN", 0, 0, 0, 0, 0, nullptr, "310"},
    {"12 JAN", 1800, 1800, 0, 12, 0, nullptr, "310"},
    {"", 0, 0, 0, 0, 0, nullptr, ""},
    // Status words, first match over the word's own length.
    {"BIC", 0, 1, 0, 1, 2, nullptr, ""},
    {"CHILD", 0, 1, 0, 3, 2, nullptr, ""},
    {"NCHILD", 0, 1, 0, 3, 2, nullptr, ""},
    {"DNS/CAN", 0, 1, 0, 6, 2, nullptr, ""},
    {"UNCLEARED", 0, 1, 0, 12, 2, nullptr, ""},
    {"NOV 1850", 0, 1850, 10, 0, 2, nullptr, ""},
    // Numeric and D forms.
    {"17500325", 0, 1750, 2, 25, 2, nullptr, ""},
    {"D1750/17510324", 0, 1751, 2, 24, 2, nullptr, ""},
    {"17500325A", 0, 1750, 5, 31, 2, nullptr, ""},
    {"17500325B", 0, 1750, 3, 31, 2, nullptr, ""},
    {"17500325F", 0, 1750, 8, 31, 2, nullptr, ""},
    {"18500000", 0, 1850, 1, 31, 2, nullptr, ""},
    // Out of range: nothing stored.
    {"2001", 0, 0, 0, 0, 0, nullptr, "310"},
    {"1 JAN 2015", 0, 0, 0, 0, 0, nullptr, "310"},
    {"17501325", 0, 0, 0, 0, 0, nullptr, "310"},           // month 13
    {"17500332", 0, 0, 0, 0, 0, nullptr, "310"},           // day 32
    {"D1750/1751", 0, 0, 0, 0, 0, nullptr, "310"},         // D form cut short
    {"12 JAN 4294967297", 0, 0, 0, 0, 0, nullptr, "310"},  // would wrap to 1
    // Unknown month words.
    {"12/25/1750", 0, 1750, 1, 31, 0, nullptr, "307 310"},
    {"XYZ 1850", 0, 1850, 1, 31, 2, nullptr, "307"},
    // Text after the year.
    {"12 JAN 1750 BOSTON", 0, 1750, 0, 12, 0, "BOSTON", "310"},
    {"1750, BOSTON, MASS", 0, 1750, 1, 31, 2, ",BOSTON,MASS", ""},
    {"1850/1851 SALEM", 0, 1851, 1, 31, 0, "SALEM", "310"},
};

TEST(DateParser, WrittenFormsTable) {
  for (const DateCase& c : kDateCases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    FakeHost host;
    host.config.default_year = c.default_year;
    host.feed(c.value);
    uint8_t slot[7];
    std::memcpy(slot, kSlotBefore, sizeof slot);
    const char* leftover = parse_date(host, slot);
    expect_slot(slot, {c.year, c.month, c.day, c.sure});
    if (c.year != 0) {
      EXPECT_EQ(0, slot[2] & 3);
      EXPECT_EQ(0, std::memcmp(slot + 3, kSlotBefore + 3, 4));  // place, source untouched
    }
    if (c.leftover == nullptr) {
      EXPECT_EQ(nullptr, leftover);
    } else {
      ASSERT_NE(nullptr, leftover);
      EXPECT_STREQ(c.leftover, leftover);
    }
    EXPECT_EQ(c.messages, numbers(host));
  }
}

TEST(DateParser, StoredBytesFollowTheLayout) {
  struct Case {
    const char* value;
    uint8_t bytes[3];
  } const cases[] = {
      {"12 JAN 1850", {185, 0x00, 0xC8}},
      {"31 DEC 1999", {199, 0xEF, 0xF8}},
      {"CHILD", {0, 0x18, 0x38}},
      {"1850", {185, 0x03, 0xF8}},  // year only: FEB 31
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.feed(c.value);
    uint8_t slot[7] = {0, 0, 0x08};
    parse_date(host, slot);
    EXPECT_EQ(c.bytes[0], slot[0]) << c.value;
    EXPECT_EQ(c.bytes[1], slot[1]) << c.value;
    EXPECT_EQ(c.bytes[2], slot[2]) << c.value;
  }
}

TEST(DateParser, MessagesNameTheTag) {
  FakeHost host;
  host.tag = "BIRT";
  host.feed("12/25/1750");
  uint8_t slot[7] = {0, 0, 0x08};
  parse_date(host, slot);
  ASSERT_EQ(2u, host.messages.size());
  EXPECT_EQ("307: Unrecognized month code, tag: BIRT", host.messages[0]);
  EXPECT_EQ("310: Improper date (code sure = 0), Tag: BIRT", host.messages[1]);
}

TEST(DateParser, DoubleDateYearComesFromTheSettings) {
  for (uint16_t last : {1752, 1800}) {
    FakeHost host;
    host.config.double_date = last;
    host.feed("12 JAN 1790");
    uint8_t slot[7] = {0, 0, 0x0C};
    parse_date(host, slot);
    EXPECT_EQ(last == 1800 ? 0u : 3u, decode(slot).sure) << last;
  }
}

TEST(DateParser, CallersCertaintyIsKept) {
  for (uint8_t sure = 1; sure <= 3; ++sure) {
    FakeHost host;
    host.feed("3 MAY 1850");
    uint8_t slot[7] = {0, 0, static_cast<uint8_t>(sure << 2)};
    parse_date(host, slot);
    EXPECT_EQ(sure, decode(slot).sure);
  }
}

TEST(DateParser, EndOfInputEndsTheValue) {
  FakeHost host;
  host.feed("1850 SALEM", /*end_of_input=*/true);
  uint8_t slot[7] = {0, 0, 0x08};
  const char* leftover = parse_date(host, slot);
  EXPECT_EQ(1850u, decode(slot).year);
  ASSERT_NE(nullptr, leftover);
  EXPECT_STREQ("SALEM", leftover);
}

TEST(DateParser, LongLinesKeepFortyCharactersAndAreReadToTheEnd) {
  const std::string value = "12 JAN 1850 " + std::string(300, 'X');
  FakeHost host;
  host.feed(value);
  uint8_t slot[7] = {0, 0, 0x08};
  const char* leftover = parse_date(host, slot);
  EXPECT_EQ(value.size(), host.consumed());
  EXPECT_EQ(1850u, decode(slot).year);
  ASSERT_NE(nullptr, leftover);
  EXPECT_EQ(std::string(40 - 9, 'X'), leftover);  // "12JAN1850" took 9

  // Exactly 40 kept characters still give a terminated leftover.
  host.feed("1850" + std::string(36, 'Y'));
  leftover = parse_date(host, slot);
  ASSERT_NE(nullptr, leftover);
  EXPECT_EQ(std::string(36, 'Y'), leftover);
}

TEST(DateParser, BytesOfAnyValueAreSafe) {
  for (int b = 0; b < 256; ++b) {
    if (b == 13) continue;
    const char c = static_cast<char>(b);
    for (const std::string& value :
         {std::string(60, c), "12 " + std::string(1, c) + "JAN 1850", "1850" + std::string(50, c),
          "1750/" + std::string(35, c), "BET 1750" + std::string(1, c) + "AND 1760",
          "D1750" + std::string(1, c) + "17510324" + std::string(1, c)}) {
      FakeHost host;
      host.feed(value);
      uint8_t slot[7] = {0, 0, 0x08};
      const char* leftover = parse_date(host, slot);
      EXPECT_EQ(value.size(), host.consumed());
      if (leftover != nullptr) {
        EXPECT_LE(std::strlen(leftover), 40u);
      }
      Decoded d = decode(slot);
      EXPECT_LE(d.year, 2000u);
      EXPECT_LE(d.day, 31u);
    }
  }
}

// The forms of GEDCOM that a packed date cannot hold become the nearest true
// statement it can, with one message (308) that says what was stored, or
// 309 when nothing true can be stored.
struct NearestCase {
  const char* value;
  uint16_t double_date;
  const char* calendar;  // a @#D...@ escape on the line, "" for none
  unsigned year;         // 0: nothing stored
  unsigned month, day, sure;
  const char* messages;  // the full texts, one per line
};

#define STORED "308: Date form can't be stored, stored instead: "
#define NOTHING "309: Date can't be stored, nothing kept: "
#define DOUBTED "310: Improper date (code sure = 0), Tag: DATE"

const NearestCase kNearestCases[] = {
    // Ranges: a narrow one about its middle, a wide one after its start, one
    // within a year that year.
    {"BET 1750 AND 1760", 1752, "", 1755, 5, 31, 2, STORED "ABT 1755"},
    {"BET 1760 AND 1750", 1752, "", 1755, 5, 31, 2, STORED "ABT 1755"},
    {"BET 1750 AND 1800", 1752, "", 1750, 8, 31, 2, STORED "AFT 1750"},
    {"BET JAN 1850 AND MAR 1850", 1752, "", 1850, 1, 31, 2, STORED "1850"},
    {"BET 1699/00 AND 1710", 1752, "", 1705, 5, 31, 2, STORED "ABT 1705"},
    {"BET 1750", 1752, "", 1750, 8, 31, 2, STORED "AFT 1750"},
    // Periods by their start; TO alone: it began before.
    {"FROM 1800 TO 1810", 1752, "", 1800, 1, 31, 2, STORED "1800"},
    {"FROM 12 MAY 1800", 1752, "", 1800, 4, 12, 2, STORED "12 MAY 1800"},
    {"TO 1810", 1752, "", 1810, 3, 31, 2, STORED "BEF 1810"},
    {"FROM 10 FEB 1700 TO 1710", 1752, "", 1700, 1, 10, 0, STORED "10 FEB 1700\n" DOUBTED},
    // CAL is the database's EST; INT's phrase is not kept.
    {"CAL 12 MAR 1850", 1752, "", 1850, 10, 31, 2, STORED "EST 1850"},
    {"INT 1850 (about then)", 1752, "", 1850, 1, 31, 2, STORED "1850"},
    // Calendars: the same day in the calendar the database keeps for the
    // year (old style up to the double-date year, Gregorian after it).
    {"JULIAN 12 AUG 1700", 0, "", 1700, 7, 23, 2, STORED "23 AUG 1700"},
    {"JULIAN 12 AUG 1700", 1752, "", 1700, 7, 12, 2, STORED "12 AUG 1700"},
    {"GREGORIAN 10 FEB 1700", 1752, "", 1700, 0, 31, 2, STORED "31 JAN 1700"},
    {"GREGORIAN 10 FEB 1700", 0, "", 1700, 1, 10, 2, STORED "10 FEB 1700"},
    {"JULIAN 1700", 0, "", 1700, 1, 31, 2, STORED "1700"},
    {"12 AUG 1700", 0, "JULIAN", 1700, 7, 23, 2, STORED "23 AUG 1700"},
    {"ABT 1700", 0, "julian", 1700, 5, 31, 2, STORED "ABT 1700"},
    {"HEBREW 1 TSH 5500", 1752, "", 0, 0, 0, 0, NOTHING "HEBREW1TSH5500"},
    {"1 VEND 12", 1752, "FRENCH R", 0, 0, 0, 0, NOTHING "1VEND12"},
    // Before year 2 only BEF 2 is both true and storable.
    {"12 AUG 1401 BCE", 1752, "", 2, 3, 31, 2, STORED "BEF 2"},
    {"1401 B.C.", 1752, "", 2, 3, 31, 2, STORED "BEF 2"},
    {"BEF 44 BCE", 1752, "", 2, 3, 31, 2, STORED "BEF 2"},
    {"AFT 100 BCE", 1752, "", 0, 0, 0, 0, NOTHING "AFT100BCE"},
    {"1 JAN 1", 1752, "", 2, 3, 31, 2, STORED "BEF 2"},
    {"ABT 1", 1752, "", 0, 0, 0, 0, NOTHING "ABT1"},
};

#undef STORED
#undef NOTHING
#undef DOUBTED

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

TEST(DateParser, NearestTrueStatementTable) {
  for (const NearestCase& c : kNearestCases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\" double date " +
                 std::to_string(c.double_date));
    FakeHost host;
    host.config.double_date = c.double_date;
    host.calendar = c.calendar;
    host.feed(c.value);
    uint8_t slot[7];
    std::memcpy(slot, kSlotBefore, sizeof slot);
    EXPECT_EQ(nullptr, parse_date(host, slot));
    expect_slot(slot, {c.year, c.month, c.day, c.sure});
    EXPECT_EQ(c.messages, joined(host.messages));
  }
}

TEST(DateParser, WordsThatOnlyLookLikeTheNewFormsKeepTheirMeaning) {
  // BC after a year is a place more often than an epoch; words that merely
  // begin with a prefix word are no prefix.
  const struct {
    const char* value;
    const char* leftover;
  } cases[] = {{"1850 BC", "BC"}, {"1850 BCE, Ontario", "BCE,ONTARIO"}};
  for (const auto& c : cases) {
    FakeHost host;
    host.feed(c.value);
    uint8_t slot[7] = {0, 0, 0x08};
    const char* leftover = parse_date(host, slot);
    ASSERT_NE(nullptr, leftover) << c.value;
    EXPECT_STREQ(c.leftover, leftover);
    EXPECT_EQ(1850u, decode(slot).year);
    EXPECT_TRUE(host.messages.empty()) << c.value;
  }
  FakeHost host;
  host.feed("TOWN 1850");
  uint8_t slot[7] = {0, 0, 0x08};
  parse_date(host, slot);
  EXPECT_EQ("307", numbers(host));  // TOWN is no month word, as before
  EXPECT_EQ(1850u, decode(slot).year);
}

TEST(DateEvidence, SecondYearsAndPlainDatesOfTheDoubleDatePeriod) {
  const struct {
    const char* value;
    bool dual, plain;
  } cases[] = {
      {"10 FEB 1700", false, true},
      {"24 MAR 1583", false, true},
      {"JAN 1700", false, true},
      {"10 FEB 1699/00", true, false},
      {"10 FEB 1699/1700", true, false},
      {"D1750/17510324", true, false},
      {"BET 1699/00 AND 1710", true, false},
      {"FROM 10 FEB 1700", false, true},
      {"1700", false, false},
      {"25 MAR 1700", false, false},
      {"10 FEB 1753", false, false},
      {"10 FEB 1582", false, false},
      {"JULIAN 10 FEB 1700", false, false},
      {"ABT 1700", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    const auto e = date_evidence(c.value);
    EXPECT_EQ(c.dual, e.dual_year) << c.value;
    EXPECT_EQ(c.plain, e.plain_in_double_period) << c.value;
  }
}

TEST(Calendars, KnownDaysAndTheWayBack) {
  const struct {
    CalendarDay julian, gregorian;
  } cases[] = {
      {{1582, 10, 5}, {1582, 10, 15}},  // the day after Julian 4 October 1582
      {{1700, 2, 18}, {1700, 2, 28}},   // ten days apart up to Julian 28 February 1700
      {{1700, 2, 29}, {1700, 3, 11}},   // a Julian leap day that Gregorian 1700 lacks
      {{1700, 8, 12}, {1700, 8, 23}},  {{1752, 9, 3}, {1752, 9, 14}},
      {{1900, 2, 29}, {1900, 3, 13}},  {{2000, 1, 1}, {2000, 1, 14}},
  };
  for (const auto& c : cases) {
    const CalendarDay g = julian_to_gregorian(c.julian);
    EXPECT_EQ(c.gregorian.year, g.year);
    EXPECT_EQ(c.gregorian.month, g.month);
    EXPECT_EQ(c.gregorian.day, g.day) << c.julian.year << "-" << c.julian.month;
    const CalendarDay j = gregorian_to_julian(c.gregorian);
    EXPECT_EQ(c.julian.year, j.year);
    EXPECT_EQ(c.julian.month, j.month);
    EXPECT_EQ(c.julian.day, j.day);
  }
}

struct ChangeCase {
  const char* value;
  uint8_t before[2];
  uint8_t after[2];
  const char* messages;
};

const ChangeCase kChangeCases[] = {
    {"12 JAN 1990", {0x55, 0x00}, {0x00, 0xC1}, ""},
    {"12 JAN 1990", {0x00, 0x0C}, {0x00, 0xCD}, ""},  // slot1_kind bits kept
    {"JAN 1980", {0x55, 0xFF}, {0x00, 0x0C}, ""},     // reads back as no change date
    {"31 DEC 2019", {0x00, 0x00}, {0xEF, 0xF3}, ""},
    {"3 MAR 2015", {0x00, 0x04}, {0x7C, 0x37}, ""},  // 2001-2019 are kept
    {"12 JAN 2020", {0x55, 0x66}, {0x55, 0x66}, "310"},
    {"1 JAN 1979", {0x55, 0x66}, {0x55, 0x66}, ""},
    {"CHILD", {0x55, 0x66}, {0x55, 0x66}, ""},
    {"", {0x55, 0x66}, {0x55, 0x66}, ""},
};

TEST(ChangeDate, ShortDateTable) {
  for (const ChangeCase& c : kChangeCases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    FakeHost host;
    host.tag = "DATE";
    host.feed(c.value);
    uint8_t field[2] = {c.before[0], c.before[1]};
    parse_change_date(host, field);
    EXPECT_EQ(c.after[0], field[0]);
    EXPECT_EQ(c.after[1], field[1]);
    EXPECT_EQ(c.messages, numbers(host));
  }
}

}  // namespace
