// FAM, HUSB, WIFE and CHIL through passes 1 to 3.
#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/tags/tag_table.h"
#include "individual_run_util.h"
#include "recstore/format.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
namespace subj = recstore::subject;
namespace marr = recstore::marriage;

using FamilyHandlers = TagRun;

const std::string k010 = "Msg: 010: Extra characters on line (ignored). tag: ";
const std::string k511 = "Msg: 511: Tag subordinated to inappropriate item: ";

TEST_F(FamilyHandlers, FamilyWithoutMarriageLinksItsChildren) {
  run("0 @I1@ INDI\n0 @I2@ INDI\n1 SEX F\n0 @C1@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n2 _P\n1 WIFE @I2@\n2 _P\n1 CHIL @C1@\n2 _P\n1 _P\n");
  EXPECT_EQ(marriages(), 0u);
  EXPECT_EQ(family(0).number, 1u);
  EXPECT_EQ(family(0).husband, 1u);
  EXPECT_EQ(family(0).wife, 2u);
  EXPECT_EQ(be16(subject(3), subj::kFather), 1u);
  EXPECT_EQ(be16(subject(3), subj::kMother), 2u);
  // Lines below HUSB and WIFE describe the spouses of the family's entry,
  // lines below CHIL the child; the FAM line opens the family.
  EXPECT_EQ(probes(), (std::vector<std::string>{"1/1", "1/2", "1/3", "2/0"}));
  EXPECT_EQ(out(), "");
}

TEST_F(FamilyHandlers, MarriageTakesTheSpousesAtTheFamLine) {
  run("0 @I1@ INDI\n1 FAMS @F1@\n"  // before its family's record
      "0 @F1@ FAM\n1 MARR\n1 WIFE @I2@\n"
      "0 @I2@ INDI\n1 SEX F\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 DIV\n"
      "0 @I3@ INDI\n1 SEX F\n1 FAMS @F2@\n"  // after it
      "0 @I4@ INDI\n1 SEX F\n1 FAMS @F2@\n");
  ASSERT_EQ(marriages(), 2u);
  EXPECT_EQ(family(0).marriage, 1u);
  EXPECT_EQ(be16(marriage(1), marr::kHusband), 1u);
  EXPECT_EQ(be16(marriage(1), marr::kWife), 2u);
  EXPECT_EQ(be16(marriage(2), marr::kHusband), 1u);
  // A FAMS line after the FAM line changes the entry, not the Marriage.
  EXPECT_EQ(be16(marriage(2), marr::kWife), 0u);
  EXPECT_EQ(family(1).wife, 3u);
  // I4 finds the wife's place taken.
  EXPECT_EQ(out(), "17: Msg: 329: Spouse conflicts with prior assignment. Tag: FAMS \n");
}

TEST_F(FamilyHandlers, InlineSpousesAreNamedHere) {
  d().options.fam_marriages = true;
  run("0 @F1@ FAM\n1 HUSB John /Smith/\n2 _P\n1 WIFE Mary\n2 _P\n"
      "0 @I1@ INDI\n"
      "0 @F2@ FAM\n1 HUSB Jim\n2 _P\n1 HUSB @I1@\n2 _P\n");
  // Pass 1 made I1; pass 2 John, Mary and the Subject of the inline Jim.
  ASSERT_EQ(subjects(), 4u);
  EXPECT_EQ(name(2), "John Smith");
  EXPECT_FALSE(female(2));
  EXPECT_EQ(name(3), "Mary");
  EXPECT_TRUE(female(3));
  EXPECT_EQ(be16(marriage(1), marr::kHusband), 2u);
  EXPECT_EQ(be16(marriage(1), marr::kWife), 3u);
  // F2's pointer line came later in pass 2, so the inline name goes to I1.
  EXPECT_EQ(family(1).husband, 1u);
  EXPECT_EQ(name(1), "Jim");
  EXPECT_EQ(name(4), "");
  EXPECT_EQ(probes(), (std::vector<std::string>{"1/2", "1/3", "1/1", "1/1"}));
  EXPECT_EQ(out(), "");
}

TEST_F(FamilyHandlers, SpouseLinesThatDescribeNoOne) {
  run("0 @F1@ FAM\n1 HUSB @IX@\n2 _P\n1 WIFE @I1@ x\n2 _P\n"
      "0 @I1@ INDI\n1 SEX F\n1 HUSB @I1@\n2 _P\n1 WIFE Jane\n");
  // The wife's pointer is consumed up to its closing '@'.
  EXPECT_EQ(family(0).husband, 0u);
  EXPECT_EQ(family(0).wife, 1u);
  // An unresolved pointer leaves the family without husband: no context.
  // Outside a family there is none either; the value is read either way.
  EXPECT_EQ(probes(), (std::vector<std::string>{"0/0", "1/1", "0/1"}));
  // The stray inline WIFE has no family to be a spouse of: no one is made.
  EXPECT_EQ(subjects(), 1u);
  EXPECT_EQ(out(),
            "3: Msg: 006: Tag value has no reference: HUSB \n"
            "9: " +
                k511 +
                "HUSB \n"
                "11: " +
                k511 +
                "WIFE \n"
                "5: " +
                k010 +
                "WIFE \n"
                "9: " +
                k511 +
                "HUSB \n"
                "11: " +
                k511 + "WIFE \n");
}

TEST_F(FamilyHandlers, ChildrenByPointerByNameAndUnresolved) {
  run("0 @I1@ INDI\n0 @I2@ INDI\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
      "1 CHIL Ann /Smith/\n2 _P\n"
      "1 CHIL @CX@\n"  // names no record: 348, and no child
      "1 CHIL @C1@\n"
      "0 @C1@ INDI\n");
  ASSERT_EQ(subjects(), 4u);
  EXPECT_EQ(name(4), "Ann Smith");
  for (uint16_t child : {3, 4}) {
    EXPECT_EQ(be16(subject(child), subj::kFather), 1u) << child;
    EXPECT_EQ(be16(subject(child), subj::kMother), 2u) << child;
  }
  EXPECT_EQ(probes(), (std::vector<std::string>{"1/4"}));
  EXPECT_EQ(out(), "10: Msg: 348: Unreferenced pointer: CX \n");
}

TEST_F(FamilyHandlers, ChildWithOtherParents) {
  run("0 @I1@ INDI\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n"
      "0 @C1@ INDI\n1 FAMC @F1@\n"
      "0 @C2@ INDI\n1 FATH @I3@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
      "0 @F2@ FAM\n1 WIFE @I2@\n1 CHIL @C1@\n1 CHIL @C2@\n"
      "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I3@\n1 CHIL @C1@\n"
      "0 CHIL @C1@\n");
  // F2 has no husband: C1's father 1 differs (344), C2 keeps I3 (344); the
  // mother agrees for C1, and C2 takes her.
  EXPECT_EQ(be16(subject(4), subj::kFather), 1u);
  EXPECT_EQ(be16(subject(4), subj::kMother), 2u);
  EXPECT_EQ(be16(subject(5), subj::kFather), 3u);
  EXPECT_EQ(be16(subject(5), subj::kMother), 2u);
  EXPECT_EQ(out(),
            "15: Msg: 344: Father mismatch. Tag: CHIL \n"
            "16: Msg: 344: Father mismatch. Tag: CHIL \n"
            "20: Msg: 344: Father mismatch. Tag: CHIL \n"
            "20: Msg: 345: Mother mismatch. Tag: CHIL \n"
            "21: Msg: 510: Tag may not be at level 0: CHIL \n"
            "21: " +
                k010 + "CHIL \n");
}

TEST_F(FamilyHandlers, ChildOfAFamilyWithoutHusbandHasNoFatherSilently) {
  run("0 @F1@ FAM\n1 WIFE Mary\n1 CHIL Ann\n");
  // Pass 2 made the inline wife (1); pass 3 the inline child (2).
  ASSERT_EQ(subjects(), 2u);
  EXPECT_EQ(be16(subject(2), subj::kFather), 0u);
  EXPECT_EQ(be16(subject(2), subj::kMother), 1u);
  EXPECT_EQ(out(), "");
}

TEST_F(FamilyHandlers, LinesThatNameNoOneMakeNoOne) {
  // A torture-test-like family: the spouses' ages under the marriage, GEDCOM
  // 7's void pointer, a pointer to a record the file lacks, and lines with
  // neither pointer nor name. Only the inline child is a new individual.
  run("0 @I1@ INDI\n0 @I2@ INDI\n1 SEX F\n"                        //  2-4
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n"             //  5-8
      "2 HUSB\n3 AGE 25y\n2 WIFE\n3 AGE 22y\n"                     //  9-12
      "1 CHIL @VOID@\n2 _P\n1 CHIL @I99@\n1 CHIL\n1 CHIL / /\n"    // 13-17
      "0 @F2@ FAM\n1 HUSB @VOID@\n1 WIFE\n1 CHIL Ann /Smith/\n");  // 18-21
  ASSERT_EQ(subjects(), 3u);
  EXPECT_EQ(name(3), "Ann Smith");
  EXPECT_EQ(family(0).husband, 1u);
  EXPECT_EQ(family(0).wife, 2u);
  EXPECT_EQ(family(1).husband, 0u);
  EXPECT_EQ(family(1).wife, 0u);
  // Lines below a child that links nothing describe no one.
  EXPECT_EQ(probes(), (std::vector<std::string>{"0/0"}));
  const std::string k201 = "Msg: 201: Unidentified Tag: ";
  const std::string k336 = "Msg: 336: Missing cross reference value. Tag: ";
  EXPECT_EQ(out(),
            // pass 2
            "9: " + k511 + "HUSB \n11: " + k511 +
                "WIFE \n"
                "19: Msg: 006: Tag value has no reference: HUSB \n20: " +
                k336 +
                "WIFE \n"
                // pass 3
                "9: " +
                k511 + "HUSB \n10: " + k201 + "AGE \n11: " + k511 + "WIFE \n12: " + k201 +
                "AGE \n13: Msg: 348: Unreferenced pointer: VOID \n"
                "15: Msg: 348: Unreferenced pointer: I99 \n16: " +
                k336 + "CHIL \n17: " + k336 + "CHIL \n");
}

TEST_F(FamilyHandlers, FamLinesFollowTheFamilyTableOverSkippedLines) {
  run("0 @I2@ INDI\n1 SEX F\n"
      "0 @F1@ FAM extra\n2 FAM\n"  // a skipped FAM line still has its entry
      "0 @F3@ FAM\n1 WIFE @I2@\n1 ATTR Civil\n1 NUMB 7\n");
  ASSERT_EQ(marriages(), 1u);
  EXPECT_EQ(family(2).marriage, 1u);
  EXPECT_EQ(be16(marriage(1), marr::kWife), 1u);
  EXPECT_EQ(le16(marriage(1), marr::kNumber), 7u);
  const std::string skipped = "5: Msg: 202: Level increase > 1 (ignored). Tag: FAM \n";
  EXPECT_EQ(out(),
            skipped + skipped + "4: Msg: 300: No-value tag with value (ignored): FAM \n" + skipped);
}

TEST_F(FamilyHandlers, FamLineWithoutItsEntryStopsTheRun) {
  // Passes 2 and 3 disagree (the input changed between them).
  d().fam_ordinal = 1;
  EXPECT_EQ(test_support::how_it_stops([&] { call(decoder::handle_fam, "0 FAM", LevelEntry{}); }),
            "fatal 4");
  EXPECT_EQ(out(), "1: FATAL -- Can't find line in family table \n");
}

}  // namespace
}  // namespace decoder_test
