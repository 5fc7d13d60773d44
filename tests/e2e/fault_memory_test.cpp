// gedimp and gedexp at the ends of memory: a heap cap (ORVALE3_HEAP) swept
// from almost nothing to enough, and emulated expanded memory
// (ORVALE3_EMM) with too few handles or pages. Every run either ends
// normally with exactly the files of an unlimited run, or stops with one of
// the programs' texts and exit codes for a lack of memory, without a crash
// and without a database it did not finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fault_util.h"
#include "gedexp_util.h"

namespace {

using fault_test::Result;
using gedexp_test::exists;
using gedexp_test::read_file;

// A file that needs every kind of table and record: individuals with names,
// places, occupations, notes and sources; families with marriages;
// sources with texts.
std::string generated_gedcom() {
  std::string g = "0 HEAD\n1 CHAR ANSEL\n";
  constexpr int kPeople = 400;
  for (int i = 1; i <= kPeople; ++i) {
    const std::string n = std::to_string(i);
    g += "0 @I" + n + "@ INDI\n1 NAME Given" + n + " /Sur" + std::to_string(i % 50) + "/\n";
    g += i % 2 ? "1 SEX M\n" : "1 SEX F\n";
    g += "1 BIRT\n2 DATE " + std::to_string(i % 28 + 1) + " MAR " + std::to_string(1700 + i) +
         "\n2 PLAC Town" + std::to_string(i % 70) + ", County" + std::to_string(i % 9) +
         ", State\n";
    g += "1 OCCU Job" + std::to_string(i % 13) + "\n1 NOTE note " + n + "\n2 CONT more\n";
    g += "1 SOUR @S" + std::to_string(i % 30 + 1) + "@\n";
    if (i > 2) g += "1 FAMC @F" + std::to_string((i - 1) / 2) + "@\n";
  }
  for (int f = 1; f < kPeople / 2; ++f) {
    g += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(2 * f - 1) +
         "@\n1 WIFE @I" + std::to_string(2 * f) + "@\n1 MARR\n2 DATE " + std::to_string(1720 + f) +
         "\n2 PLAC Church" + std::to_string(f % 20) + "\n";
  }
  for (int s = 1; s <= 30; ++s) {
    g += "0 @S" + std::to_string(s) + "@ SOUR Register " + std::to_string(s) +
         " of the parish\n1 TEXT some text\n";
  }
  return g + "0 TRLR\n";
}

// A fatal line of the decoder: "<line>: FATAL -- <text> ".
bool fatal_text(const std::string& out, std::string* text) {
  const std::string line = fault_test::last_line(out);
  const size_t at = line.find(": FATAL -- ");
  if (at == std::string::npos || line.empty() || line.back() != ' ') return false;
  *text = line.substr(at + 11, line.size() - at - 12);
  return true;
}

class MemoryLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new gedexp_test::TempDir;
    gedexp_test::write_lexicon(dir_->path());
    gedexp_test::write_file(dir_->at("big.ged"), generated_gedcom());
    Result plain = decode({});
    ASSERT_EQ(plain.exit_code, 0) << plain.out;
    database_ = new std::string(read_file(dir_->at("BIG.EDB")));
    note_ = new std::string(read_file(dir_->at("BIR00007.TXT")));
    ASSERT_FALSE(note_->empty());
    Result exported = encode({});
    ASSERT_EQ(exported.exit_code, 0) << exported.out;
    gedcom_ = new std::string(read_file(dir_->at("OUT.GED")));
  }
  static void TearDownTestSuite() {
    delete gedcom_;
    delete note_;
    delete database_;
    delete dir_;
  }
  // gedimp BIG, with the files of an earlier run removed first, so that
  // what a stopped run leaves is its own.
  static Result decode(const std::vector<std::string>& env) {
    std::remove(dir_->at("BIG.EDB").c_str());
    for (int n = 1; n <= 400; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "BIR%5.5d.TXT", n);
      std::remove(dir_->at(name).c_str());
    }
    return fault_test::run(ORV_GEDIMP, dir_->path(), dir_->path(), {"big"}, env);
  }
  // gedexp BIG OUT on the unlimited run's database.
  static Result encode(const std::vector<std::string>& env) {
    if (database_ != nullptr) gedexp_test::write_file(dir_->at("BIG.EDB"), *database_);
    std::remove(dir_->at("OUT.GED").c_str());
    return fault_test::run(ORV_GEDEXP, dir_->path(), dir_->path(), {"big", "out"}, env);
  }

  static gedexp_test::TempDir* dir_;
  static std::string* database_;
  static std::string* note_;
  static std::string* gedcom_;
};
gedexp_test::TempDir* MemoryLimits::dir_ = nullptr;
std::string* MemoryLimits::database_ = nullptr;
std::string* MemoryLimits::note_ = nullptr;
std::string* MemoryLimits::gedcom_ = nullptr;

// The decoder's texts for a lack of memory, with their exit codes: its own
// tables stop with 10, the record store's "insufficient memory" with 10 for
// a new Subject and 4 for every other record.
const std::map<std::string, std::set<int>> kMemoryStops = {
    {"insufficient memory", {4, 10}},
    {"No memory for cross-references near table", {10}},
    {"No memory for cross-references far table", {10}},
    {"No memory for family table", {10}},
    {"No memory for level table", {10}},
    {"No memory for source counters", {10}},
    {"No memory for text list", {10}},
};

TEST_F(MemoryLimits, DecoderUnderEveryHeapCapStopsCleanlyOrWritesTheSameFiles) {
  std::set<std::string> seen;
  bool succeeded = false;
  for (unsigned kb = 1; kb <= 160 && !succeeded; ++kb) {
    const std::string cap = "ORVALE3_HEAP=" + std::to_string(kb);
    Result r = decode({cap});
    ASSERT_FALSE(fault_test::crashed(r)) << cap << "\n" << r.err;
    if (r.exit_code == 0) {
      succeeded = true;
      EXPECT_TRUE(read_file(dir_->at("BIG.EDB")) == *database_) << cap;
      EXPECT_TRUE(read_file(dir_->at("BIR00007.TXT")) == *note_) << cap;
      continue;
    }
    std::string text;
    ASSERT_TRUE(fatal_text(r.out, &text)) << cap << ": " << fault_test::last_line(r.out);
    auto stop = kMemoryStops.find(text);
    ASSERT_NE(stop, kMemoryStops.end()) << cap << ": " << text;
    EXPECT_EQ(stop->second.count(r.exit_code), 1u) << cap << ": " << text << " " << r.exit_code;
    seen.insert(text + " " + std::to_string(r.exit_code));
    // Every stop of this file comes before the database is written.
    EXPECT_EQ(r.out.find("Writing ORVALE III file"), std::string::npos) << cap;
    EXPECT_FALSE(exists(dir_->at("BIG.EDB"))) << cap;
  }
  EXPECT_TRUE(succeeded) << "160 KB are enough for this file";
  EXPECT_EQ(seen.count("insufficient memory 10"), 1u) << "a Subject that cannot be made";
  EXPECT_EQ(seen.count("insufficient memory 4"), 1u) << "another record that cannot be made";
  bool own_table = false;
  for (const std::string& s : seen) own_table = own_table || s.compare(0, 10, "No memory ") == 0;
  EXPECT_TRUE(own_table) << "no cap reached one of the decoder's own tables";
}

TEST_F(MemoryLimits, EncoderUnderEveryHeapCapStopsCleanlyOrWritesTheSameFile) {
  bool succeeded = false;
  unsigned stops = 0;
  for (unsigned kb = 1; kb <= 160 && !succeeded; ++kb) {
    const std::string cap = "ORVALE3_HEAP=" + std::to_string(kb);
    Result r = encode({cap});
    ASSERT_FALSE(fault_test::crashed(r)) << cap << "\n" << r.err;
    if (r.exit_code == 0) {
      succeeded = true;
      EXPECT_TRUE(read_file(dir_->at("OUT.GED")) == *gedcom_) << cap;
      continue;
    }
    ++stops;
    EXPECT_EQ(r.exit_code, 4) << cap;
    // The records are loaded before anything is written to the output.
    EXPECT_TRUE(fault_test::ends_with(r.out, "\nFatal -- insufficient memory\n\n"))
        << cap << ": " << r.out;
    EXPECT_EQ(read_file(dir_->at("OUT.GED")), "") << cap;
  }
  EXPECT_TRUE(succeeded);
  EXPECT_GT(stops, 0u);
}

TEST_F(MemoryLimits, DecoderWithTooFewExpandedMemoryHandles) {
  // Growing one record at a time, each new expanded memory page takes a
  // handle of its own; the run stops when none is left, and an emulated
  // manager that suffices changes nothing in the files.
  bool succeeded = false;
  for (unsigned handles = 1; handles <= 16 && !succeeded; ++handles) {
    const std::string emm = "ORVALE3_EMM=64," + std::to_string(handles);
    Result r = decode({emm});
    ASSERT_FALSE(fault_test::crashed(r)) << emm << "\n" << r.err;
    if (r.exit_code == 0) {
      succeeded = true;
      EXPECT_TRUE(read_file(dir_->at("BIG.EDB")) == *database_) << emm;
      continue;
    }
    std::string text;
    ASSERT_TRUE(fatal_text(r.out, &text)) << emm << ": " << r.out;
    EXPECT_EQ(text, "out of expanded memory handles") << emm;
    // One handle holds the first Subject page only: the 219th Subject (of
    // pass 1) is the first that cannot be made, a fatal lack of memory.
    if (handles == 1) {
      EXPECT_EQ(r.exit_code, 10);
    } else {
      EXPECT_TRUE(r.exit_code == 4 || r.exit_code == 10) << emm << " " << r.exit_code;
    }
    EXPECT_FALSE(exists(dir_->at("BIG.EDB"))) << emm;
  }
  EXPECT_TRUE(succeeded);
  // Fewer pages than the records need, and a handle for each: the heap
  // takes the rest, same files.
  for (const char* emm : {"ORVALE3_EMM=1", "ORVALE3_EMM=4,4"}) {
    Result r = decode({emm});
    EXPECT_EQ(r.exit_code, 0) << emm << ": " << r.out;
    EXPECT_TRUE(read_file(dir_->at("BIG.EDB")) == *database_) << emm;
  }
}

TEST_F(MemoryLimits, EncoderWithTooFewExpandedMemoryHandles) {
  // Loading takes one handle per section, and every section of this
  // database has records: six handles are the least that will do.
  for (unsigned handles = 1; handles <= 7; ++handles) {
    const std::string emm = "ORVALE3_EMM=64," + std::to_string(handles);
    Result r = encode({emm});
    ASSERT_FALSE(fault_test::crashed(r)) << emm << "\n" << r.err;
    if (handles < 6) {
      EXPECT_EQ(r.exit_code, 4) << emm;
      EXPECT_NE(r.out.find("\nFatal -- out of expanded memory handles\n\n"), std::string::npos)
          << emm << ": " << r.out;
      EXPECT_EQ(read_file(dir_->at("OUT.GED")), "") << emm;
    } else {
      EXPECT_EQ(r.exit_code, 0) << emm << ": " << r.out;
      EXPECT_TRUE(read_file(dir_->at("OUT.GED")) == *gedcom_) << emm;
    }
  }
  Result few_pages = encode({"ORVALE3_EMM=2"});
  EXPECT_EQ(few_pages.exit_code, 0) << few_pages.out;
  EXPECT_TRUE(read_file(dir_->at("OUT.GED")) == *gedcom_);
}

// The ends of the 16-bit record numbers and counts: the 65535th Subject,
// the 65536th FAM line, the 65536th footnote-making SOUR line. Each stops
// the run as a lack of memory, with the line that reached the limit.
TEST(CountLimits, StopInsteadOfWrapping) {
  struct Limit {
    std::string body;  // repeated 65537 times
    std::string line;  // the fatal line
  };
  const Limit limits[] = {
      {"0 INDI\n", "65536: FATAL -- subfile overflow "},
      {"0 FAM\n", "65538: FATAL -- Attempt to write past end of family table "},
      {"1 SOUR a citation\n", "65538: FATAL -- No memory for source counters "},
  };
  gedexp_test::TempDir dir;
  gedexp_test::write_lexicon(dir.path());
  for (const Limit& limit : limits) {
    std::string g = "0 HEAD\n0 @I1@ INDI\n";
    g.reserve(g.size() + 65537 * limit.body.size() + 8);
    for (int i = 0; i < 65537; ++i) g += limit.body;
    gedexp_test::write_file(dir.at("big.ged"), g + "0 TRLR\n");
    Result r = fault_test::run(ORV_GEDIMP, dir.path(), dir.path(), {"big"});
    EXPECT_FALSE(fault_test::crashed(r)) << limit.line;
    EXPECT_EQ(r.exit_code, 10) << limit.line;
    EXPECT_EQ(fault_test::last_line(r.out), limit.line);
    EXPECT_FALSE(exists(dir.at("BIG.EDB"))) << limit.line;
  }
}

}  // namespace
