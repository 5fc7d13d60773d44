// The records in the GEDCOM 5.5.1 output (/CU): events, individuals,
// families and footnotes in the forms 5.5.1 gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/phases.h"
#include "encoder/records/events.h"
#include "encoder/records/families.h"
#include "records_util.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace {

using encoder::records::write_event;
using records_test::Date;
using recstore::RecordKind;
namespace sf = recstore::subject;

// Fixture that writes every test's records in the UTF-8 form, with helpers for the stored bits and
// words.
class Gedcom551Test : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    records_test::RecordsTest::SetUp();
    // The character set is held twice, in the options and in the writer, and both are set here to
    // the same value. This is done after the base SetUp, so that nothing set there replaces it.
    enc_.options.output_charset = encoder::kUtf8;
    enc_.writer.set_options(0, encoder::kUtf8);
  }
  void set_adoption(uint16_t c, uint8_t status) {
    uint8_t* r = subject(c);
    // The status is the top two bits of the byte, and the mask keeps the other six. Status 2 gives
    // 0x80; a value above 3 would lose its high bits in the cast.
    r[sf::kAdoptionStatus] = static_cast<uint8_t>((r[sf::kAdoptionStatus] & 0x3F) | (status << 6));
  }
  void write_families() {
    encoder::records::FamilyLookups lookups;
    // The lookups are gathered once for all families. build_families() must have run before, since
    // the loop goes over enc_.families and writes nothing when that is empty.
    lookups.build(enc_);
    for (uint16_t l = 0; l < enc_.families.count(); ++l) {
      encoder::records::write_family(enc_, lookups, l);
    }
  }
  uint16_t add_footnote(const std::vector<uint16_t>& words) {
    uint16_t n = 0;
    EXPECT_EQ(store().add_record(RecordKind::Footnote, &n), recstore::StoreError::kOk);
    uint8_t* f = store().record_ptr(RecordKind::Footnote, n);
    // Every word of the record is set: those past the end of the list become 0, and a list longer
    // than kWords is cut.
    for (unsigned i = 0; i < recstore::footnote::kWords; ++i) {
      recstore::put_le16(f + 2 * i, i < words.size() ? words[i] : 0);
    }
    return n;
  }
};

struct EventCase {
  const char* what;
  uint16_t type;
  Date date;
  bool with_place;
  // Counted one below the number in the output: 7 is written as @S8@, and 0 means no citation.
  uint16_t source;
  uint8_t adoption_status;
  const char* expected;
};

constexpr Date kEmpty = {1, 0, 0, 0};
// The month index counts from 0, so 2 is March; the last value is the certainty, which appears as
// QUAY 3.
constexpr Date k1850 = {1850, 2, 12, 3};

constexpr EventCase kEventCases[] = {
    {"a certainty without a source is not written", 13, k1850, true, 0, 0,
     "1 DEAT\n2 DATE 12 MAR 1850\n2 PLAC Salem\n"},
    {"a certainty goes under the citation", 13, k1850, false, 7, 0,
     "1 DEAT\n2 DATE 12 MAR 1850\n2 SOUR @S8@\n3 QUAY 3\n"},
    {"an event line without details", 10, kEmpty, false, 0, 0, "1 CHR\n"},
    {"no living mark", 34, kEmpty, false, 0, 0, ""},
    {"a residence without the living mark", 34, kEmpty, true, 0, 0, "1 RESI\n2 PLAC Salem\n"},
    {"a temple code", 6, kEmpty, true, 0, 0, "1 BAPL\n2 TEMP SLAKE\n"},
    {"an ordinance's place that is no temple code", 36, kEmpty, true, 0, 0,
     "1 SLGC\n2 PLAC Salem, Utah\n"},
    {"an adoption without parents", 1, k1850, false, 0, 0, "1 ADOP\n2 DATE 12 MAR 1850\n"},
    {"an adoption by the family", 1, kEmpty, false, 0, 1, "1 ADOP\n"},
    {"a fostered child's adoption", 1, k1850, false, 0, 2, ""},
    {"a user event", 41, kEmpty, false, 0, 0, "1 EVEN\n2 TYPE Extra 1\n"},
    {"a user event with details", 39, k1850, true, 2, 0,
     "1 EVEN\n2 TYPE Extra 4\n2 DATE 12 MAR 1850\n2 PLAC Salem\n2 SOUR @S3@\n3 QUAY 3\n"},
};

TEST_F(Gedcom551Test, EventLinesByType) {
  const uint16_t salem = place({"Salem"});
  const uint16_t code = place({"SLAKE"});
  const uint16_t utah = place({"Salem", "Utah"});
  std::string expected;
  for (const EventCase& c : kEventCases) {
    uint8_t record[sf::kSize];
    recstore::init_subject(record);
    // The place is picked by type: a single part for type 6, which comes out as TEMP, and two
    // parts for type 36, which come out as PLAC.
    const uint16_t at = c.type == 6 ? code : c.type == 36 ? utah : salem;
    // The slot filled here must be the one passed to write_event below. The event type is passed
    // on its own, so the slot's code need not be set.
    set_slot(record, true, 3, c.date, c.with_place ? at : 0, c.source);
    record[sf::kAdoptionStatus] = static_cast<uint8_t>(c.adoption_status << 6);
    write_event(enc_, record, RecordKind::Subject, 3, 1, c.type);
    expected += c.expected;
  }
  // Run together, so that each case must write exactly its own lines.
  EXPECT_EQ(output(), expected);
}

TEST_F(Gedcom551Test, AnIndividual) {
  const uint16_t s = add_subject(41);
  // The last argument is the position, from 1, of the part written between slashes: 2 picks "Dual"
  // here, 1 picks it for the next person.
  set_name(s, {"Jan", "Dual", "Jr"}, 2);
  // Unknown sex gives SEX U; the second person keeps the default and gets SEX M.
  subject(s)[sf::kBirthStatus] = static_cast<uint8_t>(recstore::kBirthSexUnknown << 6);
  const uint16_t w = add_subject();
  set_name(w, {"Dual", "Eva"}, 1);
  build_families();
  encoder::write_subject(enc_, s);
  encoder::write_subject(enc_, w);
  EXPECT_EQ(output(),
            "0 @R1@ INDI\n1 NAME Jan /Dual/ Jr\n1 SEX U\n1 RIN 41\n"
            "0 @R2@ INDI\n1 NAME /Dual/ Eva\n1 SEX M\n1 RIN 2\n");
}

TEST_F(Gedcom551Test, AFamilyAndItsAdoptedAndFosteredChildren) {
  const uint16_t h = add_subject();
  const uint16_t w = add_subject();
  add_marriage(h, w, 12);
  const uint16_t adopted = add_subject();
  set_parents(adopted, h, w);
  recstore::set_subject_slot_code(subject(adopted), 2, 4);
  // February has no day 31, so the date stands for the year alone and is written as 1880. There is
  // no source, so the certainty 3 is not written.
  set_slot(subject(adopted), true, 2, Date{1880, 1, 31, 3});
  set_adoption(adopted, 1);
  const uint16_t fostered = add_subject();
  // With father 0 the child does not belong to the couple's family. It gets a second one, F1,
  // without a Marriage and so without RIN or MARR, and only the mother's relation is written.
  set_parents(fostered, 0, w);
  set_adoption(fostered, 2);
  // Needed before both writers: the child's FAMC line names a family by its number, and
  // write_families goes over the list made here.
  build_families();
  encoder::write_subject(enc_, adopted);
  write_families();
  // The adoption event stays in the child's record; under CHIL the child's
  // relation to each parent there is.
  EXPECT_EQ(output(),
            "0 @R3@ INDI\n1 SEX M\n1 RIN 3\n1 ADOP\n2 DATE 1880\n1 FAMC @F0@\n"
            "0 @F0@ FAM\n1 RIN 12\n1 MARR\n1 HUSB @R1@\n1 WIFE @R2@\n"
            "1 CHIL @R3@\n2 _FREL adopted\n2 _MREL adopted\n"
            "0 @F1@ FAM\n1 WIFE @R2@\n1 CHIL @R4@\n2 _MREL foster\n");
}

TEST_F(Gedcom551Test, FootnotesAreSourcesWithATitle) {
  uint16_t chunk = 0;
  ASSERT_EQ(recstore::intern_text(store(), RecordKind::NoteChunk, "Register", &chunk),
            recstore::StoreError::kOk);
  const uint16_t author = add_subject();
  set_name(author, {"Richard", "Pierce"}, 0);
  const uint16_t title = add_title(30);
  set_name(title, {"First", "Church"}, 0);
  recstore::subject_fields::set_author(subject(title), author);
  recstore::subject_fields::set_publication(subject(title), place({"Salem"}));
  const uint16_t ref = static_cast<uint16_t>(20480 + title);
  // A word of 16383 plus a chunk number stands for that chunk's text, while a small word such as
  // 1850 is written as the number itself. With no title record named, the whole text becomes TITL.
  const uint16_t plain = add_footnote({static_cast<uint16_t>(16383 + chunk), 1850});
  // The high bit puts a comma after the number, giving "12, 1770". The reference, 20480 plus the
  // Subject number, adds nothing to TEXT and supplies the title instead.
  const uint16_t cites = add_footnote({12 | 0x8000, ref, 1770});
  const uint16_t again = add_footnote({ref});
  const uint16_t other = add_title(31);
  set_name(other, {"Other", "Book"}, 0);
  // Of the records a footnote names, the first title record is its title.
  const uint16_t both = add_footnote(
      {static_cast<uint16_t>(20480 + author), ref, static_cast<uint16_t>(20480 + other)});
  // The order matters: cites is the first to name the title record, so it alone gets AUTH and
  // PUBL, while again and both repeat just RIN and TITL.
  for (uint16_t f : {plain, cites, again, both}) encoder::write_footnote(enc_, f);
  // No record of its own for the title record.
  encoder::write_subject(enc_, title);
  // The title's details come with the first source that names it.
  EXPECT_EQ(output(),
            "0 @S2@ SOUR\n1 TITL Register 1850\n"
            "0 @S3@ SOUR\n1 TEXT 12, 1770\n1 RIN 30\n1 TITL First Church\n"
            "1 AUTH Richard Pierce\n1 PUBL Salem\n"
            "0 @S4@ SOUR\n1 RIN 30\n1 TITL First Church\n"
            "0 @S5@ SOUR\n1 RIN 30\n1 TITL First Church\n");
}

}  // namespace
