// The shipped sample, data/sample.ged, on the round trip GEDCOM -> database ->
// GEDCOM -> database -> GEDCOM. The two databases, and the two last GEDCOM
// files, must agree field by field except where the database format or the
// programs lose or reshape something by their own rules. Those rules are the
// table kLossyRules (compare_e2e_util.h):
//
//   empty birth            a birth without date, place or source is not written
//   bare residence         a residence without data comes back as the living mark
//   user event             user-defined events are written as MISC (unknown to gedimp)
//   year 1 date            a date of the year 1 that is no status word has no text
//   adoption without family  ADOP and FOST go under CHIL: lost without parents
//   fostered adoption      a fostered individual's adoption event is written nowhere
//   second adoption        only the first adoption event goes under CHIL
//   title surname form     titles are written without slashes
//   reference code blank   REFN is written up to its first blank
//   unreferenced footnote  only referenced footnotes are written; renumbered in order
//   footnote line comma    a footnote continued on TEXT lines gains a comma mark
//   family without spouses a Marriage without husband and wife is not written
//   spouse by sex          a lone spouse in the other sex's role becomes both spouses
//   second family of a couple  written with the first one's details
//   unused flag label      unused labels are lost; labels follow their first use
//   event slot             events may come back in another slot or order
//   text file paragraphs   texts come back as paragraphs of lines of at most 80
//   shared number          Subjects sharing a number get each other's texts too
//
// Record numbers of Subjects, Marriages (those written) and the interned texts
// are compared by what they stand for: Subjects keep their numbers, footnotes
// are mapped, names and places are compared as texts. Each test states which
// rules the sample needs and how often, so a rule that starts to hide more
// than it should shows up.
#include <gtest/gtest.h>

#include <functional>

#include "compare_e2e_util.h"
#include "recstore/dates.h"
#include "roundtrip_e2e_util.h"

namespace e2e {
namespace {

class SampleRoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    trip = new RoundTrip("SAMPLE", read_file(source_path("data/sample.ged")));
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
RoundTrip* SampleRoundTrip::trip = nullptr;
bool SampleRoundTrip::ok = false;

TEST_F(SampleRoundTrip, DatabasesAgreeFieldByField) {
  Comparison c = compare_databases(trip->db1, trip->db2, trip->ged1);
  EXPECT_TRUE(c.differences.empty()) << c.report();
  // The ATTR value Immigrant defines the labels "Immigr" and "ant" (a label
  // holds six characters), but only "Immigr" is set on anyone: "ant" is not
  // written, and "Twin" moves from flag b to flag a.
  EXPECT_EQ(describe(c.applied), "unused flag label x1");
  EXPECT_EQ(trip->db1.flag_labels[2], "Twin");
  EXPECT_EQ(trip->db2.flag_labels[1], "Twin");
  // What the sample holds that the comparison has to look at.
  EXPECT_EQ(trip->db1.subjects.size(), 32u);
  EXPECT_EQ(trip->db1.marriages.size(), 7u);
  EXPECT_EQ(trip->db1.footnotes.size(), 3u);
  EXPECT_EQ(trip->db1.text_files.size(), 3u);
}

TEST_F(SampleRoundTrip, GedcomFilesAgree) {
  Comparison c = compare_gedcom(trip->db1, trip->ged1, trip->ged2);
  EXPECT_TRUE(c.differences.empty()) << c.report();
  EXPECT_EQ(describe(c.applied), "none");
  EXPECT_EQ(trip->ged1, trip->ged2);
}

TEST_F(SampleRoundTrip, MessagesOfBothImports) {
  // The sample's own oddities, each reported once:
  //   300  1 IMMI 1768: IMMI takes no value
  //   310  2 JAN 1752 and 4 JAN 1752 (Pierre's birth and christening) fall in
  //        the double-date period without a second year
  //   319  Thomas Ward's RESI: slot 1 already holds his death
  //   331  the PLAC below that RESI has no event to go to
  //   361  the source's TEXT line passes the footnote's 72 characters
  //   010  the title has more than five words; "in Salem" stays on the line
  EXPECT_EQ(describe_counts(message_counts(trip->import1.out)),
            "010 x1, 300 x1, 310 x2, 319 x1, 331 x1, 361 x1");
  // What gedexp writes, gedimp reads without a word.
  EXPECT_EQ(describe_counts(message_counts(trip->import2.out)), "");
  EXPECT_EQ(trip->import2.err, "");
}

// The comparisons are only worth something if they see a change: each case
// spoils one field of the second database (or one line of the second GEDCOM
// file) and must be reported.
TEST_F(SampleRoundTrip, ComparisonsSeeEveryKindOfChange) {
  using Change = std::function<void(LoadedDb&)>;
  const std::pair<const char*, Change> changes[] = {
      {"name word", [](LoadedDb& d) { d.subjects[0].words[1] = "Miller"; }},
      {"surname form", [](LoadedDb& d) { d.subjects[0].rec.surname_form = 1; }},
      {"sex", [](LoadedDb& d) { d.subjects[1].rec.female = false; }},
      {"father", [](LoadedDb& d) { d.subjects[4].rec.father = 3; }},
      {"number", [](LoadedDb& d) { d.subjects[4].rec.number = 5; }},
      {"reference code", [](LoadedDb& d) { d.subjects[0].rec.refn[3] = 0x12; }},
      {"change date", [](LoadedDb& d) { d.subjects[4].rec.changed[0] ^= 2; }},
      {"occupation", [](LoadedDb& d) { d.subjects[0].occupation = "Carpenter"; }},
      {"event date", [](LoadedDb& d) { d.subjects[0].rec.events[1].date[1] ^= 2; }},
      {"event place", [](LoadedDb& d) { d.subjects[0].place_texts[1] = "Salem"; }},
      {"event certainty",
       [](LoadedDb& d) { recstore::set_date_sure(d.subjects[0].rec.events[1].date.data(), 1); }},
      {"event lost", [](LoadedDb& d) { d.subjects[0].types[3] = 0; }},
      {"event source", [](LoadedDb& d) { d.subjects[4].rec.events[0].source = 0; }},
      {"flag", [](LoadedDb& d) { d.subjects[2].rec.star = false; }},
      {"title abbreviation", [](LoadedDb& d) { d.subjects[30].abbreviation = "FCS"; }},
      {"wife", [](LoadedDb& d) { d.marriages[0].rec.wife = 4; }},
      {"marriage date", [](LoadedDb& d) { d.marriages[0].rec.events[0].date[0] ^= 1; }},
      {"footnote word", [](LoadedDb& d) { d.footnotes[0][0].number ^= 1; }},
      {"footnote comma", [](LoadedDb& d) { d.footnotes[0][0].comma = !d.footnotes[0][0].comma; }},
      {"text file line", [](LoadedDb& d) { d.text_files.begin()->second += "x\r\n"; }},
      {"text file lost", [](LoadedDb& d) { d.text_files.erase(d.text_files.begin()); }},
  };
  for (const auto& change : changes) {
    LoadedDb spoilt = trip->db2;
    change.second(spoilt);
    EXPECT_FALSE(compare_databases(trip->db1, spoilt, trip->ged1).differences.empty())
        << change.first;
  }
  const std::pair<const char*, std::string> lines[] = {
      {"a name", "1 NAME Johann/Miller/\r\n"},
      {"a date", "2 DATE ABT 1746\r\n"},
      {"a footnote word", "0 @S2@ SOUR Family Bible, p. 5 \r\n"},
  };
  for (const auto& line : lines) {
    std::string spoilt = trip->ged2;
    size_t at = spoilt.find(line.second.substr(0, 7));
    ASSERT_NE(at, std::string::npos) << line.first;
    spoilt.replace(at, spoilt.find('\n', at) + 1 - at, line.second);
    EXPECT_FALSE(compare_gedcom(trip->db1, trip->ged1, spoilt).differences.empty()) << line.first;
  }
}

}  // namespace
}  // namespace e2e
