// INDI and title records, line by line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "encoder/phases.h"
#include "encoder/records/subjects.h"
#include "encoder/stop.h"
#include "records_util.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/texts.h"

namespace {

using encoder::write_subject;
using records_test::Date;
using recstore::get_be16;
using recstore::put_be16;
namespace sf = recstore::subject;

// Checks the GEDCOM lines that write_subject makes from Subject records, individuals and titles
// alike. A test adds records through the base class, pokes single fields into their bytes, runs
// build_families once the marriages and parents are set, then writes and compares the whole
// output. Family numbers in the expected text follow from the order in which marriages were added,
// and record numbers from the order of the add calls. The helpers here change only part of a byte
// or work on a copy, so neighbouring fields stay as they were.
class SubjectsTest : public records_test::RecordsTest {
 protected:
  // The 2-bit field in the top bits of byte `offset`.
  void set_high_bits(uint16_t s, unsigned offset, uint8_t value) {
    // Only the top two bits are replaced: value 2 turns 0x0C into 0x8C. The low six bits belong to
    // another field and must survive.
    uint8_t* r = subject(s);
    r[offset] = static_cast<uint8_t>((r[offset] & 0x3F) | (value << 6));
  }
  // Each code goes into the low six bits, so it must be below 0x40; the top two bits of the byte
  // are kept. A code is the character less 0x20: 0x21 is 'A', 0x10 is '0'.
  void set_refn(uint16_t s, const std::vector<uint8_t>& low_bits) {
    uint8_t* r = subject(s);
    for (size_t i = 0; i < low_bits.size(); ++i) {
      r[sf::kRefn + i] = static_cast<uint8_t>((r[sf::kRefn + i] & 0xC0) | low_bits[i]);
    }
  }
  // The record is copied out first, so name_text reads a stable copy even if looking up the words
  // moves store pages.
  std::string name_of(uint16_t s, bool with_slashes) {
    uint8_t copy[sf::kSize];
    std::memcpy(copy, subject(s), sizeof copy);
    return encoder::records::name_text(enc_, copy, with_slashes);
  }
};

// Compares raw bytes, so the CR LF ends are checked too. The month index counts from 0, which
// makes 2 March, and the last member of the date comes out as QUAY. NUMB is 1 because add_subject
// without a number uses the record number.
TEST_F(SubjectsTest, TheRoadOfOneIndividual) {
  const uint16_t s = add_subject();
  set_name(s, {"John", "Smith"}, 2);
  set_slot(subject(s), true, 0, Date{1850, 2, 12, 2}, place({"Salem", "Essex, Mass."}));
  build_families();
  write_subject(enc_, s);
  EXPECT_EQ(raw_output(),
            "0 @R1@ INDI \r\n1 NAME John/Smith/\r\n1 SEX M\r\n1 NUMB 1\r\n1 BIRT \r\n"
            "2 DATE 12 MAR 1850\r\n2 PLAC Salem, Essex, Mass.\r\n2 QUAY 2\r\n");
}

// Bit k of surname_mask marks word k: 12 is binary 1100, so words 2 and 3 form the surname.
struct NameCase {
  std::vector<const char*> words;
  uint8_t surname_mask;
  const char* with_slashes;
  const char* without;
};

// Calls name_text directly, so no families are needed. A slash takes the place of the blank on
// either side of the surname, and a surname at the end still gets its closing slash.
TEST_F(SubjectsTest, NameTextMarksTheSurname) {
  const NameCase cases[] = {
      {{"John", "Smith"}, 2, "John/Smith/", "John Smith"},
      {{"Smith", "John"}, 1, "/Smith/John", "Smith John"},
      {{"John", "Smith", "Jr"}, 2, "John/Smith/Jr", "John Smith Jr"},
      {{"John", "Paul", "Smith", "Jones"}, 12, "John Paul/Smith Jones/", "John Paul Smith Jones"},
      {{"Smith"}, 1, "/Smith/", "Smith"},
      {{"John", "Paul"}, 0, "John Paul", "John Paul"},
      // Not a run of words: stored without a surname.
      {{"Smith", "John", "Jones"}, 5, "Smith John Jones", "Smith John Jones"},
      {{"A", "B", "C", "D", "E"}, 16, "A B C D/E/", "A B C D E"},
      // '@' is escaped, AccentCodes are shown in code page 437.
      {{"Ren\x0B", "a@b"},
       2,
       "Ren\x82/a\x7F"
       "b/",
       "Ren\x82 a\x7F"
       "b"},
  };
  for (const NameCase& c : cases) {
    const uint16_t s = add_subject();
    set_name(s, c.words, c.surname_mask);
    EXPECT_EQ(name_of(s, true), c.with_slashes);
    EXPECT_EQ(name_of(s, false), c.without);
  }
}

// Word 0 stays 0 while word 1 is set, which set_name cannot produce since it fills from word 0 on;
// so the words are packed by hand. The whole NAME line goes, not just the missing word.
TEST_F(SubjectsTest, NoNameLineWithoutTheFirstWord) {
  const uint16_t s = add_subject();
  recstore::NameWords words;
  words.words[1] = word("Smith");
  words.form = 6;
  recstore::pack_name_words(subject(s), words);
  build_families();
  write_subject(enc_, s);
  EXPECT_EQ(output(), "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n");
}

// One individual with nearly every optional field set, to pin the order of the lines. Its record
// number is 3 but its number is 70, so a mix-up between "@R3@" and "NUMB 70" would show.
TEST_F(SubjectsTest, EveryLineInOrder) {
  const uint16_t father = add_subject();
  const uint16_t mother = add_subject();
  const uint16_t s = add_subject(70);
  const uint16_t wife = add_subject();
  set_name(s, {"Mary", "Ann", "Smith"}, 4);
  uint8_t* r = subject(s);
  r[sf::kFlags] |= sf::kFemaleBit | sf::kStarFlagBit;
  // The stored source 4 is written as @S5@, one higher.
  put_be16(r + sf::kSource, 4);
  r[sf::kChanged] = 0x00;  // 12 JAN 1990; byte 60 keeps slot1_kind
  // The high nibble 0xC is day 12 and the low two bits, here 1, select the 1990s. The 0x0C mask
  // keeps the two bits in between, which are not part of the date.
  r[sf::kChanged + 1] = static_cast<uint8_t>(0xC1 | (r[sf::kChanged + 1] & 0x0C));
  set_slot(r, true, 0, Date{1850, 2, 12, 2});
  recstore::set_subject_slot_code(r, 1, 1);  // DEAT
  set_slot(r, true, 1, Date{1900, 5, 31, 1});
  // The adoption status is left at 0, and that is what sends this event to a MISC line; with
  // status 1 or 2 it would not be written here at all.
  recstore::set_subject_slot_code(r, 2, 4);  // ADOP, not adopted: MISC
  recstore::set_subject_slot_code(r, 5, 7);  // user event 42
  // Each byte carries two letters: 0x40 is the first and 0x80 the second. Byte 0 thus holds a and
  // b, byte 1 holds c and d.
  r[sf::kLetterFlags] |= 0x40;               // a
  r[sf::kLetterFlags + 1] |= 0x40;           // c
  recstore::NameWords words = recstore::unpack_name_words(r);
  // Word 5 is the occupation of an individual, and its underscore is written as a blank. Unpacking
  // first keeps the name words. The record is fetched again for packing because word() may add to
  // the store.
  words.words[5] = word("Tool_maker");
  recstore::pack_name_words(subject(s), words);
  // The codes read "A01"; the 0 ends the text, so the 0x22 after it must not appear.
  set_refn(s, {0x21, 0x10, 0x11, 0, 0x22});
  set_high_bits(s, sf::kBirthStatus, 1);
  set_high_bits(s, sf::kAncestorInterest, 2);
  set_high_bits(s, sf::kDescendantInterest, 3);
  set_parents(s, father, mother);
  add_marriage(wife, s);  // F0, with s as the wife
  build_families();       // F1 for the parents
  write_subject(enc_, s);
  EXPECT_EQ(output(),
            "0 @R3@ INDI \n1 NAME Mary Ann/Smith/\n1 SEX F\n1 ILLE \n1 SOUR @S5@\n"
            "1 CHAN \n2 DATE 12 JAN 1990\n1 NUMB 70\n"
            "1 BIRT \n2 DATE 12 MAR 1850\n2 QUAY 2\n1 DEAT \n2 DATE ABT 1900\n2 QUAY 1\n"
            "1 MISC Adopted\n2 QUAY 0\n1 MISC Extra 2\n2 QUAY 0\n"
            "1 ATTR *,a,c\n1 OCCU Tool maker\n1 REFN A01\n1 ANCI MEDIUM\n1 DESI HIGH\n"
            "1 FAMS @F0@\n1 FAMC @F1@\n");
}

// Status 1 adds ILLE and 2 adds STIL after the SEX line. Status 3 suppresses the SEX line as well,
// even with the female bit set.
TEST_F(SubjectsTest, SexAndBirthStatus) {
  struct Case {
    uint8_t birth_status;
    bool female;
    const char* lines;
  };
  const Case cases[] = {
      {0, false, "1 SEX M\n"},          {0, true, "1 SEX F\n"}, {1, true, "1 SEX F\n1 ILLE \n"},
      {2, false, "1 SEX M\n1 STIL \n"}, {3, true, ""},
  };
  std::string expected;
  for (const Case& c : cases) {
    const uint16_t s = add_subject();
    set_high_bits(s, sf::kBirthStatus, c.birth_status);
    if (c.female) subject(s)[sf::kFlags] |= sf::kFemaleBit;
    expected +=
        "0 @R" + std::to_string(s) + "@ INDI \n" + c.lines + "1 NUMB " + std::to_string(s) + "\n";
  }
  build_families();
  for (uint16_t s = 1; s <= store().count(recstore::RecordKind::Subject); ++s) {
    write_subject(enc_, s);
  }
  EXPECT_EQ(output(), expected);
}

TEST_F(SubjectsTest, ChangeDates) {
  const uint16_t none = add_subject();  // byte 60 is 0x0C: slot1_kind only
  const uint16_t day0 = add_subject();
  // With only the decade bits set, the day is 0 and the date is still written; when those bits and
  // the first byte are all 0, there is no CHAN line.
  subject(day0)[sf::kChanged + 1] |= 0x01;  // 0 JAN 1990
  const uint16_t late = add_subject();
  // 31 DEC 2019: A = (9 * 12 + 11) << 1 | 1, B = 15 << 4 | 3.
  subject(late)[sf::kChanged] = static_cast<uint8_t>((119 << 1) | 1);
  // Day 31 is split: its 16 is the low bit of the first byte and its 15 the high nibble here. In
  // the first byte 119 = 9 * 12 + 11 gives year digit 9 and December, and the low bits 3 select
  // the 2010s.
  subject(late)[sf::kChanged + 1] = static_cast<uint8_t>(0xF3 | 0x0C);
  build_families();
  for (uint16_t s : {none, day0, late}) write_subject(enc_, s);
  EXPECT_EQ(output(),
            "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n"
            "0 @R2@ INDI \n1 SEX M\n1 CHAN \n2 DATE 0 JAN 1990\n1 NUMB 2\n"
            "0 @R3@ INDI \n1 SEX M\n1 CHAN \n2 DATE 31 DEC 2019\n1 NUMB 3\n");
}

// Both slots carry a full date, so a missing line can only come from the adoption status: 1 for
// adopted, 2 for fostered.
TEST_F(SubjectsTest, KnownAdoptionsAreLeftToTheFamily) {
  // Slot 2 and slot 4 adoptions of an adopted or fostered child are written
  // under its CHIL line (or nowhere), not in the INDI record.
  const uint16_t adopted = add_subject();
  recstore::set_subject_slot_code(subject(adopted), 4, 4);
  set_slot(subject(adopted), true, 4, Date{1880, 1, 31, 3});
  set_high_bits(adopted, sf::kAdoptionStatus, 1);
  const uint16_t fostered = add_subject();
  recstore::set_subject_slot_code(subject(fostered), 2, 4);
  set_slot(subject(fostered), true, 2, Date{1880, 1, 31, 3});
  set_high_bits(fostered, sf::kAdoptionStatus, 2);
  build_families();
  write_subject(enc_, adopted);
  write_subject(enc_, fostered);
  EXPECT_EQ(output(), "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n0 @R2@ INDI \n1 SEX M\n1 NUMB 2\n");
}

TEST_F(SubjectsTest, FlagLabels) {
  const uint16_t all = add_subject();
  subject(all)[sf::kFlags] |= sf::kStarFlagBit;
  for (unsigned i = 0; i < 4; ++i) subject(all)[sf::kLetterFlags + i] |= 0xC0;
  const uint16_t some = add_subject();
  subject(some)[sf::kLetterFlags + 1] |= 0x80;  // d
  subject(some)[sf::kLetterFlags + 3] |= 0x80;  // h
  build_families();
  write_subject(enc_, all);
  // The names are set between the two writes, so the first record still shows the default letters.
  // Names count from 1: 4 replaces d and 8 replaces h.
  recstore::set_flag_name(store().header(), 4, "Veteran");  // 7 characters, no '$'
  recstore::set_flag_name(store().header(), 8, "a@b\x0B");
  write_subject(enc_, some);
  EXPECT_EQ(output(),
            "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n1 ATTR *,a,b,c,d,e,f,g,h\n"
            "0 @R2@ INDI \n1 SEX M\n1 NUMB 2\n1 ATTR Veteran,a@@b\xE2"
            "e\n");
}

// FAMS and FAMC lines are mixed, in rising family number, not grouped by kind. A couple married
// twice gives the child two FAMC lines, while a marriage of s to himself gives one FAMS line.
TEST_F(SubjectsTest, FamilyLinksInFamilyOrder) {
  const uint16_t father = add_subject();
  const uint16_t mother = add_subject();
  const uint16_t s = add_subject();
  const uint16_t wife1 = add_subject();
  const uint16_t wife2 = add_subject();
  const uint16_t ghost = add_subject();
  recstore::put_le16(subject(ghost) + sf::kNumber, 0);  // not in use
  const uint16_t half = add_subject();
  set_parents(s, father, mother);
  set_parents(half, ghost, mother);
  add_marriage(s, wife1);        // F0
  add_marriage(father, mother);  // F1
  add_marriage(s, wife2);        // F2
  add_marriage(father, mother);  // F3: the same couple again
  add_marriage(s, s);            // F4
  build_families();              // F5: (0, mother) for the half sibling
  // Five marriages plus one family made from parents. The parents of s already have F1, so they
  // add none; the unused father of the half sibling counts as 0, which makes a new couple.
  ASSERT_EQ(enc_.families.count(), 6);
  write_subject(enc_, s);
  write_subject(enc_, half);
  write_subject(enc_, mother);
  EXPECT_EQ(output(),
            "0 @R3@ INDI \n1 SEX M\n1 NUMB 3\n"
            "1 FAMS @F0@\n1 FAMC @F1@\n1 FAMS @F2@\n1 FAMC @F3@\n1 FAMS @F4@\n"
            "0 @R7@ INDI \n1 SEX M\n1 NUMB 7\n1 FAMC @F5@\n"
            "0 @R2@ INDI \n1 SEX M\n1 NUMB 2\n1 FAMS @F1@\n1 FAMS @F3@\n1 FAMS @F5@\n");
}

TEST_F(SubjectsTest, TitleRecord) {
  const uint16_t author = add_subject();
  const uint16_t title = add_title(9);
  const uint16_t repository = add_subject();
  const uint16_t empty = add_title(10);
  const uint16_t orphan = add_title(11);
  const uint16_t gone = add_subject();
  recstore::put_le16(subject(gone) + sf::kNumber, 0);

  set_name(title, {"History", "of", "Salem"}, 2);  // a title shows no slashes
  uint8_t* t = subject(title);
  recstore::NameWords words = recstore::unpack_name_words(t);
  // In a title, word 5 is the call number: the underscore becomes a blank and '@' is doubled,
  // giving "F 123@@4".
  words.words[5] = word("F_123@4");
  recstore::pack_name_words(subject(title), words);
  const uint16_t publication = place({"Boston", "Mass."});
  const uint16_t series = place({"Essex Papers"});
  // Fetched again, since place() has added to the store after the earlier fetch.
  t = subject(title);
  t[sf::kChanged] = 0x00;
  t[sf::kChanged + 1] = 0xC1;
  put_be16(t + sf::kAuthor, author);
  put_be16(t + sf::kRepository, repository);
  put_be16(t + sf::kPublication, publication);
  put_be16(t + sf::kSeries, series);
  // Exactly 12 characters without a terminator; the zeros from add_title end the text. Here '@' is
  // not doubled, unlike in CALN.
  std::memcpy(t + sf::kAbbreviation, "Hist@Salem \x0B", 12);
  set_refn(title, {0x21});
  // Author and repository not in use give no lines.
  put_be16(subject(orphan) + sf::kAuthor, gone);
  put_be16(subject(orphan) + sf::kRepository, gone);
  build_families();
  write_subject(enc_, title);
  write_subject(enc_, empty);
  write_subject(enc_, orphan);
  EXPECT_EQ(output(),
            "0 @R2@ TITL History of Salem\n1 CHAN \n2 DATE 12 JAN 1990\n1 NUMB 9\n"
            "1 AUTH @R1@\n1 CALN F 123@@4\n1 REFN A\n1 PUBL Boston, Mass.\n"
            "1 SERS Essex Papers\n1 ABBR Hist@Salem \xE2"
            "e\n1 REPO @R3@\n"
            "0 @R4@ TITL \n1 NUMB 10\n"
            "0 @R5@ TITL \n1 NUMB 11\n");
}

TEST_F(SubjectsTest, AnAbbreviationOf24CharactersHasNoEnd) {
  const uint16_t title = add_title(1);
  // Fills the field to its last byte and leaves out the literal's terminating zero, so no zero
  // byte lies inside it.
  std::memcpy(subject(title) + sf::kAbbreviation, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  put_be16(subject(title) + sf::kAuthor, 0);  // the bytes after the field
  build_families();
  write_subject(enc_, title);
  EXPECT_EQ(output(), "0 @R1@ TITL \n1 NUMB 1\n1 ABBR ABCDEFGHIJKLMNOPQRSTUVWX\n");
}

TEST_F(SubjectsTest, AReferenceBeyondTheSubjectsStops) {
  const uint16_t title = add_title(1);
  put_be16(subject(title) + sf::kRepository, 99);
  const uint16_t s = add_subject();
  build_families();
  // Set only after build_families, so the family phases do not meet the bad number and the stop
  // comes from write_subject.
  set_parents(s, 0, 99);
  for (const uint16_t stopping : {title, s}) {
    int code = 0;
    EXPECT_EQ(
        encoder_test::stop_output([&] { write_subject(enc_, stopping); }, &code, &enc_.writer),
        "\nFatal -- Can't get subject pointer\n\n")
        << stopping;
    EXPECT_EQ(code, encoder::kExitFatal) << stopping;
  }
}

// The external text lines come last: records the calls it gets.
std::vector<std::string> g_text_calls;
// Logs the call and also writes a line, so a test can check both who was called for and where the
// line lands.
void record_text_lines(encoder::Encoder& enc, uint16_t s, encoder::records::TextLines which) {
  const bool title = which == encoder::records::TextLines::kTitle;
  g_text_calls.push_back((title ? "title " : "individual ") + std::to_string(s));
  enc.write_line(1, nullptr, title ? "TEXT" : "NOTE", "from the text file");
}

TEST_F(SubjectsTest, TextLinesComeLast) {
  g_text_calls.clear();
  const uint16_t s = add_subject();
  const uint16_t mother = add_subject();
  set_parents(s, 0, mother);
  const uint16_t title = add_title(5);
  build_families();
  write_subject(enc_, s);  // the text files' own writer: no files, no lines
  // Replaced only after the first write, which is why g_text_calls holds one entry for the
  // individual although it is written twice.
  enc_.text_lines = encoder::records::TextLinesWriter(record_text_lines);
  write_subject(enc_, s);
  write_subject(enc_, title);
  EXPECT_EQ(g_text_calls, (std::vector<std::string>{"individual 1", "title 3"}));
  EXPECT_EQ(output(),
            "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n1 FAMC @F0@\n"
            "0 @R1@ INDI \n1 SEX M\n1 NUMB 1\n1 FAMC @F0@\n1 NOTE from the text file\n"
            "0 @R3@ TITL \n1 NUMB 5\n1 TEXT from the text file\n");
}

// The Encoder as the records phase has it: its own text lines writer reads
// the files beside the database, at the end of each record. Each way in to
// the individual's writer gives its SOUR and NOTE lines; a title record its
// TEXT lines.
TEST_F(SubjectsTest, TextFileLinesComeThroughTheEncodersWriter) {
  // Numbers 12 and 13 differ from record numbers 1 and 2, so the files are found only if named by
  // the former.
  const uint16_t s = add_subject(12);
  const uint16_t title = add_title(13);
  encoder_test::write_file(dir_.at("FAR00012.SRC"), "a source\n");
  encoder_test::write_file(dir_.at("FAR00012.TXT"), "a note\nits second line\n");
  encoder_test::write_file(dir_.at("FAR00013.SRC"), "a title text\n");
  build_families();
  const std::string individual =
      "0 @R1@ INDI \n1 SEX M\n1 NUMB 12\n1 SOUR a source\n1 NOTE a note\n2 CONT its second line\n";
  struct Way {
    const char* name;
    std::function<void()> write;
    std::string lines;
  } ways[] = {
      {"write_subject", [&] { write_subject(enc_, s); }, individual},
      {"write_individual",
       [&] {
         uint8_t copy[sf::kSize];
         std::memcpy(copy, subject(s), sizeof copy);
         encoder::records::write_individual(enc_, s, copy);
       },
       individual},
      {"a title record", [&] { write_subject(enc_, title); },
       "0 @R2@ TITL \n1 NUMB 13\n1 TEXT a title text\n"},
  };
  for (const Way& way : ways) {
    // output() closes the writer, so each way opens the file anew and is compared with its own
    // lines alone.
    ASSERT_TRUE(enc_.writer.open(dir_.at("OUT.GED")));
    way.write();
    EXPECT_EQ(output(), way.lines) << way.name;
  }
}

}  // namespace
