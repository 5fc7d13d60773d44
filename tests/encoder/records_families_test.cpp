// FAM records: marriage details, spouses, children in birth order and
// their adoption or fostering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/phases.h"
#include "encoder/records/children.h"
#include "encoder/records/families.h"
#include "records_util.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"

namespace {

using encoder::records::ChildEntry;
using encoder::records::compare_children;
using encoder::records::FamilyLookups;
using encoder::records::sort_children;
using records_test::Date;
namespace sf = recstore::subject;
namespace mf = recstore::marriage;

class FamiliesTest : public records_test::RecordsTest {
 protected:
  // Every family, through lookups gathered once.
  void write_families() {
    FamilyLookups lookups;
    lookups.build(enc_);
    for (uint16_t l = 0; l < enc_.families.count(); ++l) {
      encoder::records::write_family(enc_, lookups, l);
    }
  }
  uint16_t add_child(uint16_t father, uint16_t mother, const Date& birth, uint16_t number = 0) {
    const uint16_t c = add_subject(number);
    set_parents(c, father, mother);
    set_slot(subject(c), true, 0, birth);
    return c;
  }
  void set_adoption(uint16_t c, uint8_t status) {
    uint8_t* r = subject(c);
    r[sf::kAdoptionStatus] = static_cast<uint8_t>((r[sf::kAdoptionStatus] & 0x3F) | (status << 6));
  }
};

ChildEntry child(uint16_t number, uint8_t d0, uint8_t d1, uint8_t d2) {
  return ChildEntry{number, {d0, d1, d2}, number};
}

TEST(CompareChildren, Order) {
  // Dated: year byte, second byte, day bits; the certainty bits do not count.
  EXPECT_LT(compare_children(child(9, 185, 0, 0), child(1, 186, 0, 0)), 0);
  EXPECT_GT(compare_children(child(1, 185, 2, 0), child(9, 185, 1, 0)), 0);
  EXPECT_LT(compare_children(child(9, 185, 2, 0x10), child(1, 185, 2, 0x20)), 0);
  EXPECT_LT(compare_children(child(1, 185, 2, 0x1C), child(9, 185, 2, 0x10)), 0);
  EXPECT_GT(compare_children(child(9, 185, 2, 0x10), child(1, 185, 2, 0x1C)), 0);
  // Undated on either side: by number only.
  EXPECT_LT(compare_children(child(1, 0, 24, 0), child(2, 185, 0, 0)), 0);
  EXPECT_GT(compare_children(child(3, 190, 0, 0), child(2, 0, 24, 0)), 0);
  // Never 0: with equal numbers b comes first, whichever it is.
  EXPECT_GT(compare_children(child(4, 0, 0, 0), child(4, 0, 0, 0)), 0);
}

TEST(SortChildren, DatedAndUndated) {
  // Dates in the packed form: year byte 185 (1850s), second byte (year % 10) * 24.
  std::vector<ChildEntry> dated = {child(1, 185, 48, 0), child(2, 185, 0, 0), child(3, 185, 24, 0)};
  sort_children(dated);
  EXPECT_EQ(dated[0].subject, 2);
  EXPECT_EQ(dated[1].subject, 3);
  EXPECT_EQ(dated[2].subject, 1);

  // A mixed list has no consistent order; the merge sort gives this one:
  // [1852 #1] [undated #2, 1850 #3] -> [#2 #3] (by number), then #1 before
  // #2 (by number) and #2 before #3.
  std::vector<ChildEntry> mixed = {child(1, 185, 48, 0), child(2, 0, 24, 0), child(3, 185, 0, 0)};
  sort_children(mixed);
  EXPECT_EQ(mixed[0].subject, 1);
  EXPECT_EQ(mixed[1].subject, 2);
  EXPECT_EQ(mixed[2].subject, 3);

  // Equal numbers and dates keep their order.
  std::vector<ChildEntry> same = {ChildEntry{5, {0, 24, 0}, 7}, ChildEntry{6, {0, 24, 0}, 7},
                                  ChildEntry{4, {0, 24, 0}, 7}};
  sort_children(same);
  EXPECT_EQ(same[0].subject, 5);
  EXPECT_EQ(same[1].subject, 6);
  EXPECT_EQ(same[2].subject, 4);
}

TEST_F(FamiliesTest, FamilyFromAMarriage) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  const uint16_t m = add_marriage(h, w, 12);
  uint8_t* r = marriage(m);
  recstore::put_be16(r + mf::kSource, 2);
  r[mf::kChanged] = 0x00;
  r[mf::kChanged + 1] = 0xC1;
  r[mf::kFlags] |= mf::kFlagX | mf::kFlagZ;
  set_slot(r, false, 0, Date{1849, 5, 3, 3}, place({"Salem"}));
  recstore::set_marriage_slot_code(r, 1, 0);  // DIV
  set_slot(r, false, 1, Date{1860, 1, 31, 1});
  add_child(h, w, Date{1852, 0, 0, 2});
  add_child(h, w, Date{1850, 0, 0, 2}, 40);
  add_child(h, w, Date{1851, 0, 0, 2}, 30);
  build_families();
  write_families();
  EXPECT_EQ(output(),
            "0 @F0@ FAM \n1 SOUR @S3@\n1 CHAN \n2 DATE 12 JAN 1990\n1 NUMB 12\n"
            "1 MARR \n2 DATE 3 JUN 1849\n2 PLAC Salem\n2 QUAY 3\n"
            "1 DIV \n2 DATE 1860\n2 QUAY 1\n1 ATTR x,z\n"
            "1 HUSB @R1@\n1 WIFE @R2@\n1 CHIL @R4@\n1 CHIL @R5@\n1 CHIL @R3@\n");
}

TEST_F(FamiliesTest, ChildrenOfTheSameDayByNumber) {
  const uint16_t h = add_subject();
  add_marriage(h, 0);
  add_child(h, 0, Date{1850, 2, 12, 0}, 9);
  add_child(h, 0, Date{1850, 2, 12, 3}, 5);  // another certainty: still the same day
  add_child(h, 0, Date{1, 0, 0, 0}, 7);      // undated
  add_child(h, 0, Date{1, 0, 0, 0}, 6);
  build_families();
  write_families();
  // A husband only: no WIFE line; the children are those whose valid
  // mother is 0.
  EXPECT_EQ(output(),
            "0 @F0@ FAM \n1 NUMB 1\n1 MARR \n2 QUAY 0\n1 HUSB @R1@\n"
            "1 CHIL @R3@\n1 CHIL @R5@\n1 CHIL @R4@\n1 CHIL @R2@\n");
}

TEST_F(FamiliesTest, ManyChildren) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  // Forty children, each born a year before the one made before it.
  for (uint16_t i = 0; i < 40; ++i) add_child(h, w, Date{static_cast<uint16_t>(1900 - i), 0, 1, 2});
  build_families();
  write_families();
  std::string expected = "0 @F0@ FAM \n1 HUSB @R1@\n1 WIFE @R2@\n";
  for (uint16_t c = 42; c >= 3; --c) expected += "1 CHIL @R" + std::to_string(c) + "@\n";
  EXPECT_EQ(output(), expected);
}

TEST_F(FamiliesTest, AdoptionAndFosteringUnderTheChild) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  const uint16_t slot2 = add_child(h, w, Date{1870, 0, 0, 0});
  recstore::set_subject_slot_code(subject(slot2), 2, 4);
  set_slot(subject(slot2), true, 2, Date{1880, 1, 31, 3}, place({"Salem"}), 6);
  set_adoption(slot2, 1);
  const uint16_t slot4 = add_child(h, w, Date{1871, 0, 0, 0});
  recstore::set_subject_slot_code(subject(slot4), 4, 4);
  set_slot(subject(slot4), true, 4, Date{1881, 1, 31, 1});
  set_adoption(slot4, 1);
  const uint16_t bare = add_child(h, w, Date{1872, 0, 0, 0});
  set_adoption(bare, 1);
  const uint16_t fostered = add_child(h, w, Date{1873, 0, 0, 0});
  recstore::set_subject_slot_code(subject(fostered), 2, 4);
  set_slot(subject(fostered), true, 2, Date{1882, 1, 31, 1});
  set_adoption(fostered, 2);
  const uint16_t other = add_child(h, w, Date{1874, 0, 0, 0});
  set_adoption(other, 3);
  build_families();
  write_families();
  EXPECT_EQ(output(),
            "0 @F0@ FAM \n1 HUSB @R1@\n1 WIFE @R2@\n"
            "1 CHIL @R3@\n2 ADOP \n3 DATE 1880\n3 PLAC Salem\n3 SOUR @S7@\n3 QUAY 3\n"
            "1 CHIL @R4@\n2 ADOP \n3 DATE 1881\n3 QUAY 1\n"
            "1 CHIL @R5@\n2 ADOP \n"
            "1 CHIL @R6@\n2 FOST \n"
            "1 CHIL @R7@\n");
}

TEST_F(FamiliesTest, TwoMarriagesOfOneCouple) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  const uint16_t unused = add_marriage(h, w, 5);
  recstore::put_le16(marriage(unused) + mf::kNumber, 0);  // not in use: skipped
  add_marriage(h, w, 20);
  add_marriage(h, w, 21);
  add_child(h, w, Date{1850, 0, 0, 0});
  build_families();
  ASSERT_EQ(enc_.families.count(), 2);
  write_families();
  const std::string family =
      "1 NUMB 20\n1 MARR \n2 QUAY 0\n1 HUSB @R1@\n1 WIFE @R2@\n1 CHIL @R3@\n";
  EXPECT_EQ(output(), "0 @F0@ FAM \n" + family + "0 @F1@ FAM \n" + family);
}

TEST_F(FamiliesTest, ASpouseNotInUse) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  recstore::put_le16(subject(w) + sf::kNumber, 0);
  add_marriage(h, w);
  add_child(h, w, Date{1850, 0, 0, 0});
  build_families();
  ASSERT_EQ(enc_.families.count(), 2);
  write_families();
  // The Marriage's family names the stored wife; the child, whose valid
  // mother is 0, is in the family made for (h, 0), which has no Marriage.
  EXPECT_EQ(output(),
            "0 @F0@ FAM \n1 NUMB 1\n1 MARR \n2 QUAY 0\n1 HUSB @R1@\n1 WIFE @R2@\n"
            "0 @F1@ FAM \n1 HUSB @R1@\n1 CHIL @R3@\n");
}

TEST_F(FamiliesTest, RecordsOnSharedExpandedMemoryPages) {
  use_ems();
  // Parents on the first Subject page, their children on the next ones, so
  // that reading a parent maps its page over the child's.
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  for (int i = 0; i < 500; ++i) add_subject();
  const uint16_t late = add_child(h, w, Date{1860, 0, 0, 0});
  const uint16_t early = add_child(h, w, Date{1850, 0, 0, 0});
  set_adoption(early, 2);
  add_marriage(h, w);
  build_families();
  write_families();
  encoder::write_subject(enc_, early);
  EXPECT_EQ(output(),
            "0 @F0@ FAM \n1 NUMB 1\n1 MARR \n2 QUAY 0\n1 HUSB @R1@\n1 WIFE @R2@\n"
            "1 CHIL @R" +
                std::to_string(early) + "@\n2 FOST \n1 CHIL @R" + std::to_string(late) +
                "@\n"
                "0 @R" +
                std::to_string(early) + "@ INDI \n1 SEX M\n1 NUMB " + std::to_string(early) +
                "\n1 BIRT \n2 DATE JAN 1850\n2 QUAY 0\n1 FAMC @F0@\n");
}

}  // namespace
