// Gramps reads the GEDCOM 5.5.1 output (/CU) without a complaint: the shipped
// sample, a generated tree and a small file with every kind of record the
// database holds go through gedimp and gedexp /CU, and Gramps imports the
// result with no error, makes no event of a type its import of the original
// file lacks (none of NUMB, LVG, MISC), gives every source a title, and gives
// each person the notes of the original as one note, its paragraphs parted by
// an empty line.
// Slow (a few seconds per import), hence the suite name GrampsSlow.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "every_kind_e2e_util.h"
#include "gramps_e2e_util.h"
#include "process_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "tests/support/ci_skip.h"

namespace e2e {
namespace {

// A person's notes by name, so that the trees of the two files line up.
std::map<std::string, std::vector<std::string>> notes_by_name(const GrampsTree& tree) {
  std::map<std::string, std::vector<std::string>> notes;
  for (const auto& person : tree.people) {
    notes[person.second.first + " " + person.second.surname] = person.second.notes;
  }
  return notes;
}

std::string join(const std::vector<std::string>& texts, const std::string& between) {
  std::string t;
  for (const std::string& text : texts) t += (t.empty() ? "" : between) + text;
  return t;
}

// Imports `path` with Gramps into `tree`; false when the test cannot go on.
bool import(const std::string& path, const std::string& work, GrampsTree* tree) {
  std::string error;
  const GrampsOutcome outcome = gramps_import(path, work, tree, &error);
  if (outcome == GrampsOutcome::CannotRun) {
    test_support::skip_or_fail_under_ci("Gramps is installed but does not run here: " + error);
    return false;
  }
  if (outcome != GrampsOutcome::Ok) ADD_FAILURE() << error;
  return outcome == GrampsOutcome::Ok;
}

void check_reads_cu(const std::string& name, const std::string& gedcom) {
  const std::string why = gramps_unavailable();
  if (!why.empty()) {
    test_support::skip_or_fail_under_ci("Gramps cannot be used: " + why);
    return;
  }
  RoundTrip trip(name, gedcom);
  trip.export_options = {"/CU"};
  ASSERT_TRUE(trip.run()) << trip.error;
  GrampsTree original, ours;
  if (!import(trip.scratch.at("one/" + name + ".GED"), trip.scratch.at("one"), &original)) return;
  if (!import(trip.scratch.at("two/" + name + ".GED"), trip.scratch.at("two"), &ours)) return;

  EXPECT_EQ(ours.errors, 0) << ours.console;
  for (const std::string& type : ours.event_types) {
    EXPECT_EQ(original.event_types.count(type), 1u) << "event type " << type;
  }
  for (const char* junk : {"NUMB", "LVG", "MISC"}) EXPECT_EQ(ours.event_types.count(junk), 0u);
  ASSERT_FALSE(ours.sources.empty());
  for (const auto& source : ours.sources) {
    EXPECT_FALSE(source.second.empty()) << source.first;
    EXPECT_NE(source.second[0], '@') << source.first;
    EXPECT_EQ(source.second.find("No title"), std::string::npos) << source.first;
  }
  // One note for all the notes of a person, its paragraphs parted by an
  // empty line.
  const auto want = notes_by_name(original);
  const auto got = notes_by_name(ours);
  unsigned with_notes = 0;
  for (const auto& person : want) {
    if (person.second.empty()) continue;
    ++with_notes;
    ASSERT_EQ(got.count(person.first), 1u) << person.first;
    EXPECT_EQ(got.at(person.first), std::vector<std::string>{join(person.second, "\n\n")})
        << person.first;
  }
  EXPECT_GT(with_notes, 0u);
}

TEST(GrampsSlow, ReadsTheCuOutputOfTheSample) {
  check_reads_cu("SAMPLE", read_file(source_path("data/sample.ged")));
}

TEST(GrampsSlow, ReadsTheCuOutputOfEveryKindOfRecord) { check_reads_cu("EVERY", kEveryKindGed); }

TEST(GrampsSlow, ReadsTheCuOutputOfAGeneratedTree) {
  Scratch gen;
  const std::string path = gen.at("gen.ged");
  const Result made =
      run(std::string(ORV_BINARY_DIR) + "/bench/bench_gen", {"300", path, "2"}, gen.path());
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  check_reads_cu("GEN", read_file(path));
}

}  // namespace
}  // namespace e2e
