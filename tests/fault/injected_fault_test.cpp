// Whole runs of gedimp and gedexp with one platform call made to fail, for
// every call of the run in turn (the allocator's, the file layer's and the
// expanded memory manager's mappings): each run ends normally with the same
// files, or stops with one of the programs' texts and exit codes; none
// crashes, and every heap block and expanded memory handle comes back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "inprocess_util.h"
#include "platform/ems.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace {

using fault_test::Outcome;
using fault_test::WorkDir;

const char kFamily[] =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Salem, Essex\n"
    "2 SOUR @S1@\n1 NOTE A note of John\n2 CONT and more\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 SOUR a source text\n"
    "0 @I3@ INDI\n1 NAME Tom /Smith/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1875\n"
    "0 @S1@ SOUR Register of the parish 12\n1 TEXT page 3\n"
    "0 TRLR\n";

// The files a run leaves, by name.
std::map<std::string, std::string> files(const WorkDir& dir) {
  std::map<std::string, std::string> all;
  for (const char* name :
       {"FAMILY.EDB", "FAMILY.CRF", "FAR00001.TXT", "FAR00002.SRC", "FAMILY.GED", "OUT.GED"}) {
    if (dir.exists(name)) all[name] = dir.read(name);
  }
  return all;
}

// Gives `text` without the line number of a decoder's fatal line.
std::string decoder_stop(const Outcome& r) {
  const std::string line = fault_test::last_line(r.out);
  const size_t at = line.find(": FATAL -- ");
  return at == std::string::npos ? "" : line.substr(at + 11);
}

std::string encoder_stop(const Outcome& r) {
  const size_t at = r.out.rfind("\nFatal -- ");
  return at == std::string::npos ? "" : r.out.substr(at + 10);
}

class InjectedFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::inject_alloc_fault(0);
    platform::inject_file_fault(0);
    platform::ems::inject_map_failure(0, 0);
    platform::ems::configure_for_test(0);
  }
  // A decoder run on a fresh copy of the input.
  Outcome decode() {
    dir_.clear();
    dir_.write("family.ged", kFamily);
    in_use_before_ = platform::heap_in_use();
    return fault_test::run_gedimp({"family", "/C"});
  }
  // An encoder run on the database of a clean decoder run.
  Outcome encode(const std::string& database) {
    dir_.clear();
    dir_.write("FAMILY.EDB", database);
    in_use_before_ = platform::heap_in_use();
    return fault_test::run_gedexp({"family", "out"});
  }
  // Nothing of the last run may stay behind.
  void expect_all_given_back(const std::string& what) const {
    EXPECT_EQ(platform::heap_in_use(), in_use_before_) << what << ": heap bytes kept";
    EXPECT_EQ(platform::ems::open_handles(), 0u) << what;
  }

  WorkDir dir_;
  size_t in_use_before_ = 0;
};

TEST_F(InjectedFaults, DecoderAllocations) {
  Outcome clean = decode();
  ASSERT_EQ(clean.exit_code, 0) << clean.out;
  const auto expected = files(dir_);
  ASSERT_EQ(expected.count("FAR00001.TXT"), 1u);
  const std::set<std::string> memory_stops = {"insufficient memory ",
                                              "No memory for cross-references near table ",
                                              "No memory for cross-references far table ",
                                              "No memory for family table ",
                                              "No memory for level table ",
                                              "No memory for source counters ",
                                              "No memory for text list "};
  unsigned n = 1;
  for (; n < 2000; ++n) {
    platform::inject_alloc_fault(n);
    Outcome r = decode();
    platform::inject_alloc_fault(0);
    const std::string what = "allocation " + std::to_string(n);
    expect_all_given_back(what);
    if (r.exit_code == 0) {
      EXPECT_TRUE(files(dir_) == expected) << what;
      break;  // the run made fewer allocations than n
    }
    EXPECT_TRUE(r.exit_code == 10 || r.exit_code == 4) << what << ": " << r.exit_code;
    EXPECT_EQ(memory_stops.count(decoder_stop(r)), 1u) << what << ": " << r.out;
    EXPECT_FALSE(dir_.exists("FAMILY.EDB")) << what << ": all allocations come before it";
  }
  EXPECT_GT(n, 10u) << "the run allocates";
  EXPECT_LT(n, 2000u);
}

TEST_F(InjectedFaults, DecoderFileCalls) {
  Outcome clean = decode();
  ASSERT_EQ(clean.exit_code, 0);
  const auto expected = files(dir_);
  // How a failed file call shows: a file that cannot be
  // opened, created or written stops the run; a read error ends the input
  // (which then asks for a volume that no key brings: exit 2); a text file
  // that cannot be written is message 204.
  unsigned n = 1;
  for (; n < 5000; ++n) {
    const std::string what = "file call " + std::to_string(n);
    platform::inject_file_fault(n);
    Outcome once = decode();
    platform::inject_file_fault(0);
    expect_all_given_back(what);
    const std::string stop = decoder_stop(once);
    switch (once.exit_code) {
      case 0:
        break;
      case 2:
        EXPECT_NE(once.err.find("Aborted by user"), std::string::npos) << what;
        break;
      case 4:
        EXPECT_TRUE(stop.compare(0, 10, "Can't open") == 0 || stop == "write error " ||
                    stop.compare(0, 12, "Can't create") == 0 ||
                    stop == "missing or bad LEXICON.OVL ")
            << what << ": " << stop;
        break;
      default:
        ADD_FAILURE() << what << ": exit " << once.exit_code << "\n" << once.out;
    }
    // From call n on every call fails: once n is past the run's last call,
    // the run is the clean one.
    platform::inject_file_fault(n, true);
    Outcome persistent = decode();
    platform::inject_file_fault(0);
    expect_all_given_back(what + " on");
    if (persistent.exit_code == 0 && persistent.out == clean.out && files(dir_) == expected) break;
  }
  EXPECT_GT(n, 10u);
  EXPECT_LT(n, 5000u);
}

TEST_F(InjectedFaults, EncoderAllocationsAndFileCalls) {
  ASSERT_EQ(decode().exit_code, 0);
  const std::string database = dir_.read("FAMILY.EDB");
  Outcome clean = encode(database);
  ASSERT_EQ(clean.exit_code, 0) << clean.out;
  const std::string gedcom = dir_.read("OUT.GED");
  for (unsigned n = 1;; ++n) {
    ASSERT_LT(n, 1000u);
    const std::string what = "allocation " + std::to_string(n);
    platform::inject_alloc_fault(n);
    Outcome r = encode(database);
    platform::inject_alloc_fault(0);
    expect_all_given_back(what);
    if (r.exit_code == 0) {
      EXPECT_TRUE(dir_.read("OUT.GED") == gedcom) << what;
      break;
    }
    EXPECT_EQ(r.exit_code, 4) << what;
    EXPECT_EQ(encoder_stop(r), "insufficient memory\n\n") << what << ": " << r.out;
  }
  for (unsigned n = 1;; ++n) {
    ASSERT_LT(n, 5000u);
    const std::string what = "file call " + std::to_string(n);
    platform::inject_file_fault(n, true);
    Outcome r = encode(database);
    platform::inject_file_fault(0);
    expect_all_given_back(what);
    if (r.exit_code == 0 && dir_.read("OUT.GED") == gedcom) break;
    // A write that fails is a full volume: with no key to come, the abort.
    EXPECT_TRUE(r.exit_code == 4 || r.exit_code == 2) << what << ": " << r.exit_code;
    if (r.exit_code == 4) {
      EXPECT_NE(encoder_stop(r), "") << what;
    }
    // What was written stays a start of the clean output, whole lines only.
    const std::string part = dir_.read("OUT.GED");
    EXPECT_EQ(gedcom.compare(0, part.size(), part), 0) << what;
  }
}

// A mapping that the manager refuses for lack of pages (status 0x88): the
// record store's code 15, "out of expanded memory pages", where the stop
// names the store's error, and the accessors' own texts elsewhere (a
// Footnote that cannot be reached is always "Can't get footnote pointer").
TEST_F(InjectedFaults, ExpandedMemoryMappingsThatFail) {
  platform::ems::configure_for_test(64);
  Outcome clean = decode();
  ASSERT_EQ(clean.exit_code, 0);
  const std::string database = dir_.read("FAMILY.EDB");
  const std::set<std::string> texts = {"out of expanded memory pages ",
                                       "Can't get footnote pointer "};
  std::map<std::string, unsigned> seen;
  for (unsigned n = 1; n < 3000; ++n) {
    const std::string what = "mapping " + std::to_string(n);
    platform::ems::configure_for_test(64);
    platform::ems::inject_map_failure(n, 0x88);
    Outcome r = decode();
    platform::ems::inject_map_failure(0, 0);
    expect_all_given_back(what);
    if (r.exit_code == 0) break;
    const std::string stop = decoder_stop(r);
    ++seen[stop];
    EXPECT_EQ(texts.count(stop), 1u) << what << ": " << r.out;
    EXPECT_TRUE(r.exit_code == 4 || r.exit_code == 10) << what;
  }
  EXPECT_GT(seen["out of expanded memory pages "], 0u);
  platform::ems::configure_for_test(64);
  platform::ems::inject_map_failure(1, 0x88);
  Outcome r = encode(database);
  platform::ems::inject_map_failure(0, 0);
  expect_all_given_back("encoder");
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(encoder_stop(r), "out of expanded memory pages\n\n") << r.out;
}

// A stop during pass 3 must give back the SourceCounters as well.
TEST_F(InjectedFaults, StopInPassThreeGivesEveryBlockBack) {
  // Three handles of expanded memory: the Subjects and the Footnotes take
  // them in pass 1, the Marriages in pass 2, and the first name of pass 3
  // finds none left.
  platform::ems::configure_for_test(256, 3);
  Outcome r = decode();
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(decoder_stop(r), "out of expanded memory handles ") << r.out;
  EXPECT_NE(r.out.find("Starting Pass 3"), std::string::npos);
  expect_all_given_back("stop in pass 3");
}

}  // namespace
