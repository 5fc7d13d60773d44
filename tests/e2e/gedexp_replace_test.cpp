// gedexp beside the user's own GEDCOM file: a run that cannot finish leaves
// a file of the output's name exactly as it was, and a run that finishes
// keeps the file it replaces as .BAK when the run formed the output name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gedexp_util.h"
#include "tests/support/console_text.h"

namespace {

using gedexp_test::exists;
using gedexp_test::read_file;
using gedexp_test::run_gedexp;
using gedexp_test::RunResult;
using gedexp_test::write_file;

const char kOldGedcom[] =
    "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Old /Tree/\r\n0 TRLR\r\n";

std::string submitter_file() {
  std::string bytes(243, '\0');
  bytes[0] = static_cast<char>(192);
  bytes.replace(12, 3, "Ann");
  return bytes;
}

class GedexpReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    gedexp_test::write_lexicon(dir_.path());
    gedexp_test::Database db;
    db.subject(1);
    db.subject(2);
    db.subject(3, 1, 2);
    db.marriage(1, 1, 2);
    db.write(dir_.at("family.edb"));
    database_ = read_file(dir_.at("family.edb"));
    // The output of a run with no file in its way: what a replacing run writes.
    const RunResult fresh = run({"family"});
    ASSERT_EQ(fresh.exit_code, 0) << fresh.out;
    fresh_out_ = fresh.out;
    fresh_ = read_file(dir_.at("FAMILY.GED"));
    ASSERT_NE(fresh_.find("0 TRLR"), std::string::npos);
    std::remove(dir_.at("FAMILY.GED").c_str());
  }
  RunResult run(const std::vector<std::string>& args, const std::string& lexicon = "") {
    return run_gedexp(dir_.path(), lexicon.empty() ? dir_.path() : lexicon, args);
  }
  // The directory's files other than the lexicon, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const char* name : {"family.edb", "family.ged", "FAMILY.GED", "family.ged.PARTIAL",
                             "FAMILY.BAK", "family.bak", "SUBDATA.HDR", "memo.txt"}) {
      if (exists(dir_.at(name))) names.push_back(name);
    }
    return names;
  }

  gedexp_test::TempDir dir_;
  std::string database_, fresh_, fresh_out_;
};

// Each failure stops the run before it creates any output: the user's
// family.ged is left byte for byte, with nothing beside it.
TEST_F(GedexpReplace, StopsBeforeTheOutputLeaveAnExistingFileAsItWas) {
  gedexp_test::TempDir no_lexicon;
  const std::string subdata_dir = dir_.at("SUBDATA.HDR");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool damaged_database;
    bool lexicon;
    bool subdata;  // false: a directory of that name, which cannot be read
    const char* text;
  } const cases[] = {
      {"a damaged database", {"family"}, true, true, true, "unexpected EOF"},
      {"a missing dictionary", {"family"}, false, false, true, "missing or bad LEXICON.OVL"},
      {"an unreadable SUBDATA.HDR with /M",
       {"family", "/Mmemo.txt"},
       false,
       true,
       false,
       "SUBDATA.HDR not found. This file is required for memo"},
      {"a missing memorandum",
       {"family", "/Mnomemo.txt"},
       false,
       true,
       true,
       "Can't open memorandum file"},
      {"a missing memorandum, the output named",
       {"family", "family", "/Mnomemo.txt"},
       false,
       true,
       true,
       "Can't open memorandum file"},
  };
  write_file(dir_.at("memo.txt"), "a memo\n");
  for (const bool file_before : {true, false}) {
    for (const Case& c : cases) {
      std::remove(dir_.at("FAMILY.GED").c_str());
      std::remove(dir_.at("family.ged").c_str());
      if (file_before) write_file(dir_.at("family.ged"), kOldGedcom);
      write_file(dir_.at("family.edb"),
                 c.damaged_database ? database_.substr(0, database_.size() - 7) : database_);
      std::remove(subdata_dir.c_str());
      ::rmdir(subdata_dir.c_str());
      if (c.subdata) {
        write_file(subdata_dir, submitter_file());
      } else {
        ASSERT_EQ(::mkdir(subdata_dir.c_str(), 0777), 0);
      }
      const RunResult r = run(c.args, c.lexicon ? "" : no_lexicon.path());
      EXPECT_EQ(r.exit_code, 4) << c.what;
      EXPECT_TRUE(test_support::ends_with(r.out, std::string("\nFatal -- ") + c.text + "\n\n"))
          << c.what << ":\n"
          << r.out;
      EXPECT_EQ(r.out.find("Writing header"), std::string::npos) << c.what;
      EXPECT_EQ(read_file(dir_.at("family.ged")), file_before ? kOldGedcom : "") << c.what;
      // No output file was created, none was replaced.
      std::vector<std::string> expected = {"family.edb", "SUBDATA.HDR", "memo.txt"};
      if (file_before) expected.insert(expected.begin() + 1, "family.ged");
      EXPECT_EQ(files(), expected) << c.what << (file_before ? ", a file before" : "");
    }
  }
}

// A stop while the output is written: an existing file stays as it was and
// the partial output is removed; without one the lines written are kept.
TEST_F(GedexpReplace, AStopWhileWritingRemovesOnlyItsOwnPartialOutput) {
  write_file(dir_.at("SUBDATA.HDR"), submitter_file());
  for (const bool file_before : {true, false}) {
    std::remove(dir_.at("family.ged").c_str());
    std::remove(dir_.at("FAMILY.GED").c_str());
    if (file_before) write_file(dir_.at("family.ged"), kOldGedcom);
    const RunResult r = run({"family", "/DAD99"});
    EXPECT_EQ(r.exit_code, 4) << file_before;
    EXPECT_TRUE(test_support::ends_with(
        r.out, "\nFatal -- Specified starting individual record number not found\n\n"))
        << r.out;
    EXPECT_FALSE(exists(dir_.at("family.ged.PARTIAL"))) << file_before;
    EXPECT_FALSE(exists(dir_.at("FAMILY.BAK"))) << file_before;
    if (file_before) {
      EXPECT_EQ(read_file(dir_.at("family.ged")), kOldGedcom);
    } else {
      const std::string part = read_file(dir_.at("FAMILY.GED"));
      EXPECT_NE(part.find("0 SUBN \r\n1 TYPE Descendant\r\n"), std::string::npos) << part;
      EXPECT_EQ(part.find("TRLR"), std::string::npos);
    }
  }
}

// Only a name the run formed itself keeps the old file, as FAMILY.BAK (an
// old family.bak is replaced, not twinned), with one console line after
// the trailer's; a named output replaces the file as it always did.
TEST_F(GedexpReplace, TheOldFileIsKeptAsBakOnlyWhenTheNameWasNotGiven) {
  const std::string kept = "Old family.ged kept as family.bak\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool file_before;
    bool backup;
  } const cases[] = {
      {"name formed, a file before", {"family"}, true, true},
      {"name formed, no file before", {"family"}, false, false},
      {"name given, a file before", {"family", "family"}, true, false},
      {"name given as an option follows", {"family", "family", "/R"}, true, false},
  };
  for (const Case& c : cases) {
    for (const char* name : {"family.ged", "FAMILY.GED", "family.bak", "FAMILY.BAK"}) {
      std::remove(dir_.at(name).c_str());
    }
    write_file(dir_.at("family.bak"), "an older backup");
    if (c.file_before) write_file(dir_.at("family.ged"), kOldGedcom);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 0) << c.what << r.out;
    const std::string ged = c.file_before ? "family.ged" : "FAMILY.GED";
    EXPECT_TRUE(read_file(dir_.at(ged)) == fresh_) << c.what;
    EXPECT_EQ(read_file(dir_.at("family.bak")), c.backup ? kOldGedcom : "an older backup")
        << c.what;
    EXPECT_FALSE(exists(dir_.at("FAMILY.BAK"))) << c.what;
    EXPECT_FALSE(exists(dir_.at("family.ged.PARTIAL"))) << c.what;
    std::string expected_out = fresh_out_;
    if (c.backup) {
      const size_t done = expected_out.rfind("Done\n");
      ASSERT_NE(done, std::string::npos);
      expected_out.insert(done, kept);
    }
    EXPECT_EQ(r.out, expected_out) << c.what;
  }
}

}  // namespace
