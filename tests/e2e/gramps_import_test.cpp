// Gramps reads what gedexp writes. Each test converts a GEDCOM file to a
// database with gedimp, writes it back with gedexp, imports that with Gramps
// (slow: a few seconds per import, hence the suite name GrampsSlow) and
// compares what Gramps read with the database gedexp started from: the
// people, their names and genders, the dates and places of every birth and
// death, and every family with its parents and children.
//
// gedexp's default output is ANSEL and says so (1 CHAR ANSEL), and Gramps
// reads every accented letter right. The shared comparison spells the names
// and places it expects as Gramps read a file without that line, as Latin-1
// (as_gramps_reads: e acute as a-circumflex-like 0xE2, then e); so the texts
// Gramps read are spelt the same way before they are compared: each letter
// back in code page 437, then through as_gramps_reads. Both steps are one to
// one for the letters gedexp writes, so a wrong letter still shows.
#include <gtest/gtest.h>

#include "gramps_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "utf8_e2e_util.h"

namespace e2e {
namespace {

std::string spelt_as_latin1_reading(const std::string& text) {
  std::string cp437;
  if (!utf8_to_cp437(text, &cp437)) return "(no code page 437 text: " + text + ")";
  return as_gramps_reads(cp437);
}

GrampsTree spelt_as_latin1_reading(GrampsTree tree) {
  for (auto& entry : tree.people) {
    GrampsPerson& p = entry.second;
    for (std::string* text : {&p.first, &p.surname, &p.suffix}) {
      *text = spelt_as_latin1_reading(*text);
    }
    for (GrampsEvent& e : p.events) e.place = spelt_as_latin1_reading(e.place);
  }
  return tree;
}

GrampsEvent& event(GrampsPerson& p, const std::string& type) {
  for (GrampsEvent& e : p.events) {
    if (e.type == type) return e;
  }
  static GrampsEvent none;
  ADD_FAILURE() << "no " << type;
  return none;
}

// Imports what gedexp wrote from the first database of a round trip; the
// tree Gramps read goes to `tree`, the database to `db`.
void import_and_compare(const std::string& name, const std::string& gedcom,
                        GrampsTree* tree = nullptr, DbView* db = nullptr) {
  std::string why = gramps_unavailable();
  if (!why.empty()) GTEST_SKIP() << "SKIPPED, Gramps cannot be used: " << why;
  RoundTrip trip(name, gedcom);
  ASSERT_TRUE(trip.run()) << trip.error;
  GrampsTree read;
  std::string error;
  GrampsOutcome outcome =
      gramps_import(trip.scratch.at("two/" + name + ".GED"), trip.scratch.path(), &read, &error);
  if (outcome == GrampsOutcome::CannotRun) {
    GTEST_SKIP() << "SKIPPED, Gramps is installed but does not run here: " << error;
  }
  ASSERT_EQ(outcome, GrampsOutcome::Ok) << error;
  read = spelt_as_latin1_reading(read);
  std::vector<std::string> diffs = compare_with_gramps(trip.db1, read);
  std::string text;
  for (const std::string& d : diffs) text += d + "\n";
  EXPECT_TRUE(diffs.empty()) << text;
  EXPECT_GT(read.people.size(), 0u);
  EXPECT_GT(read.families.size(), 0u);
  if (tree) *tree = read;
  if (db) *db = trip.db1;
}

TEST(GrampsSlow, ReadsTheSample) {
  GrampsTree tree;
  DbView db;
  import_and_compare("SAMPLE", read_file(source_path("data/sample.ged")), &tree, &db);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(tree.people.size(), 31u);
  EXPECT_EQ(tree.families.size(), 8u);
  // The comparison sees each kind of change in what Gramps read.
  const std::pair<const char*, void (*)(GrampsTree&)> changes[] = {
      {"given name", [](GrampsTree& t) { t.people["R9"].first = "Tom"; }},
      {"surname", [](GrampsTree& t) { t.people["R9"].surname = "Warde"; }},
      {"gender", [](GrampsTree& t) { t.people["R9"].gender = "F"; }},
      {"birth date", [](GrampsTree& t) { event(t.people["R9"], "Birth").date = "1781-07-15"; }},
      {"death place", [](GrampsTree& t) { event(t.people["R9"], "Death").place = "Salem"; }},
      {"a person", [](GrampsTree& t) { t.people.erase("R9"); }},
      {"a child", [](GrampsTree& t) { t.families[0].children.pop_back(); }},
      {"a mother", [](GrampsTree& t) { t.families[0].mother = ""; }},
  };
  for (const auto& change : changes) {
    GrampsTree spoilt = tree;
    change.second(spoilt);
    EXPECT_FALSE(compare_with_gramps(db, spoilt).empty()) << change.first;
  }
}

void import_example(const char* path, const char* name) {
  std::string gedcom;
  if (!read_example(path, &gedcom)) GTEST_SKIP() << "SKIPPED: " << path << " is missing";
  import_and_compare(name, gedcom);
}

TEST(GrampsSlow, ReadsRoyalGed) { import_example(kRoyalGed, "ROYAL"); }

TEST(GrampsSlow, ReadsItsOwnSampleBack) { import_example(kGrampsSampleGed, "SAMPLE"); }

}  // namespace
}  // namespace e2e
