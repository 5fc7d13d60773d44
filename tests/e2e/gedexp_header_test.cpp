// gedexp's header, submitter and submission records, from the command line
// through SUBDATA.HDR beside the database and the memorandum file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gedexp_util.h"
#include "recstore/coding.h"
#include "recstore/format.h"

namespace {

using gedexp_test::Database;
using gedexp_test::RunResult;
using gedexp_test::TempDir;

// The util's SOURCE_DATE_EPOCH, 825379200, is 27 FEB 1996 00:00 UTC.
constexpr const char* kDate = "1 DATE 27 FEB 1996\r\n";

// An image of SUBDATA.HDR: 243 bytes, zero except for the first byte, the name from byte 12 and
// the phone from byte 180. A name over 168 characters would run into the phone, and a phone over
// 63 would lengthen the file.
std::string submitter_file(const std::string& name, const std::string& phone) {
  std::string bytes(243, '\0');
  bytes[0] = static_cast<char>(192);
  bytes.replace(12, name.size(), name);
  bytes.replace(180, phone.size(), phone);
  return bytes;
}

class GedexpHeader : public ::testing::Test {
 protected:
  GedexpHeader() {
    gedexp_test::write_lexicon(dir_.path());
    // Numbers 5 and 17 differ from the record positions 1 and 2, so the tests can tell a Subject's
    // number from its @R identifier.
    db_.subject(5);
    db_.subject(17);
    // Comes out as "2 NUMB 42" below the FILE line.
    recstore::put_le16(db_.store().header() + recstore::header::kFileNumber, 42);
  }
  // The lines of the file up to its first record after the header ones.
  static std::string header_part(const std::string& ged) {
    // Looks only at what follows a line end, so the HEAD line itself never ends the part. The
    // result keeps its last "\r\n"; without a later record the whole text is returned.
    size_t at = 0;
    for (;;) {
      const size_t next = ged.find("\r\n", at);
      if (next == std::string::npos) return ged;
      at = next + 2;
      const std::string rest = ged.substr(at, 12);
      if (rest.rfind("0 ", 0) == 0 && rest.rfind("0 @S1@ SUBM", 0) != 0 &&
          rest.rfind("0 SUBN", 0) != 0) {
        return ged.substr(0, at);
      }
    }
  }
  TempDir dir_;
  Database db_;
};

TEST_F(GedexpHeader, SubmitterMemoAndSubmissionBesideADatabaseInASubdirectory) {
  ASSERT_EQ(std::system(("mkdir " + dir_.at("gen")).c_str()), 0);
  db_.write(dir_.at("gen/family.edb"));
  // The submitter file lies beside the database in gen, while the memorandum and the output are
  // named relative to the directory of the run.
  gedexp_test::write_file(dir_.at("gen/subdata.hdr"), submitter_file("Ann@Home", "555"));
  gedexp_test::write_file(dir_.at("memo.txt"), "first\nsecond");
  // /daa17 asks for the ancestors of number 17, the second Subject, hence "1 INDI @R2@" at the end
  // of the expected text.
  const RunResult r = gedexp_test::run_gedexp(
      dir_.path(), dir_.path(), {"gen/family", "out", "/Mmemo.txt", "/daa17", "/ci", "/dp"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Writing header to OUT.GED\n"), std::string::npos) << r.out;
  EXPECT_EQ(header_part(gedexp_test::read_file(dir_.at("OUT.GED"))),
            std::string("0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DEST PAF\r\n") + kDate +
                "1 CHAR IBMPC\r\n1 FILE OUT.GED\r\n2 NUMB 42\r\n"
                "0 @S1@ SUBM \r\n1 NAME Ann@Home\r\n1 PHON 555\r\n"
                "1 COMM first\r\n2 CONT second\r\n"
                "0 SUBN \r\n1 TYPE Ancestor\r\n1 INDI @R2@\r\n");
}

// Each case stops at a different point, and `written` is the exact content of the output by then.
// An empty `written` means that no output file may exist.
TEST_F(GedexpHeader, FatalStopsKeepWhatWasWritten) {
  db_.write(dir_.at("FAMILY.EDB"));
  struct Case {
    const char* option;
    bool subdata;
    const char* text;
    std::string written;
  };
  // /DN stops where the DEST line would come. /DAD99 gets as far as the submission's TYPE line,
  // since neither Subject has number 99.
  const Case cases[] = {
      {"/DN", true, "This option is not supported.", "0 HEAD \r\n1 SOUR ORVALEIII\r\n"},
      // SUBDATA.HDR is looked for before any output is created.
      {"/DA", false, "SUBDATA.HDR not found. This file is required for ANSTFILE or NPS", ""},
      {"/DAD99", true, "Specified starting individual record number not found",
       std::string("0 HEAD \r\n1 SOUR ORVALEIII\r\n1 DEST ANSTFILE\r\n") + kDate +
           "1 CHAR ANSEL\r\n1 FILE FAMILY.GED\r\n2 NUMB 42\r\n0 @S1@ SUBM \r\n1 NAME Ann\r\n"
           "0 SUBN \r\n1 TYPE Descendant\r\n"},
  };
  for (const Case& c : cases) {
    // The cases share one directory, so files of the case before must go, or /DA would find a
    // SUBDATA.HDR.
    std::remove(dir_.at("SUBDATA.HDR").c_str());
    std::remove(dir_.at("FAMILY.GED").c_str());
    if (c.subdata) gedexp_test::write_file(dir_.at("SUBDATA.HDR"), submitter_file("Ann", ""));
    const RunResult r = gedexp_test::run_gedexp(dir_.path(), dir_.path(), {"family", c.option});
    EXPECT_EQ(r.exit_code, 4) << c.option;
    const std::string fatal = std::string("\nFatal -- ") + c.text + "\n\n";
    // Must stop the test here: with a shorter output the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(r.out.size(), fatal.size()) << c.option;
    EXPECT_EQ(r.out.substr(r.out.size() - fatal.size()), fatal) << c.option;
    EXPECT_EQ(gedexp_test::exists(dir_.at("FAMILY.GED")), !c.written.empty()) << c.option;
    EXPECT_EQ(gedexp_test::read_file(dir_.at("FAMILY.GED")), c.written) << c.option;
  }
}

}  // namespace
