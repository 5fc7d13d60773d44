// The event lines of individuals and families through passes 1 to 3: which
// slot each event takes in which order, what the event line itself stores,
// and the messages (with their line numbers) for events that find no slot,
// no Marriage or no fitting parent. Line 1 of every run is "0 HEAD".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/tags/tag_table.h"
#include "event_render_util.h"
#include "individual_run_util.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
using Events = std::vector<std::string>;

constexpr const char* kNoSlot = " Event type conflict -- data for this event ignored: ";
constexpr const char* kUnread = "010: Extra characters on line (ignored). tag: ";

// "<line>: Msg: <number>:<kNoSlot><tag> \n", and the other message lines.
std::string no_slot(int line, const char* number, const char* tag) {
  return std::to_string(line) + ": Msg: " + number + ":" + kNoSlot + tag + " \n";
}
std::string msg(int line, const std::string& text) {
  return std::to_string(line) + ": Msg: " + text + " \n";
}

TEST_F(TagRun, BirthsAndChristeningsShareSlotZero) {
  run("0 @I1@ INDI\n"
      "1 BIRT\n"
      "2 DATE 12 MAR 1850\n"
      "1 BIRT 3 APR 1851\n"
      "1 BIRT\n"
      "2 DATE 1852\n"
      "0 @I2@ INDI\n"
      "1 CHR\n"
      "1 BIRT\n"
      "1 CHR\n");
  EXPECT_EQ(out(), no_slot(6, "352", "BIRT") +
                       msg(7, "330: Tag subordinated to inappropriate event: DATE"));
  // The second birth goes to slot 2 with its own date; the third has none.
  EXPECT_EQ(subject_events(*this, 1),
            (Events{"4 1850/2/12 q2", "-", "5 1851/3/3 q2", "-", "-", "-"}));
  // A christening on an empty slot 0 takes it (code 1); the birth that
  // follows is a second birth, the next christening goes to slot 3.
  EXPECT_EQ(subject_events(*this, 2),
            (Events{"10 none q2", "-", "5 none q2", "10 none q2", "-", "-"}));
}

TEST_F(TagRun, DatedEventsReadDateAndPlacePlainOnesNoValue) {
  run("0 @I1@ INDI\n"
      "1 BIRT 12 MAR 1850 Salem, Essex, Mass.\n"
      "1 DEAT 1900 Boston\n"
      "1 BURI here\n"
      "1 BAPL 1 JAN 1880\n"
      "1 ENDL\n"
      "0 BIRT 1850\n");
  EXPECT_EQ(out(), msg(5, "300: No-value tag with value (ignored): BURI") +
                       no_slot(6, "320", "BAPL") + msg(6, kUnread + std::string("BAPL")) +
                       msg(8, "510: Tag may not be at level 0: BIRT") +
                       msg(8, kUnread + std::string("BIRT")));
  // The place after a date comes as the date reader kept it: upper case,
  // without blanks. The burial (value ignored) finds slot 1 taken by the
  // death and goes to slot 3, which the LDS baptism then cannot have.
  EXPECT_EQ(subject_events(*this, 1),
            (Events{"4 1850/2/12 q2 @SALEM|ESSEX, MASS.", "14 1900/1/31 q2 @BOSTON", "-",
                    "7 none q2", "19 none q2", "-"}));
}

TEST_F(TagRun, DeathsBurialsResidencesAndTheLivingMark) {
  run("0 @I1@ INDI\n"
      "1 LVG Y\n"
      "1 DEAT\n"
      "1 RESI\n"
      "2 PLAC Boston\n"
      "1 RESI\n"
      "2 DATE 1900\n"
      "0 @I2@ INDI\n"
      "1 DEAT\n"
      "1 RESI\n"
      "0 @I3@ INDI\n"
      "1 RESI\n"
      "1 RESI\n"
      "1 BURI\n"
      "1 BURI\n"
      "1 BURI\n"
      "0 @I4@ INDI\n"
      "1 BURI\n"
      "1 BURI\n"
      "1 BURI\n"
      "1 BURI\n");
  EXPECT_EQ(out(), msg(3, kUnread + std::string("LVG")) + no_slot(7, "319", "RESI") +
                       msg(8, "330: Tag subordinated to inappropriate event: DATE") +
                       no_slot(11, "319", "RESI") + no_slot(14, "319", "RESI") +
                       no_slot(17, "319", "BURI") + no_slot(22, "319", "BURI"));
  // The living mark keeps slot 1 from the death (slot 3, code 1) and gives
  // way to the residence; a second residence must not overwrite the first.
  EXPECT_EQ(subject_events(*this, 1),
            (Events{"4 none q0", "34 none q2 @Boston", "-", "13 none q2", "-", "-"}));
  EXPECT_EQ(subject_events(*this, 2), (Events{"4 none q0", "14 none q2", "-", "-", "-", "-"}));
  // Even a residence with nothing below it holds slot 1.
  EXPECT_EQ(subject_events(*this, 3),
            (Events{"4 none q0", "34 none q2", "-", "7 none q2", "7 none q2", "-"}));
  EXPECT_EQ(subject_events(*this, 4),
            (Events{"4 none q0", "7 none q2", "-", "7 none q2", "7 none q2", "-"}));
}

TEST_F(TagRun, CensusesAdoptionAndTheCovenant) {
  run("0 @I1@ INDI\n"
      "1 CENS\n"
      "1 CENS\n"
      "1 CENS\n"
      "1 CENS\n"
      "1 ADOP\n"
      "1 ADOP\n"
      "0 @I2@ INDI\n"
      "1 BIC\n"
      "1 SLGC 1900\n"
      "2 PLAC X\n"
      "1 BIC\n"
      "2 DATE 1900\n"
      "0 @F1@ FAM\n"
      "1 CENS\n"
      "1 CENS\n");
  EXPECT_EQ(out(), no_slot(6, "319", "CENS") + no_slot(8, "319", "ADOP") +
                       no_slot(11, "320", "SLGC") + msg(11, kUnread + std::string("SLGC")) +
                       msg(12, "331: Tag subordinated to inappropriate event: PLAC") +
                       msg(14, "330: Tag subordinated to inappropriate event: DATE") +
                       no_slot(17, "337", "CENS"));
  EXPECT_EQ(subject_events(*this, 1),
            (Events{"4 none q0", "-", "1 none q2", "9 none q2", "9 none q2", "9 none q2"}));
  EXPECT_EQ(status(1, recstore::subject::kAdoptionStatus), 1u);
  // BIC is the status date BIC in the sealing's slot; a second BIC is
  // dropped without a word.
  EXPECT_EQ(subject_events(*this, 2), (Events{"4 none q0", "-", "-", "-", "-", "36 1/0/1 q2"}));
  const uint8_t* bic = subject(2) + recstore::subject::slot_offset(5);
  EXPECT_EQ(std::string(bic, bic + 3), std::string("\x00\x18\x18", 3));
  EXPECT_EQ(status(2, recstore::subject::kAdoptionStatus), 0u);
  // A family's census has slot 1 only.
  EXPECT_EQ(marriage_events(*this, 1), (Events{"27 none q0", "9 none q2", "-"}));
}

TEST_F(TagRun, FamilyEvents) {
  run("0 @F1@ FAM\n"
      "1 MARR 1 JAN 1900\n"
      "2 DATE 1 JAN 1900\n"
      "2 PLAC Boston\n"
      "1 MARR\n"
      "1 MARR\n"
      "1 DIV N\n"
      "1 DIV Y\n"
      "1 DIV\n"
      "1 ANUL\n"
      "1 SLGS 1950\n"
      "0 @F2@ FAM\n"
      "1 SLGS 1 JAN 1950 SLC\n"
      "1 MARL\n"
      "1 MARR\n"
      "2 DATE 1900\n"
      "1 ENGA\n"
      "1 MARB\n"
      "2 DIV\n"
      "0 @I1@ INDI\n"
      "1 MARR\n"
      "1 SLGS\n");
  const std::string misplaced = "511: Tag subordinated to inappropriate item: ";
  EXPECT_EQ(out(), msg(3, kUnread + std::string("MARR")) + no_slot(7, "357", "MARR") +
                       msg(8, kUnread + std::string("DIV")) + no_slot(10, "337", "DIV") +
                       no_slot(11, "337", "ANUL") + no_slot(12, "322", "SLGS") +
                       msg(12, kUnread + std::string("SLGS")) + no_slot(16, "357", "MARR") +
                       msg(17, "330: Tag subordinated to inappropriate event: DATE") +
                       no_slot(18, "337", "ENGA") + msg(20, misplaced + "DIV") +
                       msg(22, misplaced + "MARR") + msg(23, misplaced + "SLGS"));
  // The marriage's own value is not read; its date comes on the DATE line.
  // DIV N makes no divorce; DIV Y does.
  EXPECT_EQ(marriage_events(*this, 1),
            (Events{"27 1900/0/1 q2 @Boston", "16 none q2", "28 none q2"}));
  // The licence takes an empty slot 0 (code 1), so the marriage finds none.
  EXPECT_EQ(marriage_events(*this, 2), (Events{"31 none q2", "29 none q2", "38 1950/0/1 q2 @SLC"}));
}

TEST_F(TagRun, DefaultCertaintyComesFromTheOption) {
  d().options.default_sure = 3;
  run("0 @I1@ INDI\n1 BIRT 1850\n1 BIC\n0 @F1@ FAM\n1 MARR\n");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(subject_events(*this, 1),
            (Events{"4 1850/1/31 q3", "-", "-", "-", "-", "36 1/0/1 q3"}));
  EXPECT_EQ(marriage_events(*this, 1), (Events{"27 none q3", "-", "-"}));
}

// Contexts that no input of a run should produce, and some that it can
// (a family without a Marriage), given by hand: no record that does not
// exist is reached, and nothing is opened.
TEST_F(TagRun, ParentsWithoutARecord) {
  run("0 @I1@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n");
  ASSERT_EQ(marriages(), 0u);
  const Events untouched = subject_events(*this, 1);
  struct Case {
    decoder::TagHandler handler;
    const char* line;
    LevelEntry parent;
    const char* said;
  };
  const LevelEntry family{ContextKind::Family, 0, 0};
  const LevelEntry no_family{ContextKind::Family, 0xFFFF, 0};
  const Case cases[] = {
      {decoder::handle_marr, "1 MARR", family,
       "1: Msg: 356: Marriage event on non-married. Tag: MARR \n"},
      {decoder::handle_anul, "1 ANUL", family,
       "1: Msg: 338: Marriage event on non-married. Tag: ANUL \n"},
      {decoder::handle_cens, "1 CENS", family,
       "1: Msg: 338: Marriage event on non-married. Tag: CENS \n"},
      {decoder::handle_div, "1 DIV Y", family,
       "1: Msg: 338: Marriage event on non-married. Tag: DIV \n"},
      {decoder::handle_slgs, "1 SLGS 1950", family,
       "1: Msg: 332: Marriage event on non-married. Tag: SLGS \n"
       "1: Msg: 010: Extra characters on line (ignored). tag: SLGS \n"},
      {decoder::handle_marr, "1 MARR", no_family,
       "1: Msg: 356: Marriage event on non-married. Tag: MARR \n"},
      // An individual context whose Subject does not exist: the event is
      // dropped (the dated form leaves its value to the driver).
      {decoder::handle_birt,
       "1 BIRT 1850",
       {ContextKind::Individual, 0xFFFF, 0},
       "1: Msg: 010: Extra characters on line (ignored). tag: BIRT \n"},
      {decoder::handle_chr, "1 CHR", {ContextKind::Individual, 0, 0}, ""},
      {decoder::handle_resi, "1 RESI", {ContextKind::Individual, 9, 0}, ""},
      {decoder::handle_adop, "1 ADOP", {ContextKind::Individual, 0xFFFF, 0}, ""},
      {decoder::handle_bic, "1 BIC", {ContextKind::Individual, 0, 0}, ""},
      {decoder::handle_cens, "0 CENS", {}, "1: Msg: 510: Tag may not be at level 0: CENS \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    size_t before = out().size();
    call(c.handler, c.line, c.parent);
    EXPECT_EQ(out().substr(before), c.said);
    EXPECT_EQ(d().pending.kind, ContextKind::None);
  }
  EXPECT_EQ(subject_events(*this, 1), untouched);
}

}  // namespace
}  // namespace decoder_test
