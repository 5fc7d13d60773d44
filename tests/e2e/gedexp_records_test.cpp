// gedexp on a small database: the INDI, title and FAM records it writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/lexicon.h"
#include "recstore/places.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace {

using recstore::RecordKind;
namespace sf = recstore::subject;

// Gives an empty string for a file that cannot be opened, so a missing output shows up as a failed
// comparison.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds a database in memory, writes it to a directory of its own and runs the real gedexp on it.
// Tests add their records first and call run_gedexp last.
class GedexpRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/gxr.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    store_.set_format_version(2);
    recstore::init_header(store_);
    // Set after init_header so that the version 2 magic is the value that stands in the header.
    recstore::put_le16(store_.header() + recstore::header::kMagic, recstore::header::kMagicV2);
  }
  void TearDown() override {
    store_.release_store();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // The number is set equal to the record's position, so "@R3@" and "1 NUMB 3" agree for Subjects
  // made here.
  uint16_t add_subject() {
    uint16_t n = 0;
    EXPECT_EQ(store_.add_record(RecordKind::Subject, &n), recstore::StoreError::kOk);
    uint8_t* s = store_.record_ptr(RecordKind::Subject, n);
    recstore::init_subject(s);
    recstore::put_le16(s + sf::kNumber, n);
    return n;
  }
  // Looks the record up afresh on each call, so callers need not hold a pointer while they add
  // records.
  uint8_t* subject(uint16_t n) { return store_.record_ptr(RecordKind::Subject, n); }
  void name(uint16_t s, const char* given, const char* surname) {
    recstore::NameWords words;
    EXPECT_EQ(recstore::intern_text(store_, RecordKind::NameChunk, given, &words.words[0]),
              recstore::StoreError::kOk);
    EXPECT_EQ(recstore::intern_text(store_, RecordKind::NameChunk, surname, &words.words[1]),
              recstore::StoreError::kOk);
    words.form = 6;  // word 1 is the surname
    recstore::pack_name_words(subject(s), words);
  }
  // Fills slot 0, which is written as BIRT. Months count from 0, so 1850, 2, 12 is 12 MAR 1850;
  // month 1 with day 31 comes out as the year alone. Place 0 gives no PLAC line.
  void born(uint16_t s, uint16_t year, uint8_t month_index, uint8_t day, uint16_t place) {
    uint8_t* slot = subject(s) + sf::slot_offset(0);
    recstore::pack_date(slot, recstore::DateParts{year, month_index, day, 2});
    recstore::put_be16(slot + recstore::slot::kPlace, place);
  }

  // Writes the database and a dictionary, runs gedexp FAMILY there and
  // returns the output from the first individual or title on.
  std::string run_gedexp() {
    platform::File db;
    EXPECT_TRUE(db.open_host(dir_ + "/FAMILY.EDB", platform::OpenMode::Write));
    EXPECT_EQ(recstore::write_database(store_, db), recstore::StoreError::kOk);
    // Closed before the program starts, since gedexp opens the same file by itself.
    db.close();
    const std::vector<uint8_t> lexicon = recstore::build_lexicon({"Salem", "History"});
    std::ofstream(dir_ + "/LEXICON.OVL", std::ios::binary)
        .write(reinterpret_cast<const char*>(lexicon.data()),
               static_cast<std::streamsize>(lexicon.size()));
    // ORVALE3 is taken out of the environment so that the caller's setting does not reach the run,
    // and with /dev/null as input a prompt meets end of file instead of waiting.
    const std::string command =
        "cd '" + dir_ + "' && env -u ORVALE3 '" ORV_GEDEXP "' FAMILY </dev/null >console.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(dir_ + "/console.txt");
    const std::string ged = read_file(dir_ + "/FAMILY.GED");
    // The header's lines are left out by starting at the first "0 @R" record; the 2 steps over the
    // "\r\n" before it. Without such a record the whole file is returned, so the failure shows it.
    const size_t first = ged.find("\r\n0 @R");
    return first == std::string::npos ? ged : ged.substr(first + 2);
  }

  std::string dir_;
  recstore::RecordStore store_;
};

TEST_F(GedexpRecords, IndividualsTitlesAndFamilies) {
  uint16_t essex = 0;
  uint16_t salem = 0;
  // Salem is interned with Essex as its parent, and the PLAC line joins the chain: "Salem, Essex,
  // Mass.".
  ASSERT_EQ(recstore::intern_place(store_, "Essex, Mass.", 0, &essex), recstore::StoreError::kOk);
  ASSERT_EQ(recstore::intern_place(store_, "Salem", essex, &salem), recstore::StoreError::kOk);
  const uint16_t john = add_subject();
  name(john, "John", "Smith");
  born(john, 1850, 2, 12, salem);
  const uint16_t mary = add_subject();
  name(mary, "Mary", "Brown");
  subject(mary)[sf::kFlags] |= sf::kFemaleBit;
  // Two children, the later born first in the file.
  for (uint16_t year : {1880, 1878}) {
    const uint16_t c = add_subject();
    recstore::put_be16(subject(c) + sf::kFather, john);
    recstore::put_be16(subject(c) + sf::kMother, mary);
    born(c, year, 1, 31, 0);
  }
  uint16_t title = 0;
  // Added directly, without add_subject and its init_subject, and expected as a TITL record. Its
  // number 9 differs from its position 5, which keeps "@R5@" and "1 NUMB 9" apart.
  ASSERT_EQ(store_.add_record(RecordKind::Subject, &title), recstore::StoreError::kOk);
  recstore::put_le16(subject(title) + sf::kNumber, 9);
  recstore::put_be16(subject(title) + sf::kAuthor, john);

  // No marriage is stored: family @F0@ and both FAMS lines follow from the father and mother set
  // in the children.
  EXPECT_EQ(run_gedexp(),
            "0 @R1@ INDI \r\n1 NAME John/Smith/\r\n1 SEX M\r\n1 NUMB 1\r\n1 BIRT \r\n"
            "2 DATE 12 MAR 1850\r\n2 PLAC Salem, Essex, Mass.\r\n2 QUAY 2\r\n"
            "1 FAMS @F0@\r\n"
            "0 @R2@ INDI \r\n1 NAME Mary/Brown/\r\n1 SEX F\r\n1 NUMB 2\r\n1 FAMS @F0@\r\n"
            "0 @R3@ INDI \r\n1 SEX M\r\n1 NUMB 3\r\n1 BIRT \r\n2 DATE 1880\r\n2 QUAY 2\r\n"
            "1 FAMC @F0@\r\n"
            "0 @R4@ INDI \r\n1 SEX M\r\n1 NUMB 4\r\n1 BIRT \r\n2 DATE 1878\r\n2 QUAY 2\r\n"
            "1 FAMC @F0@\r\n"
            "0 @R5@ TITL \r\n1 NUMB 9\r\n1 AUTH @R1@\r\n"
            "0 @F0@ FAM \r\n1 HUSB @R1@\r\n1 WIFE @R2@\r\n1 CHIL @R4@\r\n1 CHIL @R3@\r\n"
            "0 TRLR \r\n");
}

}  // namespace
