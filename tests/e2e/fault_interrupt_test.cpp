// The interrupt key (SIGINT, SIGQUIT, SIGTERM) during whole runs of gedimp
// and gedexp: exit code 2, the abort text, what was written before the
// signal kept, nothing written after it.
//
// A run is caught in a phase deterministically: either at a /P pause, which
// waits for a key, or by giving the program far more console output than a
// pipe holds and no longer reading it, so that it cannot leave the phase
// before the signal is there.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_util.h"
#include "gedexp_util.h"

namespace {

using fault_test::ends_with;
using fault_test::Program;
using fault_test::Result;
using gedexp_test::exists;
using gedexp_test::read_file;

const std::string kDecoderAbort = "\nAborted by user";
const std::string kEncoderAbort = "\nAborted by user\n";
const std::string kFirstPause = "You may remove the GEDCOM disk now. Press any key to continue.\n";
const std::string kDatabasePause = "Ready to write FAMILY.EDB. Press any key when ready.\n";
const std::string kTextPause = "Ready to write text files. Press any key when ready.\n";

// Two people with notes, so that the run has text files to write.
const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 NOTE A note of John\n2 CONT and its second line\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 NOTE A note of Mary\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1875\n"
    "0 TRLR\n";

class DecoderInterrupt : public ::testing::Test {
 protected:
  void SetUp() override {
    gedexp_test::write_lexicon(dir_.path());
    gedexp_test::write_file(dir_.at("family.ged"), kFamily);
    // The same run without a signal: what the files must be.
    Result whole = run({"family"});
    ASSERT_EQ(whole.exit_code, 0) << whole.out;
    database_ = read_file(dir_.at("FAMILY.EDB"));
    ASSERT_FALSE(database_.empty());
    ASSERT_TRUE(exists(dir_.at("FAR00001.TXT")));
    for (const char* name : {"FAMILY.EDB", "FAR00001.TXT", "FAR00002.TXT"}) {
      std::remove(dir_.at(name).c_str());
    }
  }
  Result run(const std::vector<std::string>& args, const std::string& keys = "") {
    return fault_test::run(ORV_GEDIMP, dir_.path(), dir_.path(), args, {}, keys);
  }
  // Runs with /P, presses a key at each of the first `keys` pauses, and sends
  // `sig` while the program waits at the pause after them.
  Result interrupt_at(const std::vector<std::string>& pauses, int sig) {
    Program p(ORV_GEDIMP, dir_.path(), dir_.path(), {"family", "/P"});
    for (size_t i = 0; i < pauses.size(); ++i) {
      EXPECT_TRUE(p.wait_for_err(pauses[i])) << pauses[i];
      if (i + 1 < pauses.size()) p.send("k");
    }
    p.signal(sig);
    return p.finish();
  }

  gedexp_test::TempDir dir_;
  std::string database_;
};

TEST_F(DecoderInterrupt, BeforeTheDatabaseIsWrittenLeavesItEmpty) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM}) {
    Result r = interrupt_at({kFirstPause, kDatabasePause}, sig);
    EXPECT_EQ(r.exit_code, 2) << sig;
    EXPECT_EQ(r.err, kFirstPause + kDatabasePause + kDecoderAbort) << sig;
    EXPECT_TRUE(ends_with(r.out, "Numbering Records\nWriting ORVALE III file\n")) << r.out;
    // The file was opened before the pause and nothing was written to it.
    EXPECT_TRUE(exists(dir_.at("FAMILY.EDB")));
    EXPECT_EQ(read_file(dir_.at("FAMILY.EDB")), "") << sig;
    EXPECT_FALSE(exists(dir_.at("FAR00001.TXT"))) << sig;
    std::remove(dir_.at("FAMILY.EDB").c_str());
  }
}

// The same stops over the database of an earlier run: it stays as it was,
// and nothing of the new one is left beside it.
TEST_F(DecoderInterrupt, AtTheDatabasePauseAnEarlierDatabaseStaysWhole) {
  const std::string earlier = "the database of an earlier run";
  for (const bool no_key : {false, true}) {
    gedexp_test::write_file(dir_.at("FAMILY.EDB"), earlier);
    // No key at all at the pause ends the run as the interrupt key does.
    Result r =
        no_key ? run({"family", "/P"}, "k") : interrupt_at({kFirstPause, kDatabasePause}, SIGINT);
    EXPECT_EQ(r.exit_code, 2) << no_key;
    EXPECT_EQ(r.err, kFirstPause + kDatabasePause + kDecoderAbort) << no_key;
    EXPECT_EQ(read_file(dir_.at("FAMILY.EDB")), earlier) << no_key;
    EXPECT_FALSE(exists(dir_.at("FAMILY.EDB.PARTIAL"))) << no_key;
  }
}

// The new database is in place, so the text files of an older tree beside
// it (its numbers 1 and 7) go: they would be the new people's notes.
TEST_F(DecoderInterrupt, BeforeTheTextFilesKeepsTheDatabaseAndNoOldText) {
  for (const char* old : {"FAR00001.TXT", "FAR00007.SRC"}) {
    gedexp_test::write_file(dir_.at(old), "a text of the older tree\r\n");
  }
  gedexp_test::write_file(dir_.at("FAX00001.TXT"), "another stem");
  Result r = interrupt_at({kFirstPause, kDatabasePause, kTextPause}, SIGINT);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, kFirstPause + kDatabasePause + kTextPause + kDecoderAbort);
  EXPECT_EQ(r.out.find("Writing Text Files"), std::string::npos);
  EXPECT_TRUE(read_file(dir_.at("FAMILY.EDB")) == database_) << "the database is complete";
  EXPECT_FALSE(exists(dir_.at("FAR00001.TXT")));
  EXPECT_FALSE(exists(dir_.at("FAR00002.TXT")));
  EXPECT_FALSE(exists(dir_.at("FAR00007.SRC")));
  EXPECT_EQ(read_file(dir_.at("FAX00001.TXT")), "another stem");
}

// Stopped before its database replaced the old one, the run leaves the old
// tree's text files with it.
TEST_F(DecoderInterrupt, AtTheDatabasePauseTheOldTextsStayWithTheOldDatabase) {
  gedexp_test::write_file(dir_.at("FAMILY.EDB"), "the database of an earlier run");
  gedexp_test::write_file(dir_.at("FAR00007.TXT"), "its text\r\n");
  Result r = interrupt_at({kFirstPause, kDatabasePause}, SIGINT);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(read_file(dir_.at("FAR00007.TXT")), "its text\r\n");
}

TEST_F(DecoderInterrupt, DuringPassThreeStopsBeforeAnyFile) {
  // Every _X line is reported in pass 3 (201): far more output than a pipe
  // holds, so the program is still in pass 3 when the signal comes.
  std::string big = "0 HEAD\n";
  for (int i = 0; i < 60000; ++i) big += "1 _X value\n";
  big += "0 TRLR\n";
  gedexp_test::write_file(dir_.at("big.ged"), big);
  Program p(ORV_GEDIMP, dir_.path(), dir_.path(), {"big"});
  ASSERT_TRUE(p.wait_for_out("Starting Pass 3\n"));
  p.signal(SIGINT);
  Result r = p.finish();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, kDecoderAbort);
  EXPECT_EQ(r.out.find("Numbering Records"), std::string::npos);
  EXPECT_LT(r.out.size(), 60000u * 30) << "the pass ran to its end";
  EXPECT_FALSE(exists(dir_.at("BIG.EDB")));
}

// gedexp in its family phase: 12000 couples give 12000 FAM records and far
// more counter output than a pipe holds. Without a file of the output's
// name the output keeps the complete lines of the run so far; a file that
// was there stays as it was, and the lines are kept beside it.
TEST(EncoderInterrupt, DuringTheFamilyPhaseKeepsCompleteLinesOfTheRunSoFar) {
  gedexp_test::TempDir dir;
  gedexp_test::write_lexicon(dir.path());
  gedexp_test::Database db;
  constexpr uint16_t kCouples = 12000;  // 120 KB of counters
  for (uint16_t i = 1; i <= 2 * kCouples; ++i) db.subject(i);
  for (uint16_t i = 1; i <= kCouples; ++i) {
    db.marriage(i, static_cast<uint16_t>(2 * i - 1), static_cast<uint16_t>(2 * i));
  }
  db.write(dir.at("MANY.EDB"));
  Result whole = fault_test::run(ORV_GEDEXP, dir.path(), dir.path(), {"many"});
  ASSERT_EQ(whole.exit_code, 0);
  const std::string full = read_file(dir.at("MANY.GED"));
  ASSERT_TRUE(ends_with(full, "0 TRLR \r\n"));

  const std::string kept = "Partial output kept in MANY.GED.PARTIAL; MANY.GED is unchanged.\n";
  for (const bool file_before : {false, true}) {
    std::remove(dir.at("MANY.GED").c_str());
    if (file_before) gedexp_test::write_file(dir.at("MANY.GED"), full);
    Program p(ORV_GEDEXP, dir.path(), dir.path(), {"many"});
    ASSERT_TRUE(p.wait_for_out("Writing Families ------------     "));
    p.signal(SIGINT);
    Result r = p.finish();
    EXPECT_EQ(r.exit_code, 2) << file_before;
    EXPECT_EQ(r.err, kEncoderAbort) << file_before;
    EXPECT_EQ(r.out.find("Writing Trailer"), std::string::npos) << file_before;
    EXPECT_EQ(ends_with(r.out, kept), file_before) << r.out.substr(r.out.size() - 100);
    EXPECT_FALSE(exists(dir.at("MANY.BAK"))) << file_before;
    const std::string partial_name = file_before ? "MANY.GED.PARTIAL" : "MANY.GED";
    EXPECT_EQ(exists(dir.at("MANY.GED.PARTIAL")), file_before);
    if (file_before) {
      EXPECT_TRUE(read_file(dir.at("MANY.GED")) == full) << "the old file changed";
    }
    const std::string part = read_file(dir.at(partial_name));
    ASSERT_LT(part.size(), full.size()) << file_before;
    EXPECT_EQ(full.compare(0, part.size(), part), 0) << "the output is the start of a whole run's";
    EXPECT_TRUE(ends_with(part, "\r\n")) << "no partial line";
    EXPECT_NE(part.find("0 @F0@ FAM"), std::string::npos);
  }
}

}  // namespace
