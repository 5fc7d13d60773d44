// FAMS, FAMC, FATH and MOTH: an individual's links to families and parents.
#include <gtest/gtest.h>

#include "individual_run_util.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

namespace subj = recstore::subject;
namespace marr = recstore::marriage;

using IndividualLinks = TagRun;

TEST_F(IndividualLinks, FamsFillsTheEmptySpouseOfItsSex) {
  d().options.fam_marriages = true;
  run("0 @F1@ FAM\n"
      "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F1@\n"  // the same spouse again: silent
      "0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 SEX F\n1 FAMS @F1@\n"  // another wife: 329, kept
      "0 @I4@ INDI\n1 FAMS @F9@\n1 FAMS F1\n2 _P\n");
  EXPECT_EQ(family(0).husband, 1u);
  EXPECT_EQ(family(0).wife, 2u);
  // The Marriage took its spouses at the FAM line, before these FAMS lines.
  ASSERT_EQ(marriages(), 1u);
  EXPECT_EQ(be16(marriage(1), marr::kHusband), 0u);
  EXPECT_EQ(be16(marriage(1), marr::kWife), 0u);
  // FAMS opens nothing; its record word is the individual.
  EXPECT_EQ(probes(), (std::vector<std::string>{"0/4"}));
  EXPECT_EQ(out(),
            "11: Msg: 329: Spouse conflicts with prior assignment. Tag: FAMS \n"
            "13: Msg: 348: Unreferenced pointer: F9 \n"
            "14: Msg: 336: Missing cross reference value. Tag: FAMS \n");
}

TEST_F(IndividualLinks, FamcTakesTheFamilysParentsWhileEmpty) {
  run("0 @I1@ INDI\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
      "0 @F2@ FAM\n1 WIFE @I2@\n"  // no husband
      "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I3@\n"
      "0 @C1@ INDI\n1 FAMC @F2@\n1 FAMC @F1@\n2 _P\n"
      "0 @C2@ INDI\n1 FAMC @F1@\n1 FAMC @F3@\n"
      "0 @C3@ INDI\n1 FAMC @FX@\n"
      "0 FAMC @F1@\n");
  // C1: F2 gave the mother only, F1 then the father; nothing conflicts.
  EXPECT_EQ(be16(subject(4), subj::kFather), 1u);
  EXPECT_EQ(be16(subject(4), subj::kMother), 2u);
  EXPECT_EQ(probes(), (std::vector<std::string>{"0/0"}));  // FAMC's record: F1's index
  // C2: F3's spouses differ from F1's: both reported, both kept.
  EXPECT_EQ(be16(subject(5), subj::kFather), 1u);
  EXPECT_EQ(be16(subject(5), subj::kMother), 2u);
  EXPECT_EQ(be16(subject(6), subj::kFather), 0u);
  EXPECT_EQ(out(),
            "20: Msg: 334: Father conflicts with prior assignment. Tag: FAMC \n"
            "20: Msg: 335: Mother conflicts with prior assignment. Tag: FAMC \n"
            "22: Msg: 348: Unreferenced pointer: FX \n"
            "23: Msg: 510: Tag may not be at level 0: FAMC \n"
            "23: Msg: 010: Extra characters on line (ignored). tag: FAMC \n");
}

TEST_F(IndividualLinks, FathAndMothByPointerOrByName) {
  run("0 @I1@ INDI\n"
      "0 @I2@ INDI\n"
      "0 @C1@ INDI\n"
      "1 FATH @I1@\n2 _P\n"
      "1 MOTH Mary /Brown/\n2 _P\n"
      "1 FATH @I2@\n2 _P\n"  // a second father: 311, the first stays
      "1 MOTH Jane\n"        // 311; Jane stays, unlinked
      "0 @C2@ INDI\n"
      "1 FATH @IX@\n2 _P\n"  // unresolved: no link, no context
      "1 MOTH\n");           // no value: a nameless mother
  ASSERT_EQ(subjects(), 7u);
  EXPECT_EQ(be16(subject(3), subj::kFather), 1u);
  EXPECT_EQ(be16(subject(3), subj::kMother), 5u);
  EXPECT_EQ(name(5), "Mary Brown");
  EXPECT_TRUE(female(5));
  EXPECT_EQ(name(6), "Jane");
  EXPECT_TRUE(female(6));
  EXPECT_EQ(be16(subject(4), subj::kFather), 0u);
  EXPECT_EQ(be16(subject(4), subj::kMother), 7u);
  EXPECT_EQ(name(7), "");
  // Lines below a linked parent describe the parent.
  EXPECT_EQ(probes(), (std::vector<std::string>{"1/1", "1/5", "0/2", "0/0"}));
  EXPECT_EQ(out(),
            "9: Msg: 311: Parent conflict. Tag: FATH \n"
            "11: Msg: 311: Parent conflict. Tag: MOTH \n"
            "13: Msg: 348: Unreferenced pointer: IX \n");
}

TEST_F(IndividualLinks, IdentifiedFathAtLevelZero) {
  // Pass 1 registers its identifier as an individual; pass 3 reports 510 and
  // the record gets no name.
  run("0 @P1@ FATH Old /Man/\n0 @C1@ INDI\n1 FATH @P1@\n");
  ASSERT_EQ(subjects(), 2u);
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(be16(subject(2), subj::kFather), 1u);
  EXPECT_EQ(out(),
            "2: Msg: 510: Tag may not be at level 0: FATH \n"
            "2: Msg: 010: Extra characters on line (ignored). tag: FATH \n");
}

}  // namespace
}  // namespace decoder_test
