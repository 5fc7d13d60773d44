// gedimp /K: the lines it reports and drops are written, as the input gives
// them, into the note files of the individuals they stand under, after
// their own notes; a family's lines go to both spouses. Without /K nothing
// changes, and --summary says how many lines /K would keep.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gedimp_run_util.h"

namespace gedimp_test {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const char kHeading[] = "GEDCOM lines not stored in the database:";

// A file of today: an unknown tag, a date and a place that cannot be stored
// whole, an event kind without a user event, a third christening with its
// lines (one with a letter the text files write in code page 437), an
// unknown tag with a line below it, a family's unknown tag, and a record at
// level 0 that belongs to no individual. (Two christenings find slots; the
// third finds none.) A note of John's follows his
// dropped lines in the input.
const char kToday[] =
    "0 HEAD\n"
    "1 GEDC\n"
    "2 VERS 5.5.1\n"
    "1 CHAR UTF-8\n"
    "0 @I1@ INDI\n"
    "1 NAME John /Smith/\n"
    "1 SEX M\n"
    "1 _UID 12AB\n"
    "1 BIRT\n"
    "2 DATE BET 1750 AND 1790\n"
    "2 PLAC Saint Petersburg Governorate, Russia\n"
    "1 NOTE own note\n"
    "1 RELI Catholic\n"
    "1 CHR\n"
    "2 DATE 1751\n"
    "1 CHR\n"
    "1 CHR\n"
    "2 DATE 1752\n"
    "2 PLAC Z\xC3\xBCrich\n"
    "1 FAMS @F1@\n"
    "1 NOTE second note\n"
    "2 CONT goes on\n"
    "0 @I2@ INDI\n"
    "1 NAME Mary /Jones/\n"
    "1 SEX F\n"
    "1 FAMS @F1@\n"
    "1 OBJE\n"
    "2 FILE photo.jpg\n"
    "0 @F1@ FAM\n"
    "1 HUSB @I1@\n"
    "1 WIFE @I2@\n"
    "1 MARR\n"
    "2 DATE 1775\n"
    "1 _STAT Married\n"
    "0 @R1@ REPO\n"
    "1 NAME Archive\n"
    "0 TRLR\n";

class GedimpKeep : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_lexicon();
    dir.write("family.ged", kToday);
  }
  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), "family");
    return run_gedimp(dir.path(), dir.path(), args);
  }
  void remove_outputs() const {
    for (const char* name : {"FAMILY.EDB", "FAR00001.TXT", "FAR00002.TXT"}) {
      std::remove(dir.at(name).c_str());
    }
  }
  ScratchDir dir;
};

TEST_F(GedimpKeep, EveryDroppedLineReachesTheNoteFilesAfterTheNotes) {
  const Outcome r = run({"/K"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(
      dir.read("FAR00001.TXT"),
      crlf({"own note", "", "second note", "goes on", "", kHeading, "1 _UID 12AB",
            "2 DATE BET 1750 AND 1790", "2 PLAC Saint Petersburg Governorate, Russia",
            "1 RELI Catholic", "1 CHR", "2 DATE 1752", "2 PLAC Z\x81rich", "1 _STAT Married"}));
  // Mary has no notes: her file holds her lines and the family's alone.
  EXPECT_EQ(dir.read("FAR00002.TXT"),
            crlf({kHeading, "1 OBJE", "2 FILE photo.jpg", "1 _STAT Married"}));
}

TEST_F(GedimpKeep, WithoutTheOptionNothingChanges) {
  const Outcome kept = run({"/K", "/C"});
  ASSERT_EQ(kept.exit_code, 0) << kept.out;
  const std::string database = dir.read("FAMILY.EDB");
  const std::string listing = dir.read("FAMILY.CRF");
  remove_outputs();

  const Outcome plain = run({"/C"});
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  EXPECT_EQ(dir.read("FAR00001.TXT"), crlf({"own note", "", "second note", "goes on"}));
  EXPECT_FALSE(dir.exists("FAR00002.TXT"));
  // The kept lines touch nothing else: the same database, listing and
  // console, but for the option's own line.
  EXPECT_EQ(dir.read("FAMILY.EDB"), database);
  EXPECT_EQ(dir.read("FAMILY.CRF"), listing);
  const std::string option_line = "Lines that can't be stored will be kept in the note files.\n";
  std::string expected = kept.out;
  const size_t at = expected.find(option_line);
  ASSERT_NE(at, std::string::npos) << kept.out;
  expected.erase(at, option_line.size());
  EXPECT_EQ(plain.out, expected);

  // A run with /K after one without it leaves no stale kept lines behind,
  // and one without after one with removes Mary's file.
  run({"/K"});
  EXPECT_TRUE(dir.exists("FAR00002.TXT"));
  run({});
  EXPECT_FALSE(dir.exists("FAR00002.TXT"));
}

// The distinct lines written under the headings of the note files.
std::set<std::string> kept_lines(const ScratchDir& dir) {
  std::set<std::string> lines;
  for (const char* name : {"FAR00001.TXT", "FAR00002.TXT"}) {
    std::istringstream in(dir.read(name));
    bool after_heading = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (after_heading) lines.insert(line);
      if (line == kHeading) after_heading = true;
    }
  }
  return lines;
}

TEST_F(GedimpKeep, SummaryCountsTheLinesKeptOrThatWouldBe) {
  const Outcome kept = run({"/K", "--summary"});
  ASSERT_EQ(kept.exit_code, 0) << kept.out;
  const std::string count = std::to_string(kept_lines(dir).size());
  EXPECT_NE(kept.out.find("\nKept in the note files: " + count + " lines\nTotal: "),
            std::string::npos)
      << kept.out;

  const Outcome plain = run({"--summary"});
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  EXPECT_NE(plain.out.find("\nNot stored: " + count +
                           " lines, which /K would keep in the note files\nTotal: "),
            std::string::npos)
      << plain.out;
}

// Which lines of an individual are kept: the fragment stands below John's
// NAME line; the kept lines are those of the fragment named.
TEST_F(GedimpKeep, KeepsWhatEachMessageDrops) {
  struct Case {
    const char* what;
    std::vector<std::string> fragment;
    std::vector<std::string> kept;  // empty: no note file at all
  };
  const Case cases[] = {
      {"an unknown tag and all below it",
       {"1 _CUSTOM a", "2 _SUB b", "3 DATE 1800", "1 SEX M"},
       {"1 _CUSTOM a", "2 _SUB b", "3 DATE 1800"}},
      {"a fourth burial: no slot is free for it",
       {"1 BURI", "2 PLAC Oslo", "1 BURI", "1 BURI", "1 BURI", "2 PLAC Bergen"},
       {"1 BURI", "2 PLAC Bergen"}},
      {"a date nothing true can be stored of", {"1 DEAT", "2 DATE ABT 1"}, {"2 DATE ABT 1"}},
      {"a tag below the wrong item", {"1 SEX M", "2 PLAC Oslo"}, {"2 PLAC Oslo"}},
      {"a line below a citation of an event goes to the person",
       {"1 BIRT", "2 SOUR @S1@", "3 PAGE 12", "0 @S1@ SOUR Parish book", "1 _UID 7"},
       {"3 PAGE 12"}},
      {"tags longer than the passes match, whole up to 31 characters",
       {"1 _PRIMARY_CUTOUT Y", "2 _ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 x"},
       {"1 _PRIMARY_CUTOUT Y", "2 _ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 x"}},
      {"everything stored", {"1 BIRT", "2 DATE 12 MAR 1850", "2 PLAC Salem, Essex"}, {}},
  };
  for (const Case& c : cases) {
    remove_outputs();
    std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n";
    for (const std::string& line : c.fragment) text += line + "\n";
    dir.write("family.ged", text + "0 TRLR\n");
    const Outcome r = run({"/K"});
    ASSERT_EQ(r.exit_code, 0) << c.what << r.out;
    std::vector<std::string> file = c.kept;
    if (!file.empty()) file.insert(file.begin(), kHeading);
    EXPECT_EQ(dir.read("FAR00001.TXT"), file.empty() ? "" : crlf(file)) << c.what << r.out;
  }
}

// A later NAME is an "Also known as" line among the notes, and under /K the
// NAME line with the lines below it is kept as given as well.
TEST_F(GedimpKeep, ALaterNameIsKeptBelowItsAlsoKnownAsLine) {
  dir.write("family.ged",
            "0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Smith/\n2 TYPE aka\n"
            "2 GIVN Jack\n1 SEX M\n0 TRLR\n");
  const Outcome r = run({"/K"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(dir.read("FAR00001.TXT"), crlf({"Also known as: Jack Smith (aka)", "", kHeading,
                                            "1 NAME Jack /Smith/", "2 TYPE aka", "2 GIVN Jack"}))
      << r.out;
}

}  // namespace
}  // namespace gedimp_test
