// ATTR: flag labels and the flag bits of individuals and families.
#include <gtest/gtest.h>

#include "decoder/tags/tag_table.h"
#include "individual_run_util.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
namespace subj = recstore::subject;
namespace marr = recstore::marriage;

using Attr = TagRun;

const std::string k010 = "Msg: 010: Extra characters on line (ignored). tag: ";

std::string flag(TagRunner& r, unsigned i) { return recstore::flag_name(r.d().store.header(), i); }

// subject_flags bit 5 ('*'), then bytes 71-74 (a-h in bits 6 and 7).
std::vector<unsigned> flag_bytes(TagRunner& r, uint16_t n) {
  std::vector<unsigned> bytes{
      static_cast<unsigned>(r.subject(n)[subj::kFlags] & subj::kStarFlagBit)};
  for (unsigned i = 0; i < 4; ++i) bytes.push_back(r.subject(n)[subj::kLetterFlags + i] & 0xC0u);
  return bytes;
}

TEST_F(Attr, LabelsOfPassOneAgreeOnTheirFirstSixCharacters) {
  run("0 @I1@ INDI\n1 ATTR Twin, Adopted\n"
      "0 @I2@ INDI\n1 ATTR  Adopter,, \n");
  // Pass 1 keeps six characters of a label, so "d" and "r" became labels too.
  EXPECT_EQ(flag(*this, 0), "Twin");
  EXPECT_EQ(flag(*this, 1), "Adopte");
  EXPECT_EQ(flag(*this, 2), "d");
  EXPECT_EQ(flag(*this, 3), "r");
  // Pass 3 reads each label whole: Adopted and Adopter are flag 'a'.
  EXPECT_EQ(flag_bytes(*this, 1), (std::vector<unsigned>{0x20, 0x40, 0, 0, 0}));
  EXPECT_EQ(flag_bytes(*this, 2), (std::vector<unsigned>{0, 0x40, 0, 0, 0}));
  EXPECT_EQ(out(), "");
}

TEST_F(Attr, EveryIndividualFlagAndATenthLabel) {
  run("0 @I1@ INDI\n1 ATTR A1,A2,A3,A4,A5,A6,A7,A8,A9,B1,A5\n");
  EXPECT_EQ(flag_bytes(*this, 1), (std::vector<unsigned>{0x20, 0xC0, 0xC0, 0xC0, 0xC0}));
  EXPECT_EQ(flag(*this, 8), "A9");
  // Pass 1 dropped the tenth label silently; pass 3 reports it and goes on.
  EXPECT_EQ(out(), "3: Msg: 350: Too many attributes -- item ignored: B1 \n");
}

TEST_F(Attr, ReservedStarAndLabelsFirstMetInPassThree) {
  // /F gave '*' its name; a record without identifier has its ATTR lines
  // read in pass 3 only, which keeps seven characters of a new label.
  d().individual_flag_count = 1;
  recstore::set_flag_name(d().store.header(), 0, "Starred");
  run("0 INDI\n1 ATTR Adopted, Starred\n");
  EXPECT_EQ(flag(*this, 1), "Adopted");
  EXPECT_EQ(d().individual_flag_count, 2u);
  EXPECT_EQ(flag_bytes(*this, 1), (std::vector<unsigned>{0x20, 0x40, 0, 0, 0}));
}

TEST_F(Attr, FamilyFlags) {
  run("0 @F1@ FAM\n1 ATTR Civil, Church,Secret, Other\n"
      "0 FAM\n1 ATTR Church\n");
  ASSERT_EQ(marriages(), 2u);
  EXPECT_EQ(flag(*this, 9), "Civil");
  EXPECT_EQ(flag(*this, 11), "Secret");
  EXPECT_EQ(marriage(1)[marr::kFlags], 0x60 | 0x07);  // x, y, z beside slot 1's kind
  EXPECT_EQ(marriage(2)[marr::kFlags], 0x60 | 0x02);
  EXPECT_EQ(out(), "3: Msg: 350: Too many attributes -- item ignored: Other \n");
}

TEST_F(Attr, WhereItDoesNothing) {
  run("0 @I1@ INDI\n1 FAMS\n2 ATTR Twin\n0 ATTR Twin\n0 @F1@ FAM\n");
  EXPECT_EQ(d().individual_flag_count, 0u);
  // Passes 1 and 2 look at ATTR lines too.
  EXPECT_EQ(out(),
            "5: Msg: 510: Tag may not be at level 0: ATTR \n"
            "5: Msg: 510: Tag may not be at level 0: ATTR \n"
            "3: Msg: 336: Missing cross reference value. Tag: FAMS \n"
            "4: " +
                k010 +
                "ATTR \n"
                "5: Msg: 510: Tag may not be at level 0: ATTR \n"
                "5: " +
                k010 + "ATTR \n");
  // A family without a Marriage, a Subject that does not exist: the labels
  // are read, nothing else happens.
  call(decoder::handle_attr, "1 ATTR Civil", LevelEntry{ContextKind::Family, 0, 0});
  call(decoder::handle_attr, "1 ATTR Twin", LevelEntry{ContextKind::Individual, 9, 0});
  EXPECT_EQ(flag(*this, 9), "Civil");
  EXPECT_EQ(flag(*this, 0), "Twin");
  EXPECT_EQ(marriages(), 0u);
  EXPECT_EQ(flag_bytes(*this, 1), (std::vector<unsigned>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace decoder_test
