// gedimp on a small family: the individuals' and the family's records in the
// database it writes, field by field, and the console of the run. The TITL
// and DATE lines go through their own handlers to the personal title and the
// change dates.
#include <gtest/gtest.h>

#include "gedimp_run_util.h"
#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/texts.h"
#include "tests/support/loaded_database.h"

namespace gedimp_test {
namespace {

namespace subj = recstore::subject;
namespace marr = recstore::marriage;
using recstore::RecordKind;

// The database file read back into a store of its own.
class Database : public test_support::LoadedDatabase {
 public:
  using LoadedDatabase::LoadedDatabase;
  const uint8_t* subject(uint16_t n) { return record(RecordKind::Subject, n); }
  const uint8_t* marriage(uint16_t n) { return record(RecordKind::Marriage, n); }
  std::string word(uint16_t number) { return chunk_text(RecordKind::NameChunk, number); }
  // Name words 0-4 joined by blanks.
  std::string name(uint16_t n) {
    // The unpacked array holds numbers of name chunks, not text; each has to be looked up through
    // word().
    recstore::NameWords words = recstore::unpack_name_words(subject(n));
    std::string s;
    for (unsigned k = 0; k < 5; ++k) {
      // Zero marks an unused slot. Skipping it keeps stray blanks out, so a name with two words
      // reads "Mary Brown".
      if (words.words[k] == 0) continue;
      s += (s.empty() ? "" : " ") + word(words.words[k]);
    }
    return s;
  }
  // The occupation is the sixth entry of the same array, which is why name() stops at index 4.
  // There is no test for zero here, so call it for a subject that has an occupation.
  std::string occupation(uint16_t n) {
    return word(recstore::unpack_name_words(subject(n)).words[5]);
  }
};

// Record links such as father or husband are stored high byte first, but the user's numbers low
// byte first. Choosing the wrong reader would turn 100 (0x0064) into 25600 (0x6400).
unsigned be16(const uint8_t* p, unsigned offset) { return recstore::get_be16(p + offset); }
unsigned le16(const uint8_t* p, unsigned offset) { return recstore::get_le16(p + offset); }
// Takes the top two bits of a byte, giving 0 to 3, and ignores the six bits below them.
unsigned bits76(const uint8_t* p, unsigned offset) { return p[offset] >> 6; }

std::string changed(const uint8_t* field) {
  if (!recstore::short_date_present(field)) return "none";
  // The month is stored from 0, so January comes back as 0 and is printed as 1. Nothing is padded:
  // 2 JAN 2003 becomes "2003/1/2".
  recstore::ShortDateParts p = recstore::unpack_short_date(field);
  return std::to_string(p.year) + "/" + std::to_string(p.month_index + 1) + "/" +
         std::to_string(p.day);
}

TEST(GedimpIndividual, FamilyWithItsIndividuals) {
  ScratchDir dir;
  dir.write_lexicon();
  dir.write("family.ged",
            "0 HEAD\r\n"
            "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n2 TITL Sir\r\n1 SEX M\r\n1 OCCU Miller\r\n"
            "1 FAMS @F1@\r\n1 REFN js1\r\n1 NUMB 100\r\n1 ANCI HIGH\r\n1 ATTR Twin\r\n"
            "1 CHAN\r\n2 DATE 2 JAN 2003\r\n"
            "0 @I2@ INDI\r\n1 NAME Mary /Brown/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
            "0 @I3@ INDI\r\n1 NAME Ann /Smith/\r\n1 FAMC @F1@\r\n1 STIL\r\n1 FOST\r\n"
            "1 FATH Other /Man/\r\n"
            "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n"
            "1 CHIL Tom /Smith/\r\n1 ATTR Civil\r\n1 NUMB 7\r\n1 CHAN\r\n2 DATE 9 SEP 1999\r\n"
            "0 TRLR\r\n");
  Outcome r = run_gedimp(dir.path(), dir.path(), {"family"});
  EXPECT_EQ(r.out, std::string(kBannerLines) + kDefaultOptionLines +
                       "Starting Pass 1\nStarting Pass 2\nStarting Pass 3\n"
                       "8: Msg: 355: Lower case reference char(s) (converted) \n"
                       "23: Msg: 311: Parent conflict. Tag: FATH \n"
                       "Numbering Records\nWriting ORVALE III file\n");
  EXPECT_EQ(r.exit_code, 0);

  Database db(dir.at("FAMILY.EDB"));
  // I1, I2, I3 from pass 1; Other Man and Tom from pass 3.
  ASSERT_EQ(db.count(RecordKind::Subject), 5u);
  ASSERT_EQ(db.count(RecordKind::Marriage), 1u);

  const uint8_t* john = db.subject(1);
  EXPECT_EQ(db.name(1), "John Smith Sir");  // TITL under NAME: a personal title
  // Masking both bits checks two things at once: the female bit is clear and the star flag is set.
  EXPECT_EQ(john[subj::kFlags] & (subj::kFemaleBit | subj::kStarFlagBit), subj::kStarFlagBit);
  EXPECT_EQ(db.occupation(1), "Miller");
  EXPECT_EQ(le16(db.subject(1), subj::kNumber), 100u);
  EXPECT_EQ(bits76(db.subject(1), subj::kAncestorInterest), 3u);
  std::string refn;
  // Each character is stored in six bits as its code less 0x20: J is 0x4A, held as 0x2A. The range
  // ends at 0x5F, before the lower case letters, so js1 can only be stored as JS1.
  for (unsigned i = 0; i < 3; ++i)
    refn += static_cast<char>((db.subject(1)[subj::kRefn + i] & 0x3F) + 0x20);
  EXPECT_EQ(refn, "JS1");
  // A zero in the fourth place decodes to a blank, showing that nothing follows the three
  // characters.
  EXPECT_EQ(db.subject(1)[subj::kRefn + 3] & 0x3F, 0);
  EXPECT_EQ(changed(db.subject(1) + subj::kChanged), "2003/1/2");

  EXPECT_EQ(db.name(2), "Mary Brown");
  EXPECT_NE(db.subject(2)[subj::kFlags] & subj::kFemaleBit, 0);

  EXPECT_EQ(db.name(3), "Ann Smith");
  // The parents come from the family's HUSB and WIFE; the later FATH line does not displace John.
  EXPECT_EQ(be16(db.subject(3), subj::kFather), 1u);
  EXPECT_EQ(be16(db.subject(3), subj::kMother), 2u);
  // STIL and FOST go to separate two-bit fields, so one individual can carry both.
  EXPECT_EQ(bits76(db.subject(3), subj::kBirthStatus), 2u);
  EXPECT_EQ(bits76(db.subject(3), subj::kAdoptionStatus), 2u);

  EXPECT_EQ(db.name(4), "Other Man");  // made, but the father's place was taken
  EXPECT_EQ(db.name(5), "Tom Smith");
  // Tom is given by name on the CHIL line, without a record of his own in the input, yet he gets
  // both parents like a child given by label.
  EXPECT_EQ(be16(db.subject(5), subj::kFather), 1u);
  EXPECT_EQ(be16(db.subject(5), subj::kMother), 2u);

  const uint8_t* family = db.marriage(1);
  EXPECT_EQ(be16(family, marr::kHusband), 1u);
  EXPECT_EQ(be16(family, marr::kWife), 2u);
  EXPECT_EQ(le16(db.marriage(1), marr::kNumber), 7u);
  // Only the low three bits are compared; the other bits of the byte do not affect the check.
  EXPECT_EQ(db.marriage(1)[marr::kFlags] & 0x07, marr::kFlagX);
  EXPECT_EQ(changed(db.marriage(1) + marr::kChanged), "1999/9/9");

  // The header keeps the names of both kinds of flag in one sequence: the individual's first ATTR
  // is at 0 and the marriage's at 9.
  EXPECT_EQ(recstore::flag_name(db.header(), 0), "Twin");
  EXPECT_EQ(recstore::flag_name(db.header(), 9), "Civil");
}

}  // namespace
}  // namespace gedimp_test
