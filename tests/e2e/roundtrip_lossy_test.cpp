// A small GEDCOM file written to meet every lossy rule of the round trip once
// (the table kLossyRules of compare_e2e_util.h), so that each rule is seen to
// explain exactly its own loss and nothing more. Dates of the year 1 are the
// rule no GEDCOM input can reach: gedimp never makes them (a date of the year 1
// is stored as BEF 2, message 308).
#include <gtest/gtest.h>

#include "compare_e2e_util.h"
#include "roundtrip_e2e_util.h"

namespace e2e {
namespace {

const char* const kLines[] = {
    "0 HEAD",
    "1 CHAR ANSEL",
    // Sex unknown; a birth without data but with a certainty; a christening
    // that therefore takes slot 2 (and slot 0 once the birth is gone); a
    // residence without data; a burial in the year 1 (BEF 2); a reference code with a
    // blank; an adoption without parents; a note of two paragraphs with a long
    // line, a dot line and an l with a stroke (ANSEL 0xB1, which the text file
    // keeps as a plain l).
    "0 @I1@ INDI",
    "1 NAME Uma /Unknown/",
    "1 SEX U",
    "1 BIRT",
    "2 QUAY 3",
    "1 CHR",
    "2 DATE 5 MAY 1850",
    "1 RESI",
    "1 BURI",
    "2 DATE 13 JAN 1",
    "1 REFN AB CD",
    "1 ADOP",
    "1 NOTE First paragraph, \xE2"
    "ecrit en fran\xF0"
    "cais.",
    ("2 CONT The second line is longer than eighty characters, so gedexp continues it on "
     "a CONT line of its own."),
    "2 CONT",
    "2 CONT .a dot line",
    "2 CONT Second paragraph: \xB1"
    "odz.",
    "1 SOUR @S1@",
    "1 ATTR Twin",
    "0 @I2@ INDI",
    "1 NAME Hans /Vater/",
    "1 SEX M",
    "1 FAMS @F1@",
    "1 FAMS @F2@",
    "0 @I3@ INDI",
    "1 NAME Eva /Mutter/",
    "1 SEX F",
    "1 FAMS @F1@",
    "1 FAMS @F2@",
    // Adopted, then fostered: the adoption event is written nowhere.
    "0 @I4@ INDI",
    "1 NAME Kind /Vater/",
    "1 SEX M",
    "1 FAMC @F1@",
    "1 ADOP",
    "2 DATE 1860",
    "1 FOST",
    // The ATTR value Adopted defines the labels "Adopte" and "d"; only the
    // first is set on anyone. An emigration becomes a user event, written as
    // a MISC line, which the second import does not know (201) with the DATE
    // and QUAY lines below it.
    "0 @I5@ INDI",
    "1 NAME Lone /Child/",
    "1 SEX F",
    "1 ATTR Adopted",
    "1 EMIG",
    "2 DATE 1890",
    "0 @F1@ FAM",
    "1 HUSB @I2@",
    "1 WIFE @I3@",
    "1 CHIL @I4@",
    "1 MARR",
    "2 DATE 1 JUN 1855",
    // The same couple again, and a family without spouses.
    "0 @F2@ FAM",
    "1 HUSB @I2@",
    "1 WIFE @I3@",
    "1 DIV",
    "0 @F3@ FAM",
    "1 CHIL @I5@",
    "1 MARR",
    "2 DATE 1870",
    // A footnote of words, a title reference and a submitter reference: gedexp
    // ends a line at each reference, so an empty TEXT line comes between the
    // two (and gives the title reference a comma mark). A footnote nothing
    // refers to; a title with a surname in slashes.
    "0 @S1@ SOUR Parish register",
    "1 TITL @T1@",
    "1 SUBM @I2@",
    "1 TEXT p. 12",
    "0 @S2@ SOUR Unused citation",
    "0 @T1@ TITL The /Smith/ Papers",
    // Two individuals with one number share their text files.
    "0 @I6@ INDI",
    "1 NAME Anna /Sieben/",
    "1 NUMB 7",
    "0 @I7@ INDI",
    "1 NAME Otto /Sieben/",
    "1 NUMB 7",
    "1 NOTE Written under both.",
    // A woman as the only spouse of a family, in the husband's place, and her
    // child with two adoption events.
    "0 @I8@ INDI",
    "1 NAME Wilma /Wife/",
    "1 SEX F",
    "0 @I9@ INDI",
    "1 NAME Kim /Wife/",
    "1 FAMC @F4@",
    "1 ADOP",
    "2 DATE 1880",
    "1 ADOP",
    "2 DATE 1881",
    "0 @F4@ FAM",
    "1 HUSB @I8@",
    "1 CHIL @I9@",
    "0 TRLR",
};

std::string fixture() {
  std::string g;
  for (const char* line : kLines) g += std::string(line) + "\r\n";
  return g;
}

class LossyRoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    trip = new RoundTrip("LOSSY", fixture());
    ok = trip->run();
  }
  static void TearDownTestSuite() {
    delete trip;
    trip = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ok) << trip->error; }
  static RoundTrip* trip;
  static bool ok;
};
RoundTrip* LossyRoundTrip::trip = nullptr;
bool LossyRoundTrip::ok = false;

TEST_F(LossyRoundTrip, EachRuleExplainsItsOwnLoss) {
  EXPECT_EQ(describe_counts(message_counts(trip->import1.out)), "308 x1");
  EXPECT_EQ(describe_counts(message_counts(trip->import2.out)), "201 x1, 330 x1, 343 x1");
  Comparison db = compare_databases(trip->db1, trip->db2, trip->ged1);
  EXPECT_TRUE(db.differences.empty()) << db.report();
  EXPECT_EQ(describe(db.applied),
            "empty birth x1, bare residence x1, user event x2, "
            "adoption without family x1, fostered adoption x1, second adoption x1, "
            "title surname form x1, reference code blank x1, unreferenced footnote x1, "
            "footnote line comma x1, family without spouses x1, spouse by sex x1, "
            "second family of a couple x1, unused flag label x1, event slot x1, "
            "text file paragraphs x1, shared number x1");
  Comparison ged = compare_gedcom(trip->db1, trip->ged1, trip->ged2);
  EXPECT_TRUE(ged.differences.empty()) << ged.report();
  EXPECT_EQ(describe(ged.applied),
            "user event x1, spouse by sex x1, event slot x1, shared number x2");
  // The table names the rules in the order of their enumerators.
  for (int i = 0; i < static_cast<int>(Lossy::kCount); ++i) {
    EXPECT_EQ(static_cast<int>(kLossyRules[i].rule), i) << kLossyRules[i].name;
  }
}

TEST_F(LossyRoundTrip, TheLossesAreThoseTheRulesName) {
  using recstore::SubjectStatus;
  const recstore::Subject& uma1 = trip->db1.subject(1).rec;
  const recstore::Subject& uma2 = trip->db2.subject(1).rec;
  EXPECT_EQ(uma1.status_of(SubjectStatus::kBirth), 3);
  // No SEX line goes out for her, and none read back is the unknown sex.
  EXPECT_EQ(uma2.status_of(SubjectStatus::kBirth), 3);
  EXPECT_FALSE(uma2.female);
  EXPECT_EQ(uma1.status_of(SubjectStatus::kAdoption), 1);
  EXPECT_EQ(uma2.status_of(SubjectStatus::kAdoption), 0);
  // "AB", then a code after the blank that only the first database holds.
  EXPECT_EQ(uma1.refn[0], 'A' - 0x20);
  EXPECT_EQ(uma1.refn[1], 'B' - 0x20);
  EXPECT_EQ(uma1.refn[2], 0);
  EXPECT_EQ(uma2.refn[0], 'A' - 0x20);
  EXPECT_EQ(uma2.refn[1], 'B' - 0x20);
  EXPECT_EQ(uma2.refn[2], 0);
  EXPECT_NE(uma1.refn[3], 0);
  EXPECT_EQ(uma2.refn[3], 0);
  // The christening moves from slot 2 to slot 0, where the empty birth was.
  EXPECT_EQ(trip->db1.subject(1).types[2], 10);
  EXPECT_EQ(trip->db2.subject(1).types[0], 10);
  EXPECT_EQ(trip->db2.subject(1).types[2], 0);
  EXPECT_EQ(trip->db2.subject(4).rec.status_of(SubjectStatus::kAdoption), 2);
  // The emigration in slot 2 and its name; the second database has neither.
  EXPECT_EQ(trip->db1.subject(5).types[2], 39);
  EXPECT_EQ(trip->db1.user_events[0], "Emigration");
  EXPECT_EQ(trip->db2.subject(5).types[2], 0);
  EXPECT_EQ(trip->db2.user_events[0], "Extra 4");
  for (uint16_t type : trip->db2.subject(4).types) EXPECT_NE(type, 1);
  const SubjectRecord& title = trip->db2.subject(6);
  ASSERT_TRUE(title.title);
  EXPECT_EQ(trip->db1.subject(6).rec.surname_form, 6);
  EXPECT_EQ(title.rec.surname_form, 0);
  // Wilma becomes both parents of Kim; the note is stored once for each of
  // the two individuals numbered 7.
  EXPECT_EQ(trip->db1.subject(10).rec.mother, 0);
  EXPECT_EQ(trip->db2.subject(10).rec.father, 9);
  EXPECT_EQ(trip->db2.subject(10).rec.mother, 9);
  EXPECT_EQ(trip->db2.text_files.at("LOR00007.TXT"),
            "Written under both.\r\n\r\nWritten under both.\r\n");
  EXPECT_EQ(trip->db1.marriages.size(), 3u);
  EXPECT_EQ(trip->db2.marriages.size(), 2u);
  EXPECT_EQ(trip->db2.footnotes.size(), 1u);
  // The note comes back as two texts; the long line in two, the dot line
  // gone.
  EXPECT_EQ(trip->db2.text_files.at("LOR00001.TXT"),
            "First paragraph, \x82"
            "crit en fran\x87"
            "ais.\r\n"
            "The second line is longer than eighty characters, so gedexp continues it on a CO\r\n"
            "NT line of its own.\r\n"
            "\r\n"
            "Second paragraph: lodz.\r\n");
}

}  // namespace
}  // namespace e2e
