// The lines that complete an event (DATE, PLAC and TEMP, QUAY) and the
// other places a DATE line may stand: a change, the header. Line 1 of every
// run is "0 HEAD".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/tags/tag_table.h"
#include "event_render_util.h"
#include "individual_run_util.h"
#include "recstore/dates.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
using Events = std::vector<std::string>;

std::string msg(int line, const std::string& text) {
  return std::to_string(line) + ": Msg: " + text + " \n";
}
const std::string kDateMisplaced = "330: Tag subordinated to inappropriate event: DATE";
const std::string kPlaceMisplaced = "331: Tag subordinated to inappropriate event: PLAC";
const std::string kQuayMisplaced = "343: Tag must be subordinate to event: QUAY";
const std::string kUnread = "010: Extra characters on line (ignored). tag: ";
const std::string kTopLevel = "510: Tag may not be at level 0: ";

TEST_F(TagRun, DatePlaceAndCertaintyOfEvents) {
  run("0 @I1@ INDI\n"
      "1 BIRT 1850\n"
      "2 DATE 12 JAN 1850 BOSTON\n"
      "2 PLAC Salem\n"
      "2 QUAY 3\n"
      "1 DEAT\n"
      "2 QUAY 1\n"
      "2 DATE 1 FEB 1900\n"
      "2 TEMP SLAKE\n"
      "1 CHR\n"
      "2 QUAY 5\n"
      "2 QUAY x0y\n"
      "2 DATE 12 JAN\n"
      "1 PLAC Boston\n"
      "1 QUAY 2\n"
      "1 NAME John /Smith/\n"
      "2 QUAY 2\n"
      "2 DATE 1900\n"
      "0 QUAY 2\n"
      "0 PLAC Boston\n"
      "0 DATE 1900\n"
      "0 @I2@ INDI\n"
      "1 BIRT\n"
      "2 QUAY 0\n"
      "1 BIRT\n"
      "2 DATE 1 JAN 1750\n"
      "2 PLAC "
      "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"
      "0 @F1@ FAM\n"
      "1 MARR\n"
      "2 DATE 5 MAY 1901\n"
      "2 PLAC Boston\n"
      "2 QUAY 3\n");
  EXPECT_EQ(out(),
            msg(4, "333: Unexpected characters after date: BOSTON") +
                msg(12, "342: Bad value in tag: QUAY") + msg(13, kUnread + "QUAY") +
                msg(14, "310: Improper date (code sure = 0), Tag: DATE") +
                msg(15, kPlaceMisplaced) + msg(16, kQuayMisplaced) + msg(18, kQuayMisplaced) +
                msg(19, kDateMisplaced) + msg(20, kTopLevel + "QUAY") + msg(20, kQuayMisplaced) +
                msg(21, kTopLevel + "PLAC") + msg(21, kUnread + "PLAC") +
                msg(22, kTopLevel + "DATE") + msg(22, kUnread + "DATE") +
                msg(28, "317: Placename part cut to 16 letters, kept: " + std::string(16, 'X')));
  // The DATE line replaces the event line's date (its extra text is not a
  // place); a QUAY line before the date counts, as one after it does; TEMP is
  // kept as the place. A date without a year is not stored and leaves the
  // certainty that QUAY gave.
  EXPECT_EQ(subject_events(*this, 1), (Events{"4 1850/0/12 q3 @Salem", "14 1900/1/1 q1 @SLAKE",
                                              "10 none q0", "-", "-", "-"}));
  // QUAY 0 on a birth without date or place frees slot 0 again. The file has
  // plain dates of 1 January to 24 March before 1753 and no second year, so
  // 1 JAN 1750 is read as given. A place part longer than 16 characters
  // keeps 16.
  EXPECT_EQ(subject_events(*this, 2),
            (Events{"4 1750/0/1 q2 @" + std::string(16, 'X'), "-", "-", "-", "-", "-"}));
  EXPECT_EQ(marriage_events(*this, 1), (Events{"27 1901/4/5 q3 @Boston", "-", "-"}));
}

TEST_F(TagRun, ChangeDatesAndTheHeadersDate) {
  run("0 @I1@ INDI\n"
      "1 CHAN\n"
      "2 DATE 12 JAN 1990\n"
      "0 @F1@ FAM\n"
      "1 MARR\n"
      "1 CHAN\n"
      "2 DATE 5 MAY 2005\n"
      "0 @F2@ FAM\n"
      "1 CHAN\n"
      "2 DATE 1 JAN 1999\n"
      "1 HUSB @I1@\n");
  // The change date of a family without a Marriage has nowhere to go and is
  // dropped silently, like its CHAN line.
  EXPECT_EQ(out(), "");
  ASSERT_EQ(marriages(), 1u);
  recstore::ShortDateParts changed =
      recstore::unpack_short_date(subject(1) + recstore::subject::kChanged);
  EXPECT_EQ(changed.year, 1990u);
  EXPECT_EQ(changed.month_index, 0u);
  EXPECT_EQ(changed.day, 12u);
  // The change date shares its byte with slot 1's kind, still unassigned.
  EXPECT_EQ(subject(1)[recstore::subject::kSlot1Kind] & 0x0C, 0x0C);
  changed = recstore::unpack_short_date(marriage(1) + recstore::marriage::kChanged);
  EXPECT_EQ(changed.year, 2005u);
  EXPECT_EQ(changed.month_index, 4u);
  EXPECT_EQ(changed.day, 5u);

  size_t before = out().size();
  call(decoder::handle_date, "1 DATE 1 JAN 1999", {ContextKind::FamilyChange, 1, 0});
  call(decoder::handle_date, "1 DATE 3 JUN 1999", {ContextKind::RecordChange, 1, 0});
  EXPECT_EQ(out().substr(before), "");
  changed = recstore::unpack_short_date(subject(1) + recstore::subject::kChanged);
  EXPECT_EQ(changed.year, 1999u);
  EXPECT_EQ(changed.month_index, 5u);
  EXPECT_EQ(changed.day, 3u);

  // Under the header the date is echoed as the file's creation date.
  before = out().size();
  call(decoder::handle_date, "1 DATE 1 JAN 1990 @@ noon", {ContextKind::Header, 0, 0});
  EXPECT_EQ(out().substr(before), "File created: 1 JAN 1990 @ noon\n");
  EXPECT_EQ(d().pending.kind, ContextKind::None);
}

// Event contexts that name nothing that exists are treated as no event.
TEST_F(TagRun, EventContextsWithoutARecord) {
  run("0 @I1@ INDI\n1 BIRT\n0 @F1@ FAM\n1 HUSB @I1@\n");
  const Events untouched = subject_events(*this, 1);
  const LevelEntry parents[] = {
      {ContextKind::IndividualEvent, 0xFFFF, 0}, {ContextKind::IndividualEvent, 0, 0},
      {ContextKind::IndividualEvent, 1, -1},     {ContextKind::IndividualEvent, 1, 6},
      {ContextKind::FamilyEvent, 0, 0},          {ContextKind::FamilyEvent, 0xFFFF, 1},
  };
  for (const LevelEntry& parent : parents) {
    SCOPED_TRACE(static_cast<int>(parent.kind) * 100000 + parent.record * 10 + parent.slot);
    size_t before = out().size();
    call(decoder::handle_date, "2 DATE 1900", parent);
    call(decoder::handle_plac, "2 PLAC Boston", parent);
    call(decoder::handle_quay, "2 QUAY 3", parent);
    EXPECT_EQ(out().substr(before), "1: Msg: " + kDateMisplaced + " \n1: Msg: " + kPlaceMisplaced +
                                        " \n1: Msg: " + kQuayMisplaced + " \n");
  }
  EXPECT_EQ(subject_events(*this, 1), untouched);
}

}  // namespace
}  // namespace decoder_test
