// Pass 2: the FamilyTable, spouses, Marriage records, the FAM values of the
// XrefTable, skipped lines, and the stops.
#include <gtest/gtest.h>

#include <string>

#include "pass12_util.h"
#include "platform/memory.h"

namespace decoder_test {
namespace {

using decoder::FamilyEntry;
using decoder::kNoRecord;
using decoder::XrefKind;
using recstore::RecordKind;

class Pass2 : public PassesTest {
 protected:
  void expect_family(uint16_t i, uint16_t husband, uint16_t wife, uint16_t marriage) {
    FamilyEntry e = family(i);
    EXPECT_EQ(e.number, i + 1) << "family " << i;
    EXPECT_EQ(e.husband, husband) << "family " << i;
    EXPECT_EQ(e.wife, wife) << "family " << i;
    EXPECT_EQ(e.marriage, marriage) << "family " << i;
  }
};

TEST_F(Pass2, HusbandsAndWives) {
  run("0 @I1@ INDI\n"          //  1: Subject 1
      "0 @I2@ INDI\n"          //  2: Subject 2
      "0 @F1@ FAM\n"           //  3: family 0
      "1 HUSB @I1@\n"          //  4
      "1 WIFE @I2@\n"          //  5
      "1 CHIL Kid\n"           //  6: a child, so no Marriage for the couple
      "0 @F2@ FAM\n"           //  7: family 1
      "1 HUSB @I2@\n"          //  8
      "1 HUSB @I1@\n"          //  9: the second replaces the first
      "1 WIFE Mary /Smith/\n"  // 10: a name only: new female Subject 4
      "1 HUSB\n"               // 11: neither pointer nor name: 336, no one
      "0 FAM\n"                // 12: family 2, without identifier
      "1 WIFE @I9@\n"          // 13: 006
      "1 HUSB @i1@\n"          // 14: 006 (case counts)
      "0 @X1@ FAMS\n"          // 15: a FAM identifier without a family
      "0 HUSB @I1@\n"          // 16: 510
      "0 @I4@ INDI\n"          // 17: Subject 3
      "1 WIFE @I2@\n"          // 18: 511
      "1 WIFE Ann\n"           // 19: 511, and no one is made
      "0 TRLR\n");
  EXPECT_EQ(f.out(),
            "11: Msg: 336: Missing cross reference value. Tag: HUSB \n"
            "13: Msg: 006: Tag value has no reference: WIFE \n"
            "14: Msg: 006: Tag value has no reference: HUSB \n"
            "16: Msg: 510: Tag may not be at level 0: HUSB \n"
            "18: Msg: 511: Tag subordinated to inappropriate item: WIFE \n"
            "19: Msg: 511: Tag subordinated to inappropriate item: WIFE \n");
  EXPECT_EQ(d().fam_count, 3);
  ASSERT_EQ(d().families.size(), 3);
  expect_family(0, 1, 2, 0);
  expect_family(1, 1, 4, 1);  // a childless couple: its Marriage
  expect_family(2, 0, 0, 0);
  EXPECT_EQ(decoder::family_entry(d(), 3), nullptr);
  ASSERT_EQ(subjects(), 4);
  EXPECT_TRUE(female(4));
  EXPECT_FALSE(female(1));
  EXPECT_FALSE(recstore::is_title_record(subject(4)));
  EXPECT_EQ(value(XrefKind::Fam, "F1"), 0);
  EXPECT_EQ(value(XrefKind::Fam, "F2"), 1);
  // FAMS registered X1 as a family, but no FAM line made it one: its value
  // stays 0xFFFF, and find_xref gives that without 348.
  std::string before = f.out();
  EXPECT_EQ(decoder::find_xref(d(), XrefKind::Fam, XrefKind::None, "X1"), kNoRecord);
  EXPECT_EQ(f.out(), before);
  EXPECT_EQ(count(RecordKind::Marriage), 1);
}

TEST_F(Pass2, ACoupleWithoutChildOrMarriageLineGetsItsMarriage) {
  // Each family in the order of the file; the Marriage records are made in
  // that order too (a couple's at the end of its record).
  run("0 @H@ INDI\n0 @W@ INDI\n1 SEX F\n"
      "0 @K1@ INDI\n1 FAMC @F5@\n"                           // a child, before its family
      "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"                 // 0: a couple: Marriage 1
      "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 MARR\n"         // 1: its marriage: 2
      "0 @F3@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @K1@\n"    // 2: a child: none
      "0 @F4@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL Ann\n"     // 3: an inline child: none
      "0 @F5@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"                 // 4: K1's FAMC: none
      "0 @F6@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"                 // 5: K2's FAMC, after it: none
      "0 @F7@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @VOID@\n"  // 6: no child: 3
      "0 @F8@ FAM\n1 WIFE @W@\n"                             // 7: one spouse: none
      "0 @F9@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"                 // 8: 4
      "0 @K2@ INDI\n1 FAMC @F6@\n"
      "0 @F10@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"
      "0 TRLR\n");
  // F10 ends with the input: 5.
  const uint16_t want[] = {1, 2, 0, 0, 0, 0, 3, 0, 4, 5};
  for (uint16_t i = 0; i < 10; ++i) EXPECT_EQ(family(i).marriage, want[i]) << "family " << i;
  EXPECT_EQ(count(RecordKind::Marriage), 5);
  EXPECT_EQ(f.out(), "");
  // Pass 1 counts the records shaped as couples (both spouses, no marriage
  // line, no child it can see yet): F1, F5, F6, F7, F9 and F10.
  EXPECT_EQ(d().couple_candidates, 6);
}

TEST_F(Pass2, FamiliesBeforeTheirPeople) {
  // Pass 1 cannot see yet that C1 exists: pass 2 finds the child. Without any
  // record shaped as a couple, pass 2 looks for none.
  run("0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @C1@\n"
      "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"
      "0 @H@ INDI\n0 @W@ INDI\n1 SEX F\n0 @C1@ INDI\n0 @C2@ INDI\n1 FAMC @F2@\n"
      "0 TRLR\n");
  EXPECT_EQ(d().couple_candidates, 2);
  EXPECT_EQ(family(0).marriage, 0);
  EXPECT_EQ(family(1).marriage, 0);  // C2's FAMC came after its record: pass 1 saw it
  PassRunner people_first;
  people_first.run(
      "0 @H@ INDI\n0 @W@ INDI\n1 SEX F\n0 @C1@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @C1@\n0 TRLR\n");
  EXPECT_EQ(people_first.d().couple_candidates, 0);
  EXPECT_EQ(people_first.count(RecordKind::Marriage), 0);
}

TEST_F(Pass2, MarriageRecordsForMarriageTagsOrAllWithM) {
  const std::string ged =
      "0 @F1@ FAM\n"  // HUSB and CHIL only: no Marriage
      "1 HUSB @I1@\n"
      "1 CHIL @I2@\n"
      "0 @F2@ FAM\n"
      "1 MARR\n"  // a Marriage
      "2 DATE 1900\n"
      "1 DIV\n"  // a second marked tag: still one
      "0 @F3@ FAM\n"
      "1 MARRIAGE\n"  // MARR over four characters
      "0 @F4@ FAM\n"
      "1 ATTR x\n"  // ATTR is marked too
      "0 @F5@ FAM\n"
      "1 HUSB @I1@\n"
      "2 MARR\n"  // not directly under the FAM line
      "0 @F6@ FAM\n"
      "1 CENS\n"
      "0 MARR\n"  // 510
      "0 @I1@ INDI\n"
      "1 CENS\n"  // under an individual: nothing
      "0 @I2@ INDI\n"
      "0 TRLR\n";
  run(ged);
  EXPECT_EQ(f.out(), "17: Msg: 510: Tag may not be at level 0: MARR \n");
  EXPECT_EQ(count(RecordKind::Marriage), 4);
  const uint16_t without_m[] = {0, 1, 2, 3, 0, 4};
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(family(i).marriage, without_m[i]) << i;
  // A new Marriage has its defaults.
  EXPECT_EQ(decoder::marriage_ptr(d(), 1)[recstore::marriage::kFlags], 0x60);

  PassRunner m;
  m.d().options.fam_marriages = true;
  m.run(ged);
  EXPECT_EQ(m.count(RecordKind::Marriage), 6);
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(m.family(i).marriage, i + 1) << i;
}

TEST_F(Pass2, SkippedLinesKeepTheFamiliesInStep) {
  run("0 HEAD\n"
      "2 @F0@ FAM\n"  // skipped: not registered, but an entry (pass 3 counts it)
      "0 @F1@ FAM\n"  // the second FAM line: family 1
      "1 HUSB @I1@\n"
      "3 WIFE\n"       // skipped: no new individual, no wife
      "3 HUSB @I2@\n"  // skipped: the husband stays
      "0 @I1@ INDI\n"
      "0 @I2@ INDI\n"
      "0 TRLR\n");
  EXPECT_EQ(d().fam_count, 2);
  EXPECT_EQ(value(XrefKind::Fam, "F1"), 1);
  EXPECT_EQ(d().xrefs.find(XrefKind::Fam, "F0"), -1);
  expect_family(0, 0, 0, 0);
  expect_family(1, 1, 0, 0);
  EXPECT_EQ(subjects(), 2);
}

TEST_F(Pass2, NoParentLeftOverFromThePassBefore) {
  // The first line is at level 1: its parent must not be pass 1's entry of
  // the last level-0 line (the FAM line, whose pass-1 entry is a family).
  run("1 HUSB @I1@\n0 @I1@ INDI\n0 @F1@ FAM\n0 TRLR\n");
  EXPECT_EQ(f.out(), "1: Msg: 511: Tag subordinated to inappropriate item: HUSB \n");
  expect_family(0, 0, 0, 0);
}

TEST_F(Pass2, MoreFamLinesThanCountedStop) {
  start("0 @F1@ FAM\n0 @F2@ FAM\n0 TRLR\n");
  pass1();
  ASSERT_EQ(d().fam_count, 2);
  d().fam_count = 1;  // as if the input had changed between the passes
  EXPECT_EQ(stop_of([&] { pass2(); }), 10);
  EXPECT_EQ(f.out(), "2: FATAL -- Attempt to write past end of family table \n");
}

TEST_F(Pass2, FamLineWithoutAnyCountedStops) {
  start("0 @F1@ FAM\n0 TRLR\n");
  pass1();
  d().fam_count = 0;  // no table is made
  EXPECT_EQ(stop_of([&] { pass2(); }), 10);
  EXPECT_EQ(f.out(), "1: FATAL -- Attempt to write past end of family table \n");
}

TEST_F(Pass2, NoMemoryForTheFamilyTable) {
  start("0 @F1@ FAM\n0 TRLR\n");
  pass1();
  platform::inject_alloc_fault(1);
  EXPECT_EQ(stop_of([&] { pass2(); }), 10);
  platform::inject_alloc_fault(0);
  EXPECT_EQ(f.out(), "0: FATAL -- No memory for family table \n");
}

}  // namespace
}  // namespace decoder_test
