// The stored date forms: PackedDate and ShortDate.
#include "recstore/dates.h"

#include <gtest/gtest.h>

namespace recstore {
namespace {

// The bytes follow from the parts. Byte 0 is the year divided by 10, byte 1 is (year mod 10 * 12 +
// month index) << 1 with bit 4 of the day at the bottom, and byte 2 has the low four day bits
// above the certainty in bits 3-2. For 1850, month index 2, day 12, certainty 2 that gives 185, 2
// << 1 = 0x04 and 0xC0 | 0x08 = 0xC8.
struct PackedCase {
  DateParts parts;
  uint8_t bytes[3];
};

TEST(PackedDate, PacksAndUnpacksTheBitFields) {
  const PackedCase cases[] = {
      {{1850, 2, 12, 2}, {185, 0x04, 0xC8}},   // 12 MAR 1850, QUAY 2
      {{2000, 11, 31, 3}, {200, 0x17, 0xFC}},  // day bit 4 in byte 1
      {{1759, 11, 16, 0}, {175, 0xEF, 0x00}},  // (9 * 12 + 11) << 1 | 1
      {{1750, kAbtMonth, 31, 1}, {175, 0x0B, 0xF4}},
      {{1, 0, 0, 0}, {0, 0x18, 0x00}},  // the no-date marker
  };
  for (const PackedCase& c : cases) {
    // The 0xAA fill shows that old contents do not survive packing: bits 1-0 of byte 2 must come
    // out as 0.
    uint8_t date[3] = {0xAA, 0xAA, 0xAA};
    pack_date(date, c.parts);
    EXPECT_EQ(date[0], c.bytes[0]) << c.parts.year;
    EXPECT_EQ(date[1], c.bytes[1]) << c.parts.year;
    EXPECT_EQ(date[2], c.bytes[2]) << c.parts.year;
    DateParts back = unpack_date(date);
    EXPECT_EQ(back.year, c.parts.year);
    EXPECT_EQ(back.month_index, c.parts.month_index);
    EXPECT_EQ(back.day, c.parts.day);
    EXPECT_EQ(back.sure, c.parts.sure);
  }
}

TEST(PackedDate, CertaintyBitsAloneChange) {
  // 0xF3 is certainty 0 in bits 3-2 with ones on both sides. Going from 3 down to 1 also shows
  // that the old certainty is cleared, not merely added to.
  uint8_t date[3] = {185, 0x05, 0xF3};
  EXPECT_EQ(date_sure(date), 0);
  set_date_sure(date, 3);
  EXPECT_EQ(date[2], 0xFF);
  set_date_sure(date, 1);
  EXPECT_EQ(date[2], 0xF7);
  EXPECT_EQ(date[0], 185);
  EXPECT_EQ(date[1], 0x05);
}

TEST(PackedDate, EmptyDatesAndStatusWords) {
  const uint8_t marker[3] = {0, 0x18, 0x00};
  // Year 0 is empty whatever else is stored: these bytes hold month index 2 and day 16 + 12 = 28.
  const uint8_t year0[3] = {0, 0x05, 0xC8};
  const uint8_t child[3] = {0, 0x18, 0x38};      // year 1, day 3
  const uint8_t uncleared[3] = {0, 0x18, 0xC0};  // day 12
  const uint8_t day13[3] = {0, 0x18, 0xD0};
  const uint8_t year1_feb[3] = {0, 0x1A, 0x30};  // year 1, month index 1
  EXPECT_TRUE(date_is_empty(marker));
  EXPECT_TRUE(date_is_empty(year0));
  EXPECT_FALSE(date_is_empty(child));
  // A status is the day of a date in year 1, month index 0, and counts only from 1 to 12. Other
  // dates give 0, so a caller must rule out 0 before indexing kStatusWords with status - 1.
  EXPECT_EQ(date_status(marker), 0u);
  EXPECT_EQ(date_status(child), 3u);
  EXPECT_STREQ(kStatusWords[date_status(child) - 1], "CHILD");
  EXPECT_EQ(date_status(uncleared), 12u);
  EXPECT_EQ(date_status(day13), 0u);
  EXPECT_EQ(date_status(year1_feb), 0u);
}

TEST(PackedDate, NoDateMarkerIsYearOneWithoutMonthOrDay) {
  uint8_t date[3] = {0xAA, 0xAA, 0xAA};
  pack_date(date, {1, 0, 0, 0});
  EXPECT_EQ(date[0], 0);
  EXPECT_EQ(date[1], kNoDateMarker);
  EXPECT_EQ(date[2], 0);
  EXPECT_TRUE(date_is_empty(date));
  // As a date word it is the least of every date of year 1 or later, and
  // above every word of year 0.
  EXPECT_EQ(kNoDateWord, 24u);
  // The word holds only bit 4 of the day, so year 1 with day 1 also gives 24; hence GE and not GT.
  const DateParts after[] = {
      {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 11, 31, 3}, {9, 0, 0, 0}, {1850, 2, 12, 2}};
  for (const DateParts& p : after) {
    pack_date(date, p);
    EXPECT_GE((date[0] << 8) | date[1], kNoDateWord) << p.year;
  }
  // The greatest word of year 0 is (11 << 1) | 1 = 23, one below the marker.
  const DateParts before[] = {{0, 0, 0, 0}, {0, 11, 31, 3}};
  for (const DateParts& p : before) {
    pack_date(date, p);
    EXPECT_LT((date[0] << 8) | date[1], kNoDateWord);
  }
}

TEST(MonthNames, ByMonthIndex) {
  const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (unsigned m = 0; m < 12; ++m) EXPECT_STREQ(kMonthNames[m], months[m]) << m;
}

TEST(ShortDate, TwelveJanuary1990KeepsTheSlotKindBits) {
  uint8_t field[2] = {0xFF, 0x00};
  // Day 12 goes to bits 7-4 of byte 1 and 1990 leaves 1 in bits 1-0, giving 0xC1.
  pack_short_date(field, {1990, 0, 12});
  EXPECT_EQ(field[0], 0x00);
  EXPECT_EQ(field[1], 0xC1);
  field[1] = 0xFF;
  pack_short_date(field, {1990, 0, 12});
  EXPECT_EQ(field[1], 0xCD);  // bits 3-2 kept
  EXPECT_TRUE(short_date_present(field));
  ShortDateParts back = unpack_short_date(field);
  EXPECT_EQ(back.year, 1990);
  EXPECT_EQ(back.month_index, 0);
  EXPECT_EQ(back.day, 12);
}

TEST(ShortDate, RangeAndPresence) {
  uint8_t field[2] = {0, 0x0C};
  EXPECT_FALSE(short_date_present(field));  // slot1_kind bits never count
  pack_short_date(field, {1980, 0, 0});     // JAN 1980 reads as no change date
  EXPECT_EQ(field[0], 0);
  EXPECT_EQ(field[1], 0x0C);
  EXPECT_FALSE(short_date_present(field));

  pack_short_date(field, {2019, 11, 31});
  ShortDateParts last = unpack_short_date(field);
  EXPECT_EQ(last.year, 2019);
  EXPECT_EQ(last.month_index, 11);
  EXPECT_EQ(last.day, 31);

  // Years outside 1980 to 2019 must leave the field as it was, so the last good date is kept for
  // comparison.
  const uint8_t before[2] = {field[0], field[1]};
  pack_short_date(field, {2020, 0, 1});
  pack_short_date(field, {1979, 0, 1});
  EXPECT_EQ(field[0], before[0]);
  EXPECT_EQ(field[1], before[1]);
}

}  // namespace
}  // namespace recstore
