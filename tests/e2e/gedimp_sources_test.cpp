// gedimp on files with sources, titles, submitters and notes: what reaches
// the database, and whole real-world files, which must convert without a
// crash, a hang or a sanitizer report.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "gedimp_run_util.h"
#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/store.h"
#include "roundtrip_e2e_util.h"
#include "tests/support/ci_skip.h"
#include "tests/support/loaded_database.h"
#include "tests/support/scratch.h"

namespace gedimp_test {
namespace {

using recstore::RecordKind;
namespace subj = recstore::subject;

// A database file loaded the way gedexp loads it.
class Database : public test_support::LoadedDatabase {
 public:
  using LoadedDatabase::LoadedDatabase;
  const uint8_t* subject(uint16_t n) { return record(RecordKind::Subject, n); }
  // Reads word i of a footnote, counted from 0; the footnotes themselves are numbered from 1.
  uint16_t word(uint16_t footnote, unsigned i) {
    return recstore::footnote_word(record(RecordKind::Footnote, footnote), i);
  }
  // The text of a NoteChunk word (16383 + chunk).
  std::string note(uint16_t word) {
    // Word 16384 gives chunk 1. A word with the 0x8000 bit set must have it masked off first, or
    // the subtraction gives a wrong chunk number.
    return chunk_text(RecordKind::NoteChunk, static_cast<uint16_t>(word - 16383));
  }
};

using test_support::read_file;

// A limit on the CPU time of the programs started while it lives, so that a
// loop that never ends is killed (SIGXCPU) instead of hanging the tests.
class CpuLimit {
 public:
  // Child processes inherit the limit, so this object must exist before the program is started.
  // Only the soft limit is changed, which lets the destructor put the old one back.
  explicit CpuLimit(rlim_t seconds) {
    getrlimit(RLIMIT_CPU, &saved_);
    struct rusage used {};
    getrusage(RUSAGE_SELF, &used);
    struct rlimit limit = saved_;
    // RLIMIT_CPU counts from the start of a process, so the time the test process has already used
    // is added; otherwise a long test run could be killed itself. With 3 s user, 1 s system and
    // 120 asked for, the limit is 124.
    limit.rlim_cur = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + seconds;
    // setrlimit refuses a soft limit above the hard one, which would leave no new limit in force,
    // so the value is cut down to the hard limit.
    if (saved_.rlim_max != RLIM_INFINITY && limit.rlim_cur > saved_.rlim_max) {
      limit.rlim_cur = saved_.rlim_max;
    }
    setrlimit(RLIMIT_CPU, &limit);
  }
  ~CpuLimit() { setrlimit(RLIMIT_CPU, &saved_); }

 private:
  struct rlimit saved_ {};
};

class GedimpSources : public ::testing::Test {
 protected:
  void SetUp() override { dir.write_lexicon(); }
  ScratchDir dir;
};

// Follows one person through both kinds of citation: a pointer to a SOUR record, which itself
// points to a title, and a source text written directly under the birth. The note goes to a text
// file instead of the database.
TEST_F(GedimpSources, CitationsTitlesAndNotesReachTheirPlaces) {
  dir.write("family.ged",
            "0 HEAD\r\n1 SOUR PAF\r\n1 CHAR ANSEL\r\n0 SUBM\r\n1 NAME Ann\r\n"
            "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SOUR @S1@\r\n1 BIRT\r\n2 DATE 12 MAR 1850\r\n"
            "2 SOUR Parish register, p. 12\r\n1 NOTE Came over.\r\n2 CONT In 1772.\r\n"
            "0 @S1@ SOUR Letter of 1850\r\n1 TITL @T1@\r\n"
            "0 @T1@ TITL Old Deeds\r\n1 AUTH John Doe\r\n0 TRLR\r\n");
  Outcome r = run_gedimp(dir.path(), dir.path(), {"family"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // The comparison is exact, so a single numbered message about this input would fail the test.
  EXPECT_EQ(r.out, std::string(kBannerLines) + kDefaultOptionLines +
                       "Starting Pass 1\nStarting Pass 2\nStarting Pass 3\n"
                       "Source is PAF\nSubmitter is: \n  Name: Ann\n"
                       "Numbering Records\nWriting ORVALE III file\nWriting Text Files\n");

  Database db(dir.at("FAMILY.EDB"));
  // I1 and T1 from pass 1, the author made by AUTH.
  ASSERT_EQ(db.count(RecordKind::Subject), 3);
  // S1 becomes a footnote, not a subject, and the text under BIRT makes the second one. Both
  // counts are asserted because the checks below read these records by number.
  ASSERT_EQ(db.count(RecordKind::Footnote), 2);
  EXPECT_EQ(recstore::get_be16(db.subject(1) + subj::kSource), 1);
  // The birth is in slot 0 and has its own source field, apart from that of the person.
  EXPECT_EQ(recstore::get_be16(db.subject(1) + subj::slot_offset(0) + recstore::slot::kSource), 2);
  EXPECT_TRUE(recstore::is_title_record(db.subject(2)));
  EXPECT_EQ(recstore::get_be16(db.subject(2) + subj::kAuthor), 3);
  // Footnote 1: Letter of 1850, then the title record.
  EXPECT_EQ(db.note(db.word(1, 0)), "Letter");
  EXPECT_EQ(db.note(db.word(1, 1)), "of");
  // A number in the text is stored as its own value, without a chunk.
  EXPECT_EQ(db.word(1, 2), 1850);
  // A reference to a title is 20480 plus its subject number, here T1 as subject 2; the zero after
  // it ends the footnote.
  EXPECT_EQ(db.word(1, 3), 20480 + 2);
  EXPECT_EQ(db.word(1, 4), 0);
  // Footnote 2: Parish register, p. 12.
  EXPECT_EQ(db.note(db.word(2, 0)), "Parish");
  // The comma after "register" shows as the high bit of its word, so the bit is checked first and
  // then removed for the lookup. Word 2, the "p.", is not checked.
  EXPECT_EQ(db.word(2, 1) & 0x8000, 0x8000);
  EXPECT_EQ(db.note(db.word(2, 1) & 0x7FFF), "register");
  EXPECT_EQ(db.word(2, 3), 12);

  // The subject's number is read low byte first, unlike the source and author fields above. It
  // names the text file: number 1 gives FAR00001.TXT.
  const uint16_t number = recstore::get_le16(db.subject(1) + subj::kNumber);
  char name[32];
  std::snprintf(name, sizeof name, "FAR%05u.TXT", number);
  // CONT starts a new line in the text file, and each line ends in CR LF.
  EXPECT_EQ(dir.read(name), "Came over.\r\nIn 1772.\r\n");
}

TEST_F(GedimpSources, TheDemoSampleConverts) {
  const std::string sample = std::string(ORV_SOURCE_DIR) + "/data/sample.ged";
  dir.write("sample.ged", read_file(sample));
  // ORVALE3 goes before the current directory, so this run takes the dictionary from the build
  // tree and not the four-word one that SetUp wrote.
  Outcome r = run_gedimp(dir.path(), std::string(ORV_BINARY_DIR) + "/data", {"sample", "/c"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("FATAL"), std::string::npos);
  EXPECT_NE(r.out.find("Source is HANDWRITTEN\n"
                       "Destination is ORVALEIII\n"
                       "File created: 14 MAR 1996\n"
                       "File: SAMPLE.GED\n"
                       "Submitter is: \n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  Addr: 12 Orchard Lane\n"
                       "        Salem, Essex, Mass.\n"
                       "        USA\n"
                       "  Phone: 555-0142\n"
                       "  Comment: Family papers kept since 1890\n"),
            std::string::npos);
  EXPECT_TRUE(dir.exists("SAMPLE.EDB"));
  EXPECT_TRUE(dir.exists("SAMPLE.CRF"));
  Database db(dir.at("SAMPLE.EDB"));
  // Lower bounds instead of exact counts, so people or sources can be added to the sample without
  // a change here.
  EXPECT_GT(db.count(RecordKind::Subject), 20);
  EXPECT_GT(db.count(RecordKind::Footnote), 0);
}

TEST_F(GedimpSources, RealWorldFilesConvert) {
  struct RealFile {
    const char* path;
    const char* package;
  };
  const RealFile files[] = {
      {e2e::kRoyalGed, "libgedcom-perl"},
      {e2e::kGrampsSampleGed, "gramps"},
  };
  for (const RealFile& file : files) {
    SCOPED_TRACE(file.path);
    std::string gedcom;
    if (!e2e::read_example(file.path, &gedcom)) {
      // The other file is still converted; the test reports the skip (or,
      // under CI, the failure) at its end.
      test_support::skip_or_fail_under_ci(
          std::string(file.path) + " is missing: install the Debian package " + file.package +
          " (apt-get install -y " + file.package + ") to run this check");
      continue;
    }
    // Both inputs are named real.ged, so each gets a fresh directory; output left by the first
    // could otherwise satisfy the checks on the second.
    ScratchDir scratch;
    scratch.write("real.ged", gedcom);
    // Covers this iteration only: the destructor restores the old limit before the next file,
    // whose limit is then worked out anew.
    CpuLimit limit(120);
    Outcome r = run_gedimp(scratch.path(), std::string(ORV_BINARY_DIR) + "/data", {"real", "/c"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("FATAL"), std::string::npos);
    EXPECT_NE(r.out.find("Writing ORVALE III file\n"), std::string::npos);
    EXPECT_TRUE(scratch.exists("REAL.CRF"));
    Database db(scratch.at("REAL.EDB"));
    EXPECT_GT(db.count(RecordKind::Subject), 10);
  }
}

}  // namespace
}  // namespace gedimp_test
