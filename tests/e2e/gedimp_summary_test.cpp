// gedimp --summary: the run's own output stays as it is, and after it come
// the table of the numbered messages and the line of totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "gedimp_run_util.h"
#include "process_e2e_util.h"

namespace gedimp_test {
namespace {

// Tags no TagTable row knows, of different frequencies: _A three times, _B
// twice, _C to _L once each (eleven tags in all, so the last is not shown);
// a level jump (202, reported in every pass); two notes of two individuals,
// a married couple and a source.
const char kFixture[] =
    "0 HEAD\n"
    "0 @I1@ INDI\n"
    "1 NAME John /Smith/\n"
    "1 _A x\n"
    "1 _B x\n"
    "1 _L x\n"
    "1 _K x\n"
    "1 _J x\n"
    "1 _I x\n"
    "1 _H x\n"
    "1 _G x\n"
    "1 _F x\n"
    "1 _E x\n"
    "1 _D x\n"
    "1 _C x\n"
    "1 _B x\n"
    "1 NOTE first note\n"
    "2 CONT more\n"
    "0 @I2@ INDI\n"
    "1 NAME Ann /Brown/\n"
    "3 _Z deep\n"
    "1 NOTE second note\n"
    "1 _A x\n"
    "0 @F1@ FAM\n"
    "1 HUSB @I1@\n"
    "1 WIFE @I2@\n"
    "1 MARR\n"
    "1 _A x\n"
    "0 @S1@ SOUR\n"
    "0 TRLR\n";

class GedimpSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_lexicon();
    dir.write("family.ged", kFixture);
  }
  Outcome run(const std::vector<std::string>& args) {
    return run_gedimp(dir.path(), dir.path(), args);
  }
  ScratchDir dir;
};

const char kTitle[] = "\nNumbered messages, most frequent first:\n";

// The lowest and highest line number of each message number on the console.
std::map<std::string, std::pair<unsigned long, unsigned long>> line_ranges(
    const std::string& console) {
  std::map<std::string, std::pair<unsigned long, unsigned long>> ranges;
  for (const auto& [number, count] : e2e::message_counts(console)) {
    for (const std::string& line : e2e::message_lines(console, number)) {
      const unsigned long at = std::stoul(line);
      auto it = ranges.find(number);
      if (it == ranges.end()) {
        ranges[number] = {at, at};
      } else {
        it->second.first = std::min(it->second.first, at);
        it->second.second = std::max(it->second.second, at);
      }
    }
  }
  return ranges;
}

TEST_F(GedimpSummary, FollowsTheUnchangedRun) {
  const Outcome plain = run({"family", "/C"});
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  EXPECT_EQ(plain.out.find(kTitle), std::string::npos);
  const std::string database = dir.read("FAMILY.EDB");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"family", "/C", "--summary"},
        std::vector<std::string>{"--summary", "family", "/C"}}) {
    std::remove(dir.at("FAMILY.EDB").c_str());
    std::remove(dir.at("FAR00001.TXT").c_str());
    std::remove(dir.at("FAR00002.TXT").c_str());
    const Outcome r = run(args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.err, plain.err);
    ASSERT_EQ(r.out.substr(0, plain.out.size()), plain.out) << args[0];
    EXPECT_EQ(r.out.substr(plain.out.size(), sizeof kTitle - 1), kTitle) << r.out;
    EXPECT_EQ(dir.read("FAMILY.EDB"), database);
  }
}

// /Q: the listing file FAMILY.LOG beside the database holds, byte for byte,
// what the console shows without /Q (an earlier one is replaced); the console
// keeps only the summary table and the fatal lines; prompts stay on standard
// error; the database is the same.
TEST_F(GedimpSummary, QuietRunPutsTheConsoleIntoTheListingFile) {
  const Outcome plain = run({"family", "/C"});
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  const std::string database = dir.read("FAMILY.EDB");
  dir.write("FAMILY.LOG", "an earlier listing\n");

  const Outcome quiet = run({"family", "/Q", "/C"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, plain.err);
  EXPECT_EQ(dir.read("FAMILY.LOG"), plain.out);
  EXPECT_EQ(dir.read("FAMILY.EDB"), database);

  const Outcome plain_summary = run({"family", "--summary"});
  const Outcome quiet_summary = run({"family", "-q", "--summary"});
  EXPECT_EQ(quiet_summary.exit_code, 0);
  const size_t at = plain_summary.out.find(kTitle);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(quiet_summary.out, plain_summary.out.substr(at));
  EXPECT_EQ(dir.read("FAMILY.LOG"), plain_summary.out);

  // A second argument that names the output puts the listing beside it.
  dir.write("page.ged", "<html></html>\n");
  const Outcome stopped = run({"page", "new", "/Q"});
  const std::string fatal = "0: FATAL -- Not a GEDCOM file: PAGE.GED \n";
  EXPECT_EQ(stopped.exit_code, 4);
  EXPECT_EQ(stopped.out, fatal);
  EXPECT_EQ(dir.read("NEW.LOG"), std::string(kBannerLines) + fatal);
  EXPECT_FALSE(dir.exists("PAGE.LOG"));
}

// Prompts are no console output that /Q keeps back: the diskette prompt comes
// on standard error, and the listing file holds what came before it.
TEST_F(GedimpSummary, QuietRunStillPrompts) {
  dir.write("split.ged", "0 HEAD\n1 _A x\n");
  dir.write("split.G00", "0 TRLR\n");
  const Outcome r = run_gedimp(dir.path(), dir.path(), {"split", "/Q"}, std::string(8, 'k'));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Insert `.G00' diskette and press any key...\n"), std::string::npos);
  EXPECT_NE(dir.read("SPLIT.LOG").find("2: Msg: 201: Unidentified Tag: _A \n"), std::string::npos);
}

TEST_F(GedimpSummary, CountsEveryMessageAndShowsTheTopTags) {
  const Outcome r = run({"family", "--summary"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const size_t at = r.out.find(kTitle);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string run_output = r.out.substr(0, at);
  const std::string summary = r.out.substr(at);

  // One row per number, with the count and line range the console shows,
  // most frequent first.
  const auto counts = e2e::message_counts(run_output);
  const auto ranges = line_ranges(run_output);
  ASSERT_EQ(counts.at("201"), 15) << run_output;
  ASSERT_EQ(counts.at("202"), 4) << run_output;  // passes 1, 2, 3 and the text files
  int previous = 1 << 30;
  size_t rows = 0;
  unsigned long total = 0;
  for (size_t p = summary.find("\n  ", sizeof kTitle); p != std::string::npos;
       p = summary.find("\n  ", p + 1)) {
    const std::string line = summary.substr(p + 1, summary.find('\n', p + 1) - p - 1);
    char number[4] = {};
    unsigned long count = 0, first = 0, last = 0;
    if (std::sscanf(line.c_str(), " %3s %lu %lu %lu", number, &count, &first, &last) != 4) {
      continue;  // the heading and the tag lines
    }
    ++rows;
    total += count;
    EXPECT_EQ(static_cast<int>(count), counts.at(number)) << line;
    EXPECT_EQ(first, ranges.at(number).first) << line;
    EXPECT_EQ(last, ranges.at(number).second) << line;
    EXPECT_LE(static_cast<int>(count), previous) << line;
    previous = static_cast<int>(count);
  }
  EXPECT_EQ(rows, counts.size()) << summary;

  const std::string row201 =
      "     201         15           4          28  Unidentified Tag:\n"
      "                  3  tag _A\n"
      "                  2  tag _B\n"
      "                  1  tag _C\n"
      "                  1  tag _D\n"
      "                  1  tag _E\n"
      "                  1  tag _F\n"
      "                  1  tag _G\n"
      "                  1  tag _H\n"
      "                  1  tag _I\n"
      "                  1  tag _J\n";
  EXPECT_NE(summary.find("\n  number      count  first line   last line  text\n" + row201),
            std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("tag _K"), std::string::npos);
  // The totals: every message, and what reached the database and its files.
  const std::string totals = "Total: " + std::to_string(total) +
                             " messages; written: 2 individuals, 1 families, 1 sources, 2 notes, "
                             "2 text files\n";
  EXPECT_EQ(summary.substr(summary.size() - totals.size()), totals) << summary;
}

// The totals of a file with two notes of one individual (one text file),
// its source text (another) and a title record with a text (a third): the
// title record is no individual, and a source text is no note.
TEST_F(GedimpSummary, TotalsCountNotesSourceTextsAndTitleRecordsApart) {
  dir.write("titled.ged",
            "0 HEAD\n"
            "0 @I1@ INDI\n1 NAME John /Smith/\n1 NOTE first\n1 NOTE second\n2 CONT more\n"
            "1 SOUR A diary\n"
            "0 @T1@ TITL Records of Salem\n1 TEXT Transcribed\n2 CONT Baptisms\n"
            "0 TRLR\n");
  const Outcome r = run({"titled", "--summary"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // The text files on disk, counted apart from the program.
  size_t text_files = 0;
  const std::regex text_name("TIR[0-9]{5}\\.(TXT|SRC)");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (std::regex_match(entry.path().filename().string(), text_name)) ++text_files;
  }
  EXPECT_EQ(text_files, 3u);
  const std::string totals = "written: 1 individuals, 0 families, 0 sources, 2 notes, " +
                             std::to_string(text_files) + " text files\n";
  ASSERT_GE(r.out.size(), totals.size());
  EXPECT_EQ(r.out.substr(r.out.size() - totals.size()), totals) << r.out;
}

}  // namespace
}  // namespace gedimp_test
