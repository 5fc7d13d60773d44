// Pass 1: identifiers and their records, the counts, the early sex and
// living marks, the flag labels, and the stops.
#include <gtest/gtest.h>

#include <string>

#include "pass12_util.h"
#include "platform/memory.h"

namespace decoder_test {
namespace {

using decoder::kNoRecord;
using decoder::XrefKind;
using recstore::RecordKind;

class Pass1 : public PassesTest {};

TEST_F(Pass1, IdentifiersAndTheirRecords) {
  run("0 HEAD\n"                    //  1
      "0 @I1@ INDI\n"               //  2: Subject 1
      "0 @I1@ INDI\n"               //  3: 009, nothing made
      "0 @F1@ FAM\n"                //  4
      "0 @I1@ FAM\n"                //  5: the kinds are separate lists
      "0 @S1@ SOUR\n"               //  6: Footnote 1
      "0 @T1@ TITL\n"               //  7: Subject 2, a title record
      "0 @U1@ SUBM\n"               //  8
      "0 @N1@ REPO\n"               //  9: 005
      "0 @ABCDEFGH1@ INDIVIDUAL\n"  // 10: INDI, kept whole: Subject 3
      "0 @ABCDEFGH1@ INDI\n"        // 11: the same identifier: 009
      "0 @A1@ AUTH\n"               // 12: an individual, Subject 4
      "1 @P1@ FATHER\n"             // 13: Subject 5
      "1 @P2@ MOTH\n"               // 14: Subject 6
      "0 @X1@ FAMS\n"               // 15: FAM, 0xFFFF
      "0 @i1@ INDI\n"               // 16: case counts: Subject 7
      "0 @S2@ SOURCE\n"             // 17: Footnote 2
      "0 TRLR\n",
      1);
  EXPECT_EQ(f.out(),
            "3: Msg: 009: Duplicate cross reference identifier: I1 \n"
            "9: Msg: 005: Tag can't have Cross Reference Identifer: REPO \n"
            "11: Msg: 009: Duplicate cross reference identifier: ABCDEFGH1 \n");
  EXPECT_EQ(subjects(), 7);
  EXPECT_EQ(count(RecordKind::Footnote), 2);
  EXPECT_EQ(value(XrefKind::Indi, "I1"), 1);
  EXPECT_EQ(value(XrefKind::Indi, "ABCDEFGH1"), 3);
  EXPECT_EQ(value(XrefKind::Indi, "ABCDEFGH"), kNoRecord);
  EXPECT_EQ(value(XrefKind::Indi, "A1"), 4);
  EXPECT_EQ(value(XrefKind::Indi, "P1"), 5);
  EXPECT_EQ(value(XrefKind::Indi, "P2"), 6);
  EXPECT_EQ(value(XrefKind::Indi, "i1"), 7);
  EXPECT_EQ(value(XrefKind::Titl, "T1"), 2);
  EXPECT_EQ(value(XrefKind::Sour, "S1"), 1);
  EXPECT_EQ(value(XrefKind::Sour, "S2"), 2);
  EXPECT_EQ(value(XrefKind::Subm, "U1"), 0);
  EXPECT_EQ(value(XrefKind::Fam, "F1"), kNoRecord);
  EXPECT_EQ(value(XrefKind::Fam, "I1"), kNoRecord);
  EXPECT_EQ(value(XrefKind::Fam, "X1"), kNoRecord);
  EXPECT_EQ(d().xrefs.count(XrefKind::Indi), 6);
  EXPECT_EQ(d().xrefs.count(XrefKind::Fam), 3);
  EXPECT_EQ(d().xrefs.find(XrefKind::Indi, "N1"), -1);
  EXPECT_TRUE(recstore::is_title_record(subject(2)));
  for (uint16_t n : {1, 3, 4, 5, 6, 7}) EXPECT_FALSE(recstore::is_title_record(subject(n))) << n;
  // A new individual has the empty-slot defaults.
  EXPECT_EQ(subject(1)[1], 0x18);
}

TEST_F(Pass1, LongIdentifiersStayDistinct) {
  // An exported tree of today: identifiers of 13 characters that differ in
  // their last ones are different people; one of 300 characters is kept to
  // the limit, so a second one that differs only beyond it is a duplicate.
  const std::string at_limit(decoder::kIdentifierMax, 'X');
  run("0 HEAD\n"
      "0 @I152733931767@ INDI\n"
      "0 @I152733931768@ INDI\n"
      "0 @I15273393@ INDI\n"
      "0 @" +
          at_limit +
          "A@ INDI\n"
          "0 @" +
          at_limit +
          "B@ INDI\n"
          "0 @F152733931767@ FAM\n"
          "0 TRLR\n",
      1);
  EXPECT_EQ(f.out(), "6: Msg: 009: Duplicate cross reference identifier: " + at_limit + " \n");
  EXPECT_EQ(subjects(), 4);
  EXPECT_EQ(value(XrefKind::Indi, "I152733931767"), 1);
  EXPECT_EQ(value(XrefKind::Indi, "I152733931768"), 2);
  EXPECT_EQ(value(XrefKind::Indi, "I15273393"), 3);
  EXPECT_EQ(value(XrefKind::Indi, at_limit.c_str()), 4);
  EXPECT_EQ(value(XrefKind::Indi, "I1527339"), kNoRecord);
  EXPECT_EQ(d().xrefs.find(XrefKind::Fam, "F152733931767"), 0);
  EXPECT_STREQ(d().xrefs.identifier(XrefKind::Indi, 1), "I152733931768");
}

TEST_F(Pass1, CountsOfFamAndFootnoteMakingSourLines) {
  run("0 HEAD\n"
      "1 SOUR PAF\n"   // counts
      "0 @S1@ SOUR\n"  // counts (no value)
      "0 @I1@ INDI\n"
      "1 SOUR @S1@\n"        // a pointer: not counted
      "1 SOUR\n"             // counts
      "1 SOUR @@ literal\n"  // a doubled '@' is no pointer: counts
      "1 SOURCE text\n"      // not exactly SOUR
      "1 FAMS @F1@\n"
      "0 @F1@ FAM\n"  // FAM 1
      "0 FAMILY\n"    // FAM 2 (FAMI becomes FAM)
      "0 FAMX\n"
      "3 FAM\n"     // skipped (202), still counted: FAM 3
      "3 SOUR x\n"  // skipped: counted like any SOUR line without a pointer
      "0 TRLR\n",
      1);
  EXPECT_EQ(d().fam_count, 3);
  EXPECT_EQ(d().source_count, 5);
  EXPECT_EQ(f.out(),
            "13: Msg: 202: Level increase > 1 (ignored). Tag: FAM \n"
            "14: Msg: 202: Level increase > 1 (ignored). Tag: SOUR \n");
}

TEST_F(Pass1, SkippedLinesRegisterNothing) {
  run("0 HEAD\n2 @I9@ INDI\n0 TRLR\n", 1);
  EXPECT_EQ(subjects(), 0);
  EXPECT_EQ(d().xrefs.count(XrefKind::Indi), 0);
}

TEST_F(Pass1, SexAndLivingMarksGoToTheIdentifiedParentOnly) {
  run("0 @I1@ INDI\n"  //  1
      "1 SEX M\n"      //  2
      "0 INDI\n"       //  3: no identifier, so no individual in pass 1 ...
      "1 SEX F\n"      //  4: ... and these two leave I1 alone
      "1 LVG Y\n"      //  5
      "0 @I2@ INDI\n"  //  6
      "1 SEX F\n"      //  7
      "1 LVG Y\n"      //  8
      "1 SEX\n"        //  9: no value: nothing, no message
      "1 BIRT\n"       // 10
      "2 SEX U\n"      // 11: under an event: nothing
      "0 SEX F\n"      // 12: 510
      "0 @I3@ INDI\n"  // 13
      "1 SEXX F\n"     // 14: not SEX
      "1 SEX F U\n"    // 15: the last letter wins: U (birth status 3)
      "0 @F1@ FAM\n"   // 16
      "1 SEX F\n"      // 17: under a family: nothing
      "1 LVG\n"        // 18
      "0 TRLR\n",
      1);
  EXPECT_EQ(f.out(), "12: Msg: 510: Tag may not be at level 0: SEX \n");
  ASSERT_EQ(subjects(), 3);
  EXPECT_FALSE(female(1));
  EXPECT_EQ(recstore::subject_slot_code(subject(1), 1), 3);  // still unassigned
  EXPECT_TRUE(female(2));
  EXPECT_EQ(recstore::subject_slot_code(subject(2), 1), 0);  // the living mark
  EXPECT_EQ(subject(2)[recstore::subject::kBirthStatus] >> 6, 0);
  EXPECT_FALSE(female(3));
  EXPECT_EQ(subject(3)[recstore::subject::kBirthStatus] >> 6, 3);
}

TEST_F(Pass1, FlagLabelsInTheOrderTheyAppear) {
  run("0 @I1@ INDI\n"
      "1 ATTR Adopted, Twin,Twin\n"
      "1 ATTR ,, a1@@b ,\n"
      "0 @F1@ FAM\n"
      "1 ATTR Divorced,Sep ,Other, Fourth\n"
      "0 @I2@ INDI\n"
      "1 ATTRIBU one,two,three,four,five,six,seven\n"
      "0 ATTR Zero\n"
      "0 INDI\n"
      "1 ATTR Lost\n"
      "0 TRLR\n",
      1);
  EXPECT_EQ(f.out(), "8: Msg: 510: Tag may not be at level 0: ATTR \n");
  const char* individual[] = {"Adopte", "d",     "Twin", "a1@b ", "one",
                              "two",    "three", "four", "five"};
  const char* letters = "*abcdefghxyz";
  for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(flag(i), individual[i]) << i;
  EXPECT_EQ(flag(9), "Divorc");
  EXPECT_EQ(flag(10), "ed");
  EXPECT_EQ(flag(11), "Sep ");
  const uint8_t* names = d().store.header() + recstore::header::kFlagNames;
  for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(names[i * 8 + 7], letters[i]) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names + 8), 8), "d$$$$$$a");
  EXPECT_EQ(d().individual_flag_count, 9);
  EXPECT_EQ(d().marriage_flag_count, 3);
}

TEST_F(Pass1, ReservedFirstFlagIsCompared) {
  start("0 @I1@ INDI\n1 ATTR Mine,New,Mine\n0 TRLR\n");
  recstore::set_flag_name(d().store.header(), 0, "Mine");  // what /FMine does
  d().individual_flag_count = 1;
  pass1();
  EXPECT_EQ(flag(0), "Mine");
  EXPECT_EQ(flag(1), "New");
  EXPECT_EQ(flag(2), "b");
  EXPECT_EQ(d().individual_flag_count, 2);
}

// The 16-bit counts stop the run instead of wrapping.
TEST_F(Pass1, CountsThatWouldWrapStop) {
  start("0 @F1@ FAM\n0 TRLR\n");
  d().fam_count = 0xFFFF;
  EXPECT_EQ(stop_of([&] { pass1(); }), 10);
  EXPECT_EQ(f.out(), "1: FATAL -- Attempt to write past end of family table \n");

  DecoderFixture g;
  g.set_up_store();
  g.open("0 HEAD\n1 SOUR x\n0 TRLR\n");
  g.d().source_count = 0xFFFF;
  EXPECT_EQ(stop_of([&] { decoder::pass1(g.d()); }), 10);
  EXPECT_EQ(g.out(), "2: FATAL -- No memory for source counters \n");
}

TEST_F(Pass1, FullKindStopsBeforeMakingARecord) {
  start("0 @U1@ SUBM\n0 @I1@ INDI\n0 TRLR\n");
  for (unsigned i = 0; i < 0xFFFF; ++i) {
    ASSERT_EQ(d().xrefs.add(XrefKind::Indi, std::to_string(i), 0), decoder::XrefAddResult::Added);
  }
  EXPECT_EQ(stop_of([&] { pass1(); }), 10);
  EXPECT_EQ(f.out(), "2: FATAL -- No memory for cross-references far table \n");
  EXPECT_EQ(subjects(), 0);
  EXPECT_EQ(value(XrefKind::Subm, "U1"), 0);
}

TEST_F(Pass1, NoMemoryForTheTable) {
  const char* expected[] = {"1: FATAL -- No memory for cross-references near table \n",
                            "1: FATAL -- No memory for cross-references far table \n"};
  for (unsigned nth : {1u, 2u}) {
    DecoderFixture g;
    g.set_up_store();
    g.open("0 @U1@ SUBM\n0 TRLR\n");
    platform::inject_alloc_fault(nth);
    EXPECT_EQ(stop_of([&] { decoder::pass1(g.d()); }), 10);
    platform::inject_alloc_fault(0);
    EXPECT_EQ(g.out(), expected[nth - 1]);
  }
}

}  // namespace
}  // namespace decoder_test
