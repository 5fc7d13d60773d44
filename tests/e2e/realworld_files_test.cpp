// Real-world GEDCOM files written by other programs, as Debian ships them:
// royal.ged (libgedcom-perl's example, a 1992 PAF file, ASCII) and Gramps'
// example sample.ged (GEDCOM 5.5 in UTF-8). gedimp converts each with its
// numbered messages, whose counts are pinned down below with the reason for
// each; then the file takes the same round trip as the shipped sample, under
// the same lossy rules (compare_e2e_util.h), and what gedexp writes is read
// back by gedimp without a message, but for the MISC lines of user events.
#include <gtest/gtest.h>

#include "compare_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "tests/support/ci_skip.h"

namespace e2e {
namespace {

struct Expected {
  const char* messages;   // of the first import, by number
  const char* messages2;  // of the second import
  const char* db_rules;   // lossy rules that explain the second database
  const char* ged_rules;  // lossy rules that explain the second GEDCOM file
};

void check_example(const char* path, const char* name, const Expected& want) {
  std::string gedcom;
  if (!read_example(path, &gedcom)) {
    return test_support::skip_or_fail_under_ci(
        std::string(path) + " is missing (apt-get install " +
        (std::string(path).find("gramps") != std::string::npos ? "gramps" : "libgedcom-perl") +
        ")");
  }
  RoundTrip trip(name, gedcom);
  ASSERT_TRUE(trip.run()) << trip.error;
  EXPECT_EQ(describe_counts(message_counts(trip.import1.out)), want.messages);
  EXPECT_EQ(trip.import1.err, "");
  EXPECT_EQ(describe_counts(message_counts(trip.import2.out)), want.messages2) << trip.import2.out;
  EXPECT_EQ(trip.import2.err, "");

  Comparison db = compare_databases(trip.db1, trip.db2, trip.ged1);
  EXPECT_TRUE(db.differences.empty()) << db.report();
  EXPECT_EQ(describe(db.applied), want.db_rules);
  Comparison ged = compare_gedcom(trip.db1, trip.ged1, trip.ged2);
  EXPECT_TRUE(ged.differences.empty()) << ged.report();
  EXPECT_EQ(describe(ged.applied), want.ged_rules);
}

TEST(RealWorldFiles, RoyalGed) {
  // 010 x8   values nobody reads: DIV N six times (only DIV Y or a bare DIV is a
  //          divorce), the NOTE and SUBM lines under HEAD
  // 201 x41  tags gedimp does not know: the VERS of the header's SOUR, PAGE,
  //          AGE, _PRIM, the RIN of the submitter (the other 140 RIN lines
  //          number their individuals and families), the 36 CONC lines of the NOTE under HEAD,
  //          which is no text here (the two CONC lines of an individual's note
  //          join it); GEDC with its VERS and FORM is read silently
  // 300 x1   a RESI line with a value
  // 307 x104 every date that begins with a weekday ("Tuesday, 9th November
  //          1841"): no month word is found, and only the year is kept
  // 323 x1   a SOUR line directly under a FAM record without a Marriage
  // 511 x2   SUBM and NOTE under HEAD
  //
  // The two level-0 NOTE records are shared notes, one of them pointed to.
  // Seven families have children but neither husband nor wife (the file's
  // author removed them), so they are not written; one couple has two FAM
  // records.
  check_example(kRoyalGed, "ROYAL",
                {"010 x8, 201 x41, 300 x1, 307 x104, 323 x1, 511 x2", "",
                 "unreferenced footnote x1, family without spouses x7, second family of a "
                 "couple x1",
                 "none"});
}

TEST(RealWorldFiles, GrampsSampleGed) {
  // 005 x2   identifiers on level-0 REPO records (the 7 NOTE records are
  //          shared notes)
  // 010 x16  values left unread on NOTE, NAME, REPO, CALN, ADDR, SUBM and
  //          OCCU lines whose handler refused them (510, 511) or read part of
  //          them (more than five name words)
  // 201 x251 GEDCOM 5.5 tags gedimp does not know: TYPE 84, TIME 62, GIVN 42,
  //          SURN 42, ADR1, CTRY, CITY, STAE, POST, ... (GEDC with its VERS
  //          and FORM is read silently)
  // 300 x5   ADOP Y and ADOP BOTH (ADOP takes no value), and the value of an
  //          EDUC line (an attribute's text has no place in an event slot)
  // 308 x3   BET 1899 AND 1905, BET 1794 AND 1796, BET 1979 AND 1984, stored
  //          as ABT 1902, ABT 1795 and ABT 1982
  // 317 x14  places with a part of more than 16 characters, such as "San
  //          Francisco Co.", cut to 16 (the file is UTF-8: "Malmöhus Län" is
  //          read as 13 letters, not as 15 bytes)
  // 323 x1   a SOUR line under a NAME line
  // 330 x6   DATE under unknown tags and under CHAN of a NOTE record
  // 510 x2   REPO records at level 0
  // 511 x18  NOTE pointers under events, CHAN of NOTE and REPO records, the
  //          ADOP lines under the adoptions' FAMC, REPO and CALN under SOUR, ADDR
  //          and SUBM where they do not belong (a FAMC under an adoption names
  //          the adopting family, as GEDCOM 5.5 has it)
  //
  // The education (EDUC) and the two immigrations (EVEN with TYPE Immi) become
  // the user events Education and Immi; gedexp writes them as MISC lines,
  // which the second import reports (201) with their DATE (330), PLAC (331)
  // and QUAY (343) lines.
  //
  // The notes of two individuals point to shared notes whose CONC lines make
  // lines longer than 80 characters; gedexp writes them back as paragraphs.
  check_example(
      kGrampsSampleGed, "SAMPLE",
      {"005 x2, 010 x16, 201 x251, 300 x5, 308 x3, 317 x14, 323 x1, 330 x6, 510 x2, "
       "511 x18",
       "201 x3, 330 x3, 331 x3, 343 x3",
       "user event x4, unreferenced footnote x2, text file paragraphs x2", "user event x3"});
}

}  // namespace
}  // namespace e2e
