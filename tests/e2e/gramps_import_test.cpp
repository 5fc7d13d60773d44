// Gramps reads what gedexp writes. Each test converts a GEDCOM file to a
// database with gedimp, writes it back with gedexp, imports that with Gramps
// (slow: a few seconds per import, hence the suite name GrampsSlow) and
// compares what Gramps read with the database gedexp started from: the
// people, their names and genders, the dates and places of every birth and
// death, and every family with its parents and children.
//
// gedexp's default output is ANSEL without a CHAR line; Gramps 5.1 reads such
// a file as Latin-1, so an accented letter arrives as its two ANSEL bytes
// taken as Latin-1 characters (e acute as a-circumflex-like 0xE2, then e):
// the expected names and places are made the same way (as_gramps_reads).
#include <gtest/gtest.h>

#include "gramps_e2e_util.h"
#include "roundtrip_e2e_util.h"

namespace e2e {
namespace {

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
