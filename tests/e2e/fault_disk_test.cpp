// gedimp writing onto a full disk of 64 KB (the platform's small disk, and a
// real tmpfs where one can be mounted): the database file, the cross
// reference listing and the external text files. A write that fails is
// reported with the program's text for it and never passes for success.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_util.h"
#include "gedexp_util.h"
#include "tests/support/test_disk.h"

namespace {

using fault_test::Result;
using gedexp_test::exists;
using gedexp_test::read_file;
using test_support::DiskKind;

// Three people with notes and a source text: the database is far below one
// page of 4 KB, and so is each text file.
const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 NOTE A note of John\n2 CONT and its second line\n"
    "1 SOUR A source text of John\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 NOTE A note of Mary\n"
    "0 @I3@ INDI\n1 NAME Tom /Smith/\n1 NOTE A note of Tom\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

class FullDisk : public ::testing::TestWithParam<DiskKind> {
 protected:
  void SetUp() override {
    if (!disk_.ready()) {
      std::printf("%s\n", gedexp_test::kCannotMount);
      GTEST_SKIP() << gedexp_test::kCannotMount;
    }
    gedexp_test::write_lexicon(work_.path());
    gedexp_test::write_file(work_.at("family.ged"), kFamily);
    // The same run where there is room: what the files must be.
    Result whole = run(roomy_.at("out"), {"/C"});
    ASSERT_EQ(whole.exit_code, 0) << whole.out;
    database_ = read_file(roomy_.at("OUT.EDB"));
    ASSERT_FALSE(database_.empty());
    ASSERT_LT(database_.size(), 4096u);
    ASSERT_TRUE(exists(roomy_.at("OUR00001.TXT")));
  }
  // gedimp family <output> with `options`.
  Result run(const std::string& output, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"family", output};
    args.insert(args.end(), options.begin(), options.end());
    return fault_test::run(ORV_GEDIMP, work_.path(), work_.path(), args, disk_.env());
  }
  std::string on_disk(const std::string& name) const { return disk_.path() + "/" + name; }
  // The disk's directory as the program forms and prints names: upper case.
  std::string formed_dir() const {
    std::string name = disk_.path() + "/";
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
  }

  gedexp_test::TempDir disk_dir_, work_, roomy_;
  test_support::TestDisk disk_{GetParam(), disk_dir_.path(), 64};
  std::string database_;
};

TEST_P(FullDisk, DatabaseThatCannotBeWrittenIsAWriteError) {
  disk_.fill_leaving("filler", 0);
  Result r = run(on_disk("out"), {"/C"});
  EXPECT_FALSE(fault_test::crashed(r)) << r.err;
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_TRUE(fault_test::ends_with(r.out,
                                    "Writing ORVALE III file\n"
                                    "18: FATAL -- write error \n"))
      << r.out;
  // Nothing after the database: no listing, no text files.
  EXPECT_FALSE(exists(on_disk("OUT.CRF")));
  EXPECT_FALSE(exists(on_disk("OUR00001.TXT")));
  EXPECT_TRUE(read_file(on_disk("OUT.EDB")) != database_);
}

TEST_P(FullDisk, ListingThatCannotBeWrittenStopsTheRun) {
  // Room for the database and nothing more.
  disk_.fill_leaving("filler", 1);
  Result r = run(on_disk("out"), {"/C"});
  EXPECT_FALSE(fault_test::crashed(r)) << r.err;
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_TRUE(read_file(on_disk("OUT.EDB")) == database_) << "the database is complete";
  const std::string listing = fault_test::last_line(r.out);
  EXPECT_EQ(listing, "18: FATAL -- Can't create " + formed_dir() + "OUT.CRF ") << r.out;
  EXPECT_FALSE(exists(on_disk("OUR00001.TXT")));
}

// The files of an earlier run on the disk: a database or a listing that
// finds no room for itself leaves the earlier one as it was (its temporary
// file beside it is removed again).
TEST_P(FullDisk, AnEarlierDatabaseOrListingStaysWhenTheNewOneHasNoRoom) {
  struct Case {
    const char* earlier;  // the earlier run's file, which must stay
    unsigned free_units;
    const char* stop;  // the fatal line, after the formed directory
  } const cases[] = {
      {"OUT.EDB", 0, "18: FATAL -- write error "},
      // Room for the new database: the listing after it finds none.
      {"OUT.CRF", 1, "18: FATAL -- Can't create %OUT.CRF "},
  };
  for (const Case& c : cases) {
    const std::string earlier = std::string("the earlier ") + c.earlier;
    gedexp_test::write_file(on_disk(c.earlier), earlier);
    disk_.fill_leaving("filler", c.free_units);
    Result r = run(on_disk("out"), {"/C"});
    EXPECT_FALSE(fault_test::crashed(r)) << r.err;
    EXPECT_EQ(r.exit_code, 4) << c.earlier;
    std::string stop = c.stop;
    if (stop.find('%') != std::string::npos) stop.replace(stop.find('%'), 1, formed_dir());
    EXPECT_EQ(fault_test::last_line(r.out), stop) << r.out;
    EXPECT_EQ(read_file(on_disk(c.earlier)), earlier);
    EXPECT_FALSE(exists(on_disk(std::string(c.earlier) + ".PARTIAL"))) << c.earlier;
    for (const char* name : {"OUT.EDB", "OUT.CRF", "filler"}) std::remove(on_disk(name).c_str());
  }
}

TEST_P(FullDisk, TextFilesThatCannotBeWrittenAreEachReported) {
  disk_.fill_leaving("filler", 1);
  Result r = run(on_disk("out"), {});
  EXPECT_FALSE(fault_test::crashed(r)) << r.err;
  EXPECT_EQ(r.exit_code, 0) << "204 is a message, the run goes on";
  EXPECT_TRUE(read_file(on_disk("OUT.EDB")) == database_);
  // One 204 for every text line that could not be written (the line numbers
  // of the NOTE, CONT and SOUR lines), each naming its file as formed.
  const std::string d = formed_dir();
  EXPECT_TRUE(fault_test::ends_with(r.out,
                                    "Writing Text Files\n"
                                    "5: Msg: 204: Can't create/append " +
                                        d +
                                        "OUR00001.TXT \n"
                                        "6: Msg: 204: Can't create/append " +
                                        d +
                                        "OUR00001.TXT \n"
                                        "7: Msg: 204: Can't create/append " +
                                        d +
                                        "OUR00001.SRC \n"
                                        "10: Msg: 204: Can't create/append " +
                                        d +
                                        "OUR00002.TXT \n"
                                        "13: Msg: 204: Can't create/append " +
                                        d + "OUR00003.TXT \n"))
      << r.out;
  for (const char* name : {"OUR00001.TXT", "OUR00001.SRC", "OUR00002.TXT", "OUR00003.TXT"}) {
    EXPECT_EQ(read_file(on_disk(name)), "") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk, test_support::both_disks(), test_support::disk_test_name);

}  // namespace
