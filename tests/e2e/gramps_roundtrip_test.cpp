// Accented names, places and notes through gedimp, gedexp and Gramps: the
// same file in ANSEL and in UTF-8 becomes a database, gedexp writes it in its
// default ANSEL and in UTF-8 (/CU), and Gramps must show the very texts of
// the file, up to what the database folds away (it keeps no accent on É, so
// Émile comes back as Emile). A note line of 600 characters goes out under
// /CU in CONC pieces, and both Gramps and gedimp read it back whole. Slow
// (Gramps), hence the suite name GrampsSlow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gramps_e2e_util.h"
#include "process_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "tests/support/ci_skip.h"
#include "utf8_e2e_util.h"

namespace e2e {
namespace {

// Written as the letters they stand for; the file itself is ANSEL, or UTF-8
// with its CHAR line changed to say so.
const char kFixture[] =
    "0 HEAD\n1 SOUR TEST\n1 CHAR ANSEL\n"
    "0 @I1@ INDI\n1 NAME Jürgen /Müller/\n1 SEX M\n"
    "1 BIRT\n2 DATE 3 MAR 1801\n2 PLAC Wörth, Pfalz\n"
    "1 DEAT\n2 DATE 1870\n2 PLAC Québec, Canada\n"
    "1 NOTE Jürgen kam aus Wörth an der Donau.\n2 CONT Er heiratete in Québec.\n"
    "0 @I2@ INDI\n1 NAME Françoise /Côté/\n1 SEX F\n"
    "1 BIRT\n2 PLAC Montréal, Québec\n"
    "1 NOTE Née à Montréal; ça va très bien, dit Noël.\n"
    "0 @I3@ INDI\n1 NAME Émile /Núñez/\n1 SEX M\n"
    "1 BIRT\n2 PLAC Logroño, España\n"
    "0 @I4@ INDI\n1 NAME Åse Dæhlie /Ångström/\n1 SEX F\n"
    "1 DEAT\n2 PLAC Århus, Danmark\n"
    "1 NOTE Ça, c'est Åse.\n"
    "0 TRLR\n";

struct Expected {
  const char* id;
  const char* first;
  const char* surname;
  std::vector<const char*> places;
  const char* note;  // "" = none
};

// The fixture's texts, by the identifier gedexp gives each individual.
const Expected kExpected[] = {
    {"R1",
     "Jürgen",
     "Müller",
     {"Wörth, Pfalz", "Québec, Canada"},
     "Jürgen kam aus Wörth an der Donau.\nEr heiratete in Québec."},
    {"R2", "Françoise", "Côté", {"Montréal, Québec"}, "Née à Montréal; ça va très bien, dit Noël."},
    {"R3", "Emile", "Núñez", {"Logroño, España"}, ""},
    {"R4", "Åse Dæhlie", "Ångström", {"Århus, Danmark"}, "Ça, c'est Åse."},
};

class GrampsSlowRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = gramps_unavailable();
    if (!why.empty()) return test_support::skip_or_fail_under_ci("Gramps cannot be used: " + why);
    convert("ANSEL");
  }
  // gedimp makes UT.EDB of the fixture written in `charset` (ANSEL or UTF-8).
  void convert(const std::string& charset) {
    // gedimp adds to the text files it finds: each conversion starts afresh.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
      if (entry.path().filename().string().rfind("UT", 0) == 0) std::filesystem::remove(entry);
    }
    std::string fixture = kFixture;
    if (charset == "UTF-8") {
      fixture.replace(fixture.find("1 CHAR ANSEL"), 12, "1 CHAR UTF-8");
    } else {
      fixture = ansel_from_utf8(fixture);
    }
    write_file(scratch_.at("UT.GED"), fixture);
    const Result imp = run(gedimp_path(), {"UT"}, scratch_.path());
    ASSERT_EQ(imp.exit_code, 0) << imp.out;
  }
  // gedexp writes OUT.GED with `option` ("" = none) and Gramps imports it.
  void import(const std::string& option, GrampsTree* tree, std::string* ged) {
    std::vector<std::string> args = {"UT", "OUT"};
    if (!option.empty()) args.push_back(option);
    const Result exp = run(gedexp_path(), args, scratch_.path());
    ASSERT_EQ(exp.exit_code, 0) << exp.out;
    *ged = read_file(scratch_.at("OUT.GED"));
    const std::string work = scratch_.dir("gramps" + option.substr(option.empty() ? 0 : 1));
    std::string error;
    const GrampsOutcome outcome = gramps_import(scratch_.at("OUT.GED"), work, tree, &error);
    if (outcome == GrampsOutcome::CannotRun) {
      return test_support::skip_or_fail_under_ci("Gramps is installed but does not run here: " +
                                                 error);
    }
    ASSERT_EQ(outcome, GrampsOutcome::Ok) << error;
  }
  Scratch scratch_;
};

TEST_F(GrampsSlowRoundTrip, AccentedNamesPlacesAndNotesInEachSet) {
  if (IsSkipped()) return;
  for (const auto& [input, option] : std::vector<std::pair<std::string, std::string>>{
           {"ANSEL", ""}, {"ANSEL", "/CU"}, {"UTF-8", ""}, {"UTF-8", "/CU"}}) {
    SCOPED_TRACE("gedimp of the " + input + " file, gedexp " +
                 (option.empty() ? std::string("(ANSEL)") : option));
    convert(input);
    if (HasFatalFailure()) return;
    GrampsTree tree;
    std::string ged;
    import(option, &tree, &ged);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_NE(ged.find(option.empty() ? "1 CHAR ANSEL\r\n" : "1 CHAR UTF-8\r\n"),
              std::string::npos);
    EXPECT_EQ(tree.people.size(), 4u);
    for (const Expected& want : kExpected) {
      SCOPED_TRACE(want.id);
      const GrampsPerson& got = tree.people[want.id];
      EXPECT_EQ(got.first, want.first);
      EXPECT_EQ(got.surname, want.surname);
      std::vector<std::string> places;
      for (const GrampsEvent& e : got.events) {
        if (e.type == "Birth" || e.type == "Death") places.push_back(e.place);
      }
      EXPECT_EQ(places, std::vector<std::string>(want.places.begin(), want.places.end()));
      const std::vector<std::string> expected_notes =
          *want.note ? std::vector<std::string>{want.note} : std::vector<std::string>{};
      EXPECT_EQ(got.notes, expected_notes);
    }
  }
}

// 600 characters of words with accents, some blanks doubled, so that many
// 80-character cuts would fall on a blank.
std::string long_line_cp437() {
  static const char* const kWords[] = {"M\x81ller ",
                                       ("Qu\x82"
                                        "bec  "),
                                       "a ",
                                       "Fran\x87oise ",
                                       "Wien ",
                                       "\x8Fse  ",
                                       "x "};
  std::string line = "Begin:";
  for (size_t i = 0; line.size() < 599; ++i) line += kWords[i % 7];
  line.resize(599);
  return line + ".";
}

TEST_F(GrampsSlowRoundTrip, ALongNoteLineComesBackWhole) {
  if (IsSkipped()) return;
  const std::string line = long_line_cp437();
  ASSERT_EQ(line.size(), 600u);
  write_file(scratch_.at("UTR00001.TXT"), line + "\r\n");
  GrampsTree tree;
  std::string ged;
  import("/CU", &tree, &ged);
  if (HasFatalFailure() || IsSkipped()) return;
  // The words are cut where they must be, but never next to a blank.
  size_t pieces = 0;
  const std::vector<GedLine> lines = parse_gedcom(ged);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].text.size() + 2, 255u) << lines[i].text;
    if (lines[i].tag == "CONC") {
      ++pieces;
      EXPECT_NE(lines[i].value.front(), ' ') << lines[i].text;
      EXPECT_NE(lines[i - 1].value.back(), ' ') << lines[i - 1].text;
    }
  }
  EXPECT_GE(pieces, 7u) << ged;
  EXPECT_EQ(tree.people["R1"].notes, std::vector<std::string>{cp437_to_utf8(line)});

  // gedimp joins the pieces again: the note file of the database it makes of
  // the /CU output holds the line as it was.
  const std::string back = scratch_.dir("back");
  write_file(back + "/UT.GED", ged);
  const Result imp = run(gedimp_path(), {"UT"}, back);
  ASSERT_EQ(imp.exit_code, 0) << imp.out;
  EXPECT_EQ(imp.out.find("Msg:"), std::string::npos) << imp.out;
  EXPECT_EQ(read_file(back + "/UTR00001.TXT"), line + "\r\n");
}

}  // namespace
}  // namespace e2e
