// INDI, NAME, SEX, OCCU, LVG and the personal title, through passes 1 to 3.
#include <gtest/gtest.h>

#include "decoder/tags/individual.h"
#include "decoder/tags/tag_table.h"
#include "individual_run_util.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
namespace subj = recstore::subject;

using IndividualRecord = TagRun;

TEST_F(IndividualRecord, IndiOpensItsSubjectAndNamesIt) {
  run("0 @I2@ INDI\n"
      "1 _P\n"
      "0 @I1@ INDI Mary /Brown/\n"
      "0 INDI Tom\n"
      "1 _P\n"
      "1 NAME John Henry /Smith/\n"
      "2 _P\n");
  // Pass 1 made I2 and I1 (1, 2); the record without identifier is new (3).
  ASSERT_EQ(subjects(), 3u);
  EXPECT_EQ(probes(), (std::vector<std::string>{"1/1", "1/3", "9/3"}));
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(name(2), "Mary Brown");
  EXPECT_EQ(subject(2)[subj::kFlags] & subj::kFormMask, 6u);  // the second word is the surname
  EXPECT_EQ(name(3), "John Henry Smith");                     // the NAME line replaced Tom
  EXPECT_EQ(out(), "");
}

TEST_F(IndividualRecord, SecondRecordOfADuplicateIdentifierFillsTheFirst) {
  run("0 @I1@ INDI\n1 NAME Ann\n0 @I1@ INDI\n1 OCCU Smith\n");
  ASSERT_EQ(subjects(), 1u);
  EXPECT_EQ(name(1), "Ann");
  EXPECT_EQ(occupation(1), "Smith");
  EXPECT_EQ(out(), "4: Msg: 009: Duplicate cross reference identifier: I1 \n");
}

TEST_F(IndividualRecord, NameOutsideAnIndividual) {
  // At level 0: 510, stored nowhere, 010 for the value. Under a line no row
  // knows: silently nothing but the driver's 010. No Name context follows.
  run("0 NAME Lost Name\n"
      "0 @I1@ INDI\n"
      "1 _X\n"
      "2 NAME Deep\n"
      "3 _P\n");
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(probes(), (std::vector<std::string>{"0/1"}));
  EXPECT_EQ(out(),
            "2: Msg: 510: Tag may not be at level 0: NAME \n"
            "2: Msg: 010: Extra characters on line (ignored). tag: NAME \n"
            "4: Msg: 201: Unidentified Tag: _X \n"
            "5: Msg: 010: Extra characters on line (ignored). tag: NAME \n");
}

TEST(IndividualName, UnderASubmitterIsEchoed) {
  for (ContextKind kind : {ContextKind::Submitter, ContextKind::SubmitterItem}) {
    TagRunner r;
    r.call(decoder::handle_name, "1 NAME Ann @@ Home", LevelEntry{kind, 0, 0});
    EXPECT_EQ(r.out(), "  Name: Ann @ Home\n");
    EXPECT_EQ(r.d().pending.kind, ContextKind::None);
  }
}

TEST_F(IndividualRecord, SexInBothPassesAndForEarlierFamsLines) {
  run("0 @I1@ INDI\n1 FAMS @F1@\n1 SEX F\n"
      "0 @I2@ INDI\n1 SEX U\n"
      "0 INDI\n1 SEX F\n"
      "0 @I4@ INDI\n1 SEX Q\n"
      "0 @F1@ FAM\n");
  EXPECT_TRUE(female(1));
  EXPECT_EQ(family(0).wife, 1u);  // pass 1 knew she was female
  EXPECT_EQ(family(0).husband, 0u);
  EXPECT_FALSE(female(2));
  EXPECT_EQ(status(2, subj::kBirthStatus), 3u);
  EXPECT_FALSE(female(3));  // I4
  EXPECT_TRUE(female(4));   // a record without identifier, made and coded in pass 3
  // An unknown code is reported by both passes that apply it.
  EXPECT_EQ(out(),
            "10: Msg: 301: Unrecognized sex code (unknown assumed) \n"
            "10: Msg: 301: Unrecognized sex code (unknown assumed) \n");
}

TEST_F(IndividualRecord, MissingEmptyOrUnknownSexIsUnknown) {
  run("0 @I1@ INDI\n"                                       // 1: no SEX line
      "0 @I2@ INDI\n1 SEX\n"                                // 2: an empty one
      "0 @I3@ INDI\n1 SEX X\n"                              // 3: GEDCOM 7's X
      "0 @I4@ INDI\n1 SEX M\n"                              // 4
      "0 @I5@ INDI\n1 ILLE\n"                               // 5: the field holds ILLE
      "0 INDI\n"                                            // 8: made in pass 3
      "0 @F1@ FAM\n1 HUSB Jim\n1 WIFE Ann\n1 CHIL Kid\n");  // 6, 7 (pass 2) and 9
  ASSERT_EQ(subjects(), 9u);
  const unsigned want[] = {3, 3, 3, 0, 1, 0, 0, 3, 3};
  for (uint16_t n = 1; n <= 9; ++n) EXPECT_EQ(status(n, subj::kBirthStatus), want[n - 1]) << n;
  // The spouses given inline take their sex from their role.
  EXPECT_FALSE(female(6));
  EXPECT_TRUE(female(7));
  EXPECT_EQ(out(), "");
}

TEST_F(IndividualRecord, OccupationAndLivingMark) {
  run("0 @I1@ INDI\n1 NAME Ann\n1 OCCU Farm hand\n1 LVG \n"
      "0 OCCU Nowhere\n");
  EXPECT_EQ(occupation(1), "Farm_hand");
  EXPECT_EQ(name(1), "Ann");
  // Pass 1 set slot 1 to the living code; pass 3 reads nothing of LVG.
  EXPECT_EQ((subject(1)[subj::kSlot1Kind] >> 2) & 3u, 0u);
  EXPECT_EQ(out(),
            "6: Msg: 510: Tag may not be at level 0: OCCU \n"
            "6: Msg: 010: Extra characters on line (ignored). tag: OCCU \n");
}

// The TITL row belongs to the title-record handler, which hands a TITL line
// under an individual or its NAME to personal_title.
TEST(PersonalTitle, TakesTheFirstWordIntoTheFirstFreeNameWord) {
  struct Case {
    std::string value;
    bool initial_caps;
    std::string name;
  };
  const Case cases[] = {
      {"Sir Walter", false, "John Smith Sir"},
      {" \x01 Dr. ", false, "John Smith Dr."},
      {"DOCTOR of law", true, "John Smith Doctor"},
      {"ABCDEFGHIJKLMNOPQRS x", false, "John Smith ABCDEFGHIJKLMNOP"},
      {"Rev@@d", false, "John Smith Rev"},  // the literal '@' ends the word
      {"   ", false, "John Smith"},
  };
  for (const Case& c : cases) {
    TagRunner r;
    r.run("0 @I1@ INDI\n1 NAME John /Smith/\n1 OCCU Miller\n");
    r.d().options.initial_caps = c.initial_caps;
    r.call(decoder::personal_title, "1 TITL " + c.value, LevelEntry{ContextKind::Individual, 1, 0});
    EXPECT_EQ(r.name(1), c.name) << c.value;
    // The whole value is read; surname form and occupation stay.
    EXPECT_EQ(r.out(), "") << c.value;
    EXPECT_EQ(r.subject(1)[subj::kFlags] & subj::kFormMask, 6u);
    EXPECT_EQ(r.occupation(1), "Miller");
  }
}

TEST(PersonalTitle, UnderANameAndWithNoRoomLeft) {
  TagRunner r;
  r.run("0 @I1@ INDI\n1 NAME A B C /D/\n");
  r.call(decoder::personal_title, "1 TITL Jr", LevelEntry{ContextKind::Name, 1, 0});
  EXPECT_EQ(r.name(1), "A B C D Jr");
  r.call(decoder::personal_title, "1 TITL Esq", LevelEntry{ContextKind::Name, 1, 0});
  EXPECT_EQ(r.name(1), "A B C D Jr");
  EXPECT_EQ(r.out(), "1: Msg: 325: No room for item TITL \n");
  // Anywhere else it does nothing and reads nothing.
  r.call(decoder::personal_title, "1 TITL Lord", LevelEntry{ContextKind::Family, 0, 0});
  EXPECT_EQ(r.out(),
            "1: Msg: 325: No room for item TITL \n"
            "1: Msg: 010: Extra characters on line (ignored). tag: TITL \n");
}

}  // namespace
}  // namespace decoder_test
