// REFN, NUMB, CHAN (and the change date of its DATE line), ANCI, DESI,
// ILLE, STIL and FOST.
#include <gtest/gtest.h>

#include "decoder/tags/individual.h"
#include "decoder/tags/tag_table.h"
#include "individual_run_util.h"
#include "recstore/dates.h"
#include "recstore/format.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::LevelEntry;
namespace subj = recstore::subject;
namespace marr = recstore::marriage;

using IndividualFields = TagRun;

// The DATE handler's call for a line below a CHAN line.
void date_of_change(decoder::Decoder& d) { decoder::change_date(d, decoder::parent_entry(d)); }

// Message 010 appears when a handler leaves characters of the value unread, so its presence or
// absence shows how far a handler read. Line numbers in the messages of a run are one higher than
// the line's place in the text given to run: the second line is reported as 3.
const std::string k010 = "Msg: 010: Extra characters on line (ignored). tag: ";

// The month is stored counting from 0, so March is index 2 and is shown as 3.
std::string short_date(const uint8_t* field) {
  if (!recstore::short_date_present(field)) return "none";
  recstore::ShortDateParts p = recstore::unpack_short_date(field);
  return std::to_string(p.year) + "/" + std::to_string(p.month_index + 1) + "/" +
         std::to_string(p.day);
}

TEST(Refn, EightCharactersRaisedAndCoded) {
  struct Case {
    std::string value;
    std::string refn;  // bits 5-0 of the eight bytes, shown as characters
    std::string messages;
  };
  const Case cases[] = {
      {"ab12", "AB12    ", "3: Msg: 355: Lower case reference char(s) (converted) \n"},
      {"ABCDEFGHIJ", "ABCDEFGH", "3: " + k010 + "REFN \n"},
      {"X@@Y~", "X@Y>    ", ""},  // '~' - 32 keeps its low six bits
      {"", "        ", ""},
  };
  for (const Case& c : cases) {
    TagRunner r;
    r.run("0 @I1@ INDI\n1 REFN " + c.value + "\n");
    EXPECT_EQ(r.refn(1), c.refn) << c.value;
    EXPECT_EQ(r.out(), c.messages) << c.value;
  }
}

TEST_F(IndividualFields, RefnKeepsWhatAShorterValueDoesNotReachAndTheStatusBits) {
  // The marks are set first, so that the two REFN lines could damage them. XY replaces two
  // characters and leaves CDEFGH from the longer value; the codes use bits 5-0 of each byte, and
  // the marks must come through unchanged.
  run("0 @I1@ INDI\n1 STIL\n1 DESI HIGH\n1 REFN ABCDEFGH\n1 REFN XY\n");
  EXPECT_EQ(refn(1), "XYCDEFGH");
  EXPECT_EQ(status(1, subj::kBirthStatus), 2u);
  EXPECT_EQ(status(1, subj::kDescendantInterest), 3u);
  EXPECT_EQ(out(), "");
}

TEST_F(IndividualFields, RefnOfATitleRecordAndInTheWrongPlace) {
  run("0 @I1@ INDI\n1 FAMS\n2 REFN AB\n0 REFN CD\n");
  EXPECT_EQ(refn(1), "        ");
  EXPECT_EQ(out(),
            "3: Msg: 336: Missing cross reference value. Tag: FAMS \n"
            "4: Msg: 353: Tag not subordinated to correct item: REFN \n"
            "4: " +
                k010 +
                "REFN \n"
                "5: Msg: 510: Tag may not be at level 0: REFN \n"
                "5: Msg: 353: Tag not subordinated to correct item: REFN \n"
                "5: " +
                k010 + "REFN \n");
  // Under a title record (a Subject too; Subject 1 stands in for one).
  call(decoder::handle_refn, "1 REFN T1", LevelEntry{ContextKind::Title, 1, 0});
  EXPECT_EQ(refn(1), "T1      ");
}

TEST(Numb, DigitsOfTheValueLowByteFirst) {
  struct Case {
    std::string value;
    uint16_t number;
  };
  // Characters that are no digits are skipped, and a digit that would take the number too high is
  // dropped without a message. 123456 stops at 12345; 65530 stops at 6553 although it would fit in
  // 16 bits, while 65529 is still taken whole.
  const Case cases[] = {{"12a3", 123},   {"123456", 12345}, {"65529", 65529},
                        {"65530", 6553}, {"", 0},           {"x", 0}};
  for (const Case& c : cases) {
    TagRunner r;
    // The 77 is there to be overwritten: unlike REFN, a NUMB line without digits sets the field to
    // 0 instead of keeping the old number.
    r.run("0 @I1@ INDI\n1 NUMB 77\n1 NUMB " + c.value + "\n");
    EXPECT_EQ(r.le16(r.subject(1), subj::kNumber), c.number) << c.value;
    EXPECT_EQ(r.out(), "") << c.value;
  }
}

TEST_F(IndividualFields, NumbOfFamiliesAndWhereItIsIgnored) {
  // The ATTR line gives the first family its Marriage, which is where the number of a family is
  // kept. A refused NUMB leaves its value unread, hence 010 after each 341.
  run("0 @F1@ FAM\n1 ATTR Twin\n1 NUMB 42\n"
      "0 @F2@ FAM\n1 NUMB 43\n"  // no Marriage: 341, the value left
      "0 @I1@ INDI\n1 FAMS @F1@\n2 NUMB 5\n"
      "0 NUMB 6\n");
  ASSERT_EQ(marriages(), 1u);
  EXPECT_EQ(le16(marriage(1), marr::kNumber), 42u);
  EXPECT_EQ(le16(subject(1), subj::kNumber), 0u);
  EXPECT_EQ(out(),
            "6: Msg: 341: NUMB ignored \n"
            "6: " +
                k010 +
                "NUMB \n"
                "9: Msg: 341: NUMB ignored \n"
                "9: " +
                k010 +
                "NUMB \n"
                "10: Msg: 510: Tag may not be at level 0: NUMB \n"
                "10: " +
                k010 + "NUMB \n");
}

TEST_F(IndividualFields, NumbUnderTheHeadersFileAndUnderSubmitterItems) {
  call(decoder::handle_numb, "1 NUMB 1,234", LevelEntry{ContextKind::HeaderFile, 0, 0});
  EXPECT_EQ(le16(d().store.header(), recstore::header::kFileNumber), 1234u);
  call(decoder::handle_numb, "1 NUMB 12 @@b", LevelEntry{ContextKind::SubmitterItem, 0, 0});
  EXPECT_EQ(out(), "    No: 12 @b\n");
  EXPECT_EQ(le16(d().store.header(), recstore::header::kFileNumber), 1234u);
}

TEST_F(IndividualFields, ChangeDatesOfIndividualsAndFamilies) {
  // Set before the run, because the family has no other line that would make a Marriage to hold
  // the date.
  d().options.fam_marriages = true;
  run("0 @I1@ INDI\n1 LVG \n1 CHAN 12 MAR 2005\n2 _P\n"
      "0 @F1@ FAM\n1 CHAN 1 JAN 1990\n2 _P\n");
  // The date reader keeps slot1_kind in the shared byte.
  EXPECT_EQ(short_date(subject(1) + subj::kChanged), "2005/3/12");
  EXPECT_EQ((subject(1)[subj::kSlot1Kind] >> 2) & 3u, 0u);
  EXPECT_EQ(short_date(marriage(1) + marr::kChanged), "1990/1/1");
  // The probes show the entries CHAN leaves for the lines below it. The family's entry has number
  // 0, so a DATE line finds its Marriage through what the run left in the decoder.
  EXPECT_EQ(probes(), (std::vector<std::string>{"7/1", "8/0"}));

  // The DATE line below a CHAN line: the date handler hands it over.
  call(date_of_change, "1 DATE 3 FEB 2019", LevelEntry{ContextKind::RecordChange, 1, 0});
  EXPECT_EQ(short_date(subject(1) + subj::kChanged), "2019/2/3");
  call(date_of_change, "1 DATE 4 APR 1999", LevelEntry{ContextKind::FamilyChange, 0, 0});
  EXPECT_EQ(short_date(marriage(1) + marr::kChanged), "1999/4/4");
  // A title record is a Subject like an individual.
  call(decoder::handle_chan, "1 CHAN 5 MAY 1985", LevelEntry{ContextKind::Title, 1, 0});
  EXPECT_EQ(short_date(subject(1) + subj::kChanged), "1985/5/5");
  // CHAN turns the title's kind into RecordChange, so a DATE line below it takes the same way as
  // for an individual.
  EXPECT_EQ(d().pending.kind, ContextKind::RecordChange);
  // Any other kind: nothing read.
  call(date_of_change, "1 DATE 6 JUN 1986", LevelEntry{ContextKind::Individual, 1, 0});
  EXPECT_EQ(short_date(subject(1) + subj::kChanged), "1985/5/5");
  EXPECT_EQ(out(), "1: " + k010 + "DATE \n");
}

TEST_F(IndividualFields, ChangeOfAFamilyWithoutMarriage) {
  // CHAN keeps its kind but reads nothing; its DATE line is dropped silently.
  run("0 @F1@ FAM\n1 CHAN 1 JAN 1990\n2 _P\n0 CHAN\n0 @I1@ INDI\n1 FAMS @F1@\n2 CHAN\n");
  EXPECT_EQ(marriages(), 0u);
  EXPECT_EQ(probes(), (std::vector<std::string>{"8/0"}));
  call(date_of_change, "1 DATE 4 APR 1999", LevelEntry{ContextKind::FamilyChange, 0, 0});
  EXPECT_EQ(out(), "3: " + k010 +
                       "CHAN \n"
                       "5: Msg: 510: Tag may not be at level 0: CHAN \n"
                       "8: Msg: 511: Tag subordinated to inappropriate item: CHAN \n");
}

TEST(InterestLevels, WordsAndWhatIsLeftOfThem) {
  struct Case {
    std::string value;
    unsigned level;
    bool extra;  // the driver finds characters left
  };
  // The first letter sets the level in either case, but the rest is compared with the capital
  // letters of the word. The first character that differs is still used up, then reading stops: LX
  // leaves nothing, XY leaves Y, and LOWER leaves ER.
  const Case cases[] = {
      {"MEDIUM", 2, false}, {"medium", 2, true}, {"  HIGH", 3, false}, {"high", 3, true},
      {"L", 1, false},      {"LOWER", 1, true},  {"LX", 1, false},     {"X", 0, false},
      {"XY", 0, true},      {"", 0, false},
  };
  for (const Case& c : cases) {
    for (bool ancestors : {true, false}) {
      TagRunner r;
      const std::string tag = ancestors ? "ANCI" : "DESI";
      r.run("0 @I1@ INDI\n1 " + tag + " " + c.value + "\n");
      EXPECT_EQ(r.status(1, subj::kAncestorInterest), ancestors ? c.level : 0u) << c.value;
      EXPECT_EQ(r.status(1, subj::kDescendantInterest), ancestors ? 0u : c.level) << c.value;
      EXPECT_EQ(r.out(), c.extra ? "3: " + k010 + tag + " \n" : "") << c.value;
    }
  }
}

TEST_F(IndividualFields, InterestIsReadBeforeTheParentIsChecked) {
  // HIGH is used up even though the line is refused; a refused NUMB, by contrast, leaves its whole
  // value.
  run("0 ANCI HIGHER\n");
  EXPECT_EQ(out(),
            "2: Msg: 510: Tag may not be at level 0: ANCI \n"
            "2: " +
                k010 + "ANCI \n");  // "ER" left
}

TEST_F(IndividualFields, StatusMarks) {
  // ILLE and STIL share one field, so the later STIL wins for the first individual. The third has
  // neither and reads 3, not 0. The word after ILLE is not looked at: the mark is set and the
  // driver reports the rest.
  run("0 @I1@ INDI\n1 ILLE\n1 STIL\n1 FOST\n"
      "0 @I2@ INDI\n1 SEX U\n1 ILLE yes\n"
      "0 @I3@ INDI\n1 SEX U\n"
      "0 STIL\n");
  EXPECT_EQ(status(1, subj::kBirthStatus), 2u);
  EXPECT_EQ(status(1, subj::kAdoptionStatus), 2u);
  EXPECT_EQ(status(2, subj::kBirthStatus), 1u);
  EXPECT_EQ(status(3, subj::kBirthStatus), 3u);
  EXPECT_EQ(out(), "8: " + k010 +
                       "ILLE \n"
                       "11: Msg: 510: Tag may not be at level 0: STIL \n");
}

}  // namespace
}  // namespace decoder_test
