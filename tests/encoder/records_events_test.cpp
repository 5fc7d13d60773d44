// Events inside INDI and FAM records: the date and place texts and the
// event lines chosen by EventType.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "encoder/records/event_text.h"
#include "encoder/records/events.h"
#include "records_util.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/record_codecs.h"

namespace {

using encoder::records::date_text;
using encoder::records::place_text;
using encoder::records::write_event;
using encoder::records::YearAlone;
using records_test::Date;

class EventsTest : public records_test::RecordsTest {};
using recstore::RecordKind;

struct DateCase {
  Date date;
  uint16_t double_date_year;  // the header word
  const char* expected;
  // The text when a year alone is written single (the UTF-8 output);
  // null: the same as `expected`.
  const char* year_alone_single = nullptr;
};

constexpr DateCase kDateCases[] = {
    {{1850, 2, 12, 2}, 1752, "12 MAR 1850"},
    {{1850, 0, 5, 0}, 1752, "5 JAN 1850"},
    {{1850, 0, 0, 0}, 1752, "JAN 1850"},
    {{1850, 11, 25, 3}, 1752, "25 DEC 1850"},
    // Day 31 with a month that has no 31st: the year alone and the qualifiers.
    {{1850, 1, 31, 0}, 1752, "1850"},
    {{1850, 3, 31, 0}, 1752, "BEF 1850"},
    {{1850, 5, 31, 0}, 1752, "ABT 1850"},
    {{1850, 8, 31, 0}, 1752, "AFT 1850"},
    {{1850, 10, 31, 0}, 1752, "EST 1850"},
    {{1850, 0, 31, 0}, 1752, "31 JAN 1850"},
    {{1850, 6, 31, 0}, 1752, "31 JUL 1850"},
    // Days the month does not have are written as stored.
    {{1850, 1, 30, 0}, 1752, "30 FEB 1850"},
    // Year 1: the status words by day; anything else has no text.
    {{1, 0, 1, 0}, 1752, "BIC"},
    {{1, 0, 7, 0}, 1752, "DNS/CAN"},
    {{1, 0, 10, 0}, 1752, "SUBMITTED"},
    {{1, 0, 12, 0}, 1752, "UNCLEARED"},
    {{1, 0, 0, 0}, 1752, ""},
    {{1, 0, 13, 0}, 1752, ""},
    {{1, 4, 3, 0}, 1752, ""},
    {{0, 0, 0, 0}, 1752, ""},
    // Double dates: 1 January to 24 March of 1583 up to the limit.
    {{1752, 1, 10, 0}, 1752, "10 FEB 1751/1752"},
    {{1752, 2, 24, 0}, 1752, "24 MAR 1751/1752"},
    {{1752, 2, 25, 0}, 1752, "25 MAR 1752"},
    {{1752, 1, 31, 0}, 1752, "1751/1752", "1752"},
    {{1692, 1, 31, 0}, 1752, "1691/1692", "1692"},
    {{1583, 1, 31, 0}, 1752, "1582/1583", "1583"},
    {{1753, 1, 31, 0}, 1752, "1753"},
    {{1752, 1, 31, 0}, 0, "1752"},
    {{1700, 0, 0, 0}, 1752, "JAN 1699/1700"},
    {{1700, 0, 31, 0}, 1752, "31 JAN 1699/1700"},
    {{1700, 3, 31, 0}, 1752, "BEF 1700"},
    {{1753, 1, 10, 0}, 1752, "10 FEB 1753"},
    {{1583, 0, 1, 0}, 1752, "1 JAN 1582/1583"},
    {{1582, 0, 1, 0}, 1752, "1 JAN 1582"},
    {{1752, 1, 10, 0}, 0, "10 FEB 1752"},
    // Only the low 12 bits of the header word are the year.
    {{1752, 1, 10, 0}, 0xF000 | 1752, "10 FEB 1751/1752"},
    {{1800, 1, 10, 0}, 0xF000 | 1752, "10 FEB 1800"},
};

// The limit as gedexp takes it from the header's word.
uint16_t limit_of(uint16_t word) {
  uint8_t header[recstore::header::kSize] = {};
  recstore::put_le16(header + recstore::header::kDoubleDateYear, word);
  return recstore::header_fields::double_date_year(header);
}

TEST(DateText, Forms) {
  for (const DateCase& c : kDateCases) {
    const uint16_t limit = limit_of(c.double_date_year);
    uint8_t date[3];
    recstore::pack_date(
        date, recstore::DateParts{c.date.year, c.date.month_index, c.date.day, c.date.sure});
    EXPECT_EQ(date_text(date, limit, YearAlone::kDouble), c.expected)
        << c.date.year << " " << int(c.date.month_index) << " " << int(c.date.day);
    // Only a year alone changes: day and month keep the double year.
    const char* single = c.year_alone_single != nullptr ? c.year_alone_single : c.expected;
    EXPECT_EQ(date_text(date, limit, YearAlone::kSingle), single)
        << c.date.year << " " << int(c.date.month_index) << " " << int(c.date.day);
  }
}

TEST_F(EventsTest, DoubleDateLimitIsTheHeaderYear) {
  EXPECT_EQ(encoder::records::double_date_limit(store()), 1752);
  recstore::put_le16(store().header() + recstore::header::kDoubleDateYear, 0xA000 | 1700);
  EXPECT_EQ(encoder::records::double_date_limit(store()), 1700);
}

TEST_F(EventsTest, PlaceTextJoinsTheChain) {
  EXPECT_EQ(place_text(store(), place({"Salem", "Essex, Mass."})), "Salem, Essex, Mass.");
  // Only four parts are written.
  EXPECT_EQ(place_text(store(), place({"A", "B", "C", "D", "E"})), "A, B, C, D");
  // A part of 16 characters has no end byte.
  EXPECT_EQ(place_text(store(), place({"ABCDEFGHIJKLMNOP", "Q"})), "ABCDEFGHIJKLMNOP, Q");
  // AccentCode 11 is e acute in code page 437; '@' is escaped.
  EXPECT_EQ(place_text(store(), place({"Caf\x0B", "a@b"})),
            "Caf\x82, a\x7F"
            "b");
}

TEST_F(EventsTest, PlaceTextEndsAtAPartThatDoesNotExist) {
  uint16_t n = 0;
  // Links past the last entry: the chain ends after the parts before.
  ASSERT_EQ(recstore::intern_place(store(), "Salem", 999, &n), recstore::StoreError::kOk);
  EXPECT_EQ(place_text(store(), n), "Salem");
  EXPECT_EQ(place_text(store(), 500), "");
  // An entry linking to itself ends after four parts.
  uint16_t loop = 0;
  const uint16_t next = static_cast<uint16_t>(store().count(RecordKind::PlaceEntry) + 1);
  ASSERT_EQ(recstore::intern_place(store(), "Loop", next, &loop), recstore::StoreError::kOk);
  ASSERT_EQ(loop, next);
  EXPECT_EQ(place_text(store(), loop), "Loop, Loop, Loop, Loop");
}

struct EventCase {
  uint16_t type;
  Date date;
  bool with_place;
  uint16_t source;
  uint8_t adoption_status;
  bool female;
  unsigned level;
  const char* expected;
};

// The new-Subject default slot 0: year 1, month index 0, day 0.
constexpr Date kEmpty = {1, 0, 0, 0};
constexpr Date k1850 = {1850, 2, 12, 2};

constexpr EventCase kEventCases[] = {
    // BIRT (type 4) only with data; a status word is data too.
    {4, kEmpty, false, 0, 0, false, 1, ""},
    {4, k1850, false, 0, 0, false, 1, "1 BIRT \n2 DATE 12 MAR 1850\n2 QUAY 2\n"},
    {4, {1, 0, 11, 1}, false, 0, 0, false, 1, "1 BIRT \n2 DATE STILLBORN\n2 QUAY 1\n"},
    {4, kEmpty, false, 3, 0, false, 1, "1 BIRT \n2 SOUR @S4@\n2 QUAY 0\n"},
    {4, kEmpty, true, 0, 0, false, 1, "1 BIRT \n2 PLAC Salem\n2 QUAY 0\n"},
    // The second birth and every plain type are written also when empty.
    {5, kEmpty, false, 0, 0, false, 1, "1 BIRT \n2 QUAY 0\n"},
    {10, kEmpty, false, 0, 0, false, 1, "1 CHR \n2 QUAY 0\n"},
    {13, k1850, true, 7, 0, false, 1,
     "1 DEAT \n2 DATE 12 MAR 1850\n2 PLAC Salem\n2 SOUR @S8@\n2 QUAY 2\n"},
    {24, kEmpty, false, 0, 0, false, 1, "1 DIV \n2 QUAY 0\n"},
    {28, kEmpty, false, 0, 0, false, 1, "1 MARR \n2 QUAY 0\n"},
    // Year 1 that is no status word: no DATE line.
    {9, {1, 4, 3, 3}, false, 0, 0, false, 1, "1 CENS \n2 QUAY 3\n"},
    // The living mark: LVG always, RESI and details with data only.
    {34, kEmpty, false, 0, 0, false, 1, "1 LVG \n"},
    {34, kEmpty, true, 0, 0, false, 1, "1 LVG \n1 RESI \n2 PLAC Salem\n2 QUAY 0\n"},
    {34, {1, 0, 12, 0}, false, 0, 0, false, 1, "1 LVG \n1 RESI \n2 DATE UNCLEARED\n2 QUAY 0\n"},
    // Temple ordinances give their place as TEMP.
    {6, kEmpty, true, 0, 0, false, 1, "1 BAPL \n2 TEMP Salem\n2 QUAY 0\n"},
    {19, kEmpty, true, 0, 0, false, 1, "1 ENDL \n2 TEMP Salem\n2 QUAY 0\n"},
    {36, kEmpty, true, 0, 0, false, 1, "1 SLGC \n2 TEMP Salem\n2 QUAY 0\n"},
    {38, kEmpty, true, 0, 0, false, 1, "1 SLGS \n2 TEMP Salem\n2 QUAY 0\n"},
    {8, kEmpty, false, 0, 0, true, 1, "1 BASM \n2 QUAY 0\n"},
    {8, kEmpty, false, 0, 0, false, 1, "1 BARM \n2 QUAY 0\n"},
    // Adoption by adoption_status.
    {1, kEmpty, false, 0, 0, false, 1, "1 MISC Adopted\n2 QUAY 0\n"},
    {1, kEmpty, false, 0, 1, false, 1, "1 ADOP \n2 QUAY 0\n"},
    {1, k1850, false, 0, 2, false, 1, ""},
    {1, k1850, false, 0, 3, false, 1, ""},
    {1, {1880, 1, 31, 3}, false, 0, 1, false, 2, "2 ADOP \n3 DATE 1880\n3 QUAY 3\n"},
    // User events by the header's names (entry k is type 39 + k).
    {39, kEmpty, false, 0, 0, false, 1, "1 MISC Extra 4\n2 QUAY 0\n"},
    {41, kEmpty, false, 0, 0, false, 1, "1 MISC Extra 1\n2 QUAY 0\n"},
    {44, kEmpty, false, 0, 0, false, 1, "1 MISC Extra 3\n2 QUAY 0\n"},
    // Types without a tag write nothing, not even QUAY.
    {0, k1850, true, 1, 0, false, 1, ""},
    {20, k1850, true, 1, 0, false, 1, ""},
    {23, k1850, true, 1, 0, false, 1, ""},
    {45, k1850, true, 1, 0, false, 1, ""},
    {200, k1850, true, 1, 0, false, 1, ""},
};

TEST_F(EventsTest, EventLinesByType) {
  const uint16_t salem = place({"Salem"});
  std::string expected;
  for (const EventCase& c : kEventCases) {
    uint8_t record[recstore::subject::kSize];
    recstore::init_subject(record);
    set_slot(record, true, 3, c.date, c.with_place ? salem : 0, c.source);
    record[recstore::subject::kAdoptionStatus] = static_cast<uint8_t>(c.adoption_status << 6);
    if (c.female) record[recstore::subject::kFlags] |= recstore::subject::kFemaleBit;
    write_event(enc_, record, RecordKind::Subject, 3, c.level, c.type);
    expected += c.expected;
  }
  // Run together, so that each case must write exactly its own lines.
  EXPECT_EQ(output(), expected);
}

TEST_F(EventsTest, MarriageEventsUseMarriageSlots) {
  uint8_t record[recstore::marriage::kSize];
  recstore::init_marriage(record);
  set_slot(record, false, 2, {1850, 5, 31, 1}, place({"Salem"}), 0);
  write_event(enc_, record, RecordKind::Marriage, 2, 1, 18);
  write_event(enc_, record, RecordKind::Marriage, 0, 1, 27);
  EXPECT_EQ(output(), "1 ENGA \n2 DATE ABT 1850\n2 PLAC Salem\n2 QUAY 1\n1 MARR \n2 QUAY 0\n");
}

TEST_F(EventsTest, UserEventNamesFromTheHeader) {
  uint8_t* entry = store().header() + recstore::header::kUserEvents;
  // Twelve characters without '$' are taken whole; AccentCodes shown in
  // code page 437.
  std::memcpy(entry, "Militia serv", 12);
  std::memcpy(entry + recstore::header::kUserEventSize, "Caf\x0B$$$$$$$$", 12);
  EXPECT_EQ(encoder::records::user_event_text(enc_, 0), "Militia serv");
  EXPECT_EQ(encoder::records::user_event_text(enc_, 1), "Caf\x82");
  EXPECT_EQ(encoder::records::user_event_text(enc_, 2), "Extra 1");
}

}  // namespace
