// gedimp on the lines of GEDCOM 5.5.1 that gedexp /CU writes: RIN, the
// certainty under a citation, a source titled by its text or standing for a
// title record, an adoption event with or without its family, and a child's
// relation under CHIL. A file declares 5.5 in its header (1 GEDC / 2 VERS).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "loaded_db_e2e_util.h"
#include "process_e2e_util.h"
#include "recstore/dates.h"
#include "recstore/format.h"

namespace e2e {
namespace {

// The two headers select different readings of the same tag: under this one a bare ADOP leaves the
// adoption status at 0, while under kHeadOld, which has no GEDC or VERS line, it sets kAdopted.
const char kHead55[] = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
const char kHeadOld[] = "0 HEAD\n1 CHAR ANSEL\n";

struct Imported {
  Result run;
  LoadedDb db;
};

// The body must end in a newline and leave out the trailer, which is appended here. The scratch
// directory is local, so the checks work from what load() has read, text files included.
// EXPECT_TRUE is used because gtest's ASSERT macros need a function returning void.
Imported import(const std::string& head, const std::string& body) {
  Scratch scratch;
  write_file(scratch.at("T.GED"), head + body + "0 TRLR\n");
  Imported out;
  out.run = run(gedimp_path(), {"T"}, scratch.path());
  std::string error;
  EXPECT_TRUE(out.db.load(scratch.at("T.EDB"), &error)) << error << out.run.out;
  return out;
}

// Gives the raw status byte of subject n, counted from 1; 0 means no relation was recorded.
uint8_t adoption(const LoadedDb& db, uint16_t n) {
  return db.subject(n).rec.status[static_cast<unsigned>(recstore::SubjectStatus::kAdoption)];
}

struct Case {
  const char* what;
  const char* head;
  const char* body;
  const char* messages;  // describe_counts of the run
  // An ASSERT that fails in here returns from the lambda alone, so the remaining cases still run.
  std::function<void(const LoadedDb&)> check;
};

const Case kCases[] = {
    {"RIN numbers an individual and a family", kHeadOld,
     "0 @I1@ INDI\n1 RIN 41\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n1 RIN 7\n", "",
     [](const LoadedDb& db) {
       EXPECT_EQ(db.subject(1).rec.number, 41);
       // marriages is indexed from 0, whereas subject() takes record numbers from 1.
       EXPECT_EQ(db.marriages.at(0).rec.number, 7);
     }},
    {"NUMB wins over RIN in either order", kHeadOld,
     "0 @I1@ INDI\n1 RIN 41\n1 NUMB 5\n0 @I2@ INDI\n1 NUMB 6\n1 RIN 42\n", "",
     [](const LoadedDb& db) {
       // The two individuals give the tags in opposite orders, so neither "first line wins" nor
       // "last line wins" would pass both checks.
       EXPECT_EQ(db.subject(1).rec.number, 5);
       EXPECT_EQ(db.subject(2).rec.number, 6);
     }},
    {"RIN where no record takes it", kHeadOld, "0 SUBM\n1 RIN 3\n", "201 x1",
     [](const LoadedDb&) {}},
    {"the certainty under the event's citation", kHead55,
     "0 @I1@ INDI\n1 BIRT\n2 DATE 1850\n2 SOUR @S1@\n3 QUAY 3\n0 @S1@ SOUR\n1 TITL Bible\n", "",
     [](const LoadedDb& db) {
       // QUAY stands under the citation, not under DATE, yet its 3 is read back from the sureness
       // held in the birth's date field.
       EXPECT_EQ(recstore::date_sure(db.subject(1).rec.events[0].date.data()), 3);
       EXPECT_EQ(db.subject(1).rec.events[0].source, 1);
     }},
    {"a source titled by its text: the footnote's words", kHead55,
     "0 @I1@ INDI\n1 SOUR @S1@\n0 @S1@ SOUR\n1 TITL Family Bible, p. 4\n", "",
     [](const LoadedDb& db) {
       ASSERT_EQ(db.footnotes.size(), 1u);
       EXPECT_EQ(db.footnotes[0].size(), 4u);  // Family, Bible, p., 4 (commas on words)
       EXPECT_EQ(db.subjects.size(), 1u);      // and no title record
     }},
    {"a source standing for a title record", kHead55,
     "0 @I1@ INDI\n1 SOUR @S1@\n0 @I2@ INDI\n1 SOUR @S2@\n"
     "0 @S1@ SOUR\n1 TEXT 1770\n1 RIN 30\n1 TITL First Church\n1 PUBL Salem\n1 ABBR FCS\n"
     "1 REPO\n2 CALN F74\n1 NOTE Transcribed.\n"
     "0 @S2@ SOUR\n1 RIN 30\n1 TITL First Church\n",
     "",
     [](const LoadedDb& db) {
       // One title record for both sources, numbered 30, with its details.
       ASSERT_EQ(db.subjects.size(), 3u);
       // The individuals take records 1 and 2, so the title is record 3. A fourth record would
       // mean that @S2@, with the same RIN and title, had not been joined to the one made for
       // @S1@.
       const SubjectRecord& title = db.subject(3);
       EXPECT_TRUE(title.title);
       EXPECT_EQ(title.rec.number, 30);
       EXPECT_EQ(title.words[0] + " " + title.words[1], "First Church");
       EXPECT_EQ(title.publication, "Salem");
       EXPECT_EQ(title.abbreviation, "FCS");
       // The call number under REPO is held in the field that gives an individual's occupation.
       EXPECT_EQ(title.occupation, "F74");
       ASSERT_EQ(db.footnotes.size(), 2u);
       EXPECT_EQ(db.footnotes[0].size(), 2u);  // 1770 and the title
       EXPECT_EQ(db.footnotes[0][1].kind, recstore::FootnoteItemKind::kSubject);
       // The footnote refers to the title by its record number, 3, not by its RIN, 30.
       EXPECT_EQ(db.footnotes[0][1].number, 3);
       // @S2@ has no TEXT, so the reference is the first item here instead of the second.
       EXPECT_EQ(db.footnotes[1].at(0).number, 3);
       // The file name, in contrast, carries the RIN: 30 padded to five digits.
       EXPECT_EQ(db.text_files.count("TR00030.SRC"), 1u);
     }},
    {"a RIN after the source's own title is no title record", kHead55,
     "0 @I1@ INDI\n1 SOUR @S1@\n0 @S1@ SOUR\n1 TITL Bible\n1 RIN 12\n1 AUTH Ann\n",
     // The RIN is reported as before, and AUTH has no title record to go to.
     "010 x1, 201 x1, 511 x1",
     [](const LoadedDb& db) {
       // Here RIN follows TITL, where the case above has it before. The source therefore stays
       // plain text: the individual is the only subject, and the footnote holds the single word
       // Bible.
       EXPECT_EQ(db.subjects.size(), 1u);
       ASSERT_EQ(db.footnotes.size(), 1u);
       EXPECT_EQ(db.footnotes[0].size(), 1u);
     }},
    {"ADOP alone keeps the adoption status; FAMC under it adopts", kHead55,
     "0 @I1@ INDI\n1 ADOP\n2 DATE 1790\n0 @I2@ INDI\n1 ADOP\n2 FAMC @F1@\n1 FAMC @F1@\n"
     "0 @I3@ INDI\n0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I2@\n",
     "",
     [](const LoadedDb& db) {
       // Without a family the adoption is only an event, which the last check finds in types[2].
       // The second individual's FAMC under ADOP is what sets the status.
       EXPECT_EQ(adoption(db, 1), 0);
       EXPECT_EQ(adoption(db, 2), recstore::kAdopted);
       EXPECT_EQ(db.subject(1).types[2], recstore::event::kAdop);
     }},
    {"ADOP of the old dialect adopts", kHeadOld, "0 @I1@ INDI\n1 ADOP\n", "",
     [](const LoadedDb& db) { EXPECT_EQ(adoption(db, 1), recstore::kAdopted); }},
    {"a child's relation under CHIL", kHeadOld,
     "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n"
     "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n2 _FREL adopted\n1 CHIL @I3@\n2 _MREL Foster\n"
     "1 CHIL @I4@\n2 _FREL birth\n",
     "",
     [](const LoadedDb& db) {
       // Each relation applies only to the CHIL line above it, though all three children share a
       // family. "Foster" is accepted with its capital, and "birth" leaves 0 without any message.
       EXPECT_EQ(adoption(db, 2), recstore::kAdopted);
       EXPECT_EQ(adoption(db, 3), recstore::kFostered);
       EXPECT_EQ(adoption(db, 4), 0);
     }},
    {"_FREL elsewhere", kHeadOld, "0 @I1@ INDI\n1 _FREL adopted\n", "201 x1",
     [](const LoadedDb& db) { EXPECT_EQ(adoption(db, 1), 0); }},
};

TEST(GedimpGedcom55, ReadsWhatTheUtf8OutputWrites) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Imported got = import(c.head, c.body);
    EXPECT_EQ(got.run.exit_code, 0) << got.run.out;
    // The counts are compared as one whole string, so an unexpected message fails a case just as a
    // missing one does; "" demands a run without counted messages.
    EXPECT_EQ(describe_counts(message_counts(got.run.out)), c.messages) << got.run.out;
    c.check(got.db);
  }
}

}  // namespace
}  // namespace e2e
