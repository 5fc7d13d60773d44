// Today's events through the database and back into Gramps: what Gramps
// reads from a file of today (EVEN with its TYPE, EMIG, a family's EVEN) is
// what it reads from the file gedexp /CU writes after gedimp stored those
// events as user events: each event's type, date and place. gedexp names a
// user event on a MISC line, which Gramps keeps as an event of type MISC
// with the name as its description, or on an EVEN line with the name as its
// TYPE, which Gramps keeps as an event of that type; both count here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gramps_e2e_util.h"
#include "process_e2e_util.h"
#include "tests/support/ci_skip.h"

namespace e2e {
namespace {

constexpr const char* kToday =
    "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n"
    "0 @I1@ INDI\r\n1 NAME Ann /Berg/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE 3 JAN 1850\r\n"
    "1 EMIG\r\n2 DATE 12 MAY 1880\r\n2 PLAC Bremen\r\n"
    "1 EVEN\r\n2 TYPE Military\r\n2 DATE 1870\r\n2 PLAC Kiel\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME Bo /Berg/\r\n1 SEX M\r\n1 FAMS @F1@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I2@\r\n1 WIFE @I1@\r\n"
    "1 EVEN\r\n2 TYPE Separation\r\n2 DATE 1899\r\n2 PLAC Hamburg\r\n0 TRLR\r\n";

// The events of a kind that no row of the database holds, as
// "type date place", in Gramps' reading.
std::vector<std::string> user_kind_events(const std::vector<GrampsEvent>& events) {
  std::vector<std::string> found;
  for (const GrampsEvent& e : events) {
    if (e.type == "Birth" || e.type == "NUMB" || e.type == "Marriage") continue;
    const std::string type = e.type == "MISC" ? e.description : e.type;
    found.push_back(type + " " + e.date + " " + e.place);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool read_with_gramps(const std::string& path, const Scratch& scratch, GrampsTree* tree) {
  std::string error;
  const GrampsOutcome outcome = gramps_import(path, scratch.dir("gramps"), tree, &error);
  if (outcome == GrampsOutcome::CannotRun) {
    test_support::skip_or_fail_under_ci("Gramps is installed but does not run here: " + error);
    return false;
  }
  EXPECT_EQ(outcome, GrampsOutcome::Ok) << error;
  return outcome == GrampsOutcome::Ok;
}

TEST(GrampsUserEvents, TypeDatePlaceComeThroughTheDatabase) {
  const std::string why = gramps_unavailable();
  if (!why.empty()) return test_support::skip_or_fail_under_ci("Gramps cannot be used: " + why);
  Scratch original, ours;
  write_file(original.at("T.GED"), kToday);
  GrampsTree want;
  if (!read_with_gramps(original.at("T.GED"), original, &want)) return;

  write_file(ours.at("T.GED"), kToday);
  Result imported = run(gedimp_path(), {"T"}, ours.path());
  ASSERT_EQ(imported.exit_code, 0) << imported.out;
  EXPECT_EQ(describe_counts(message_counts(imported.out)), "") << imported.out;
  Result exported = run(gedexp_path(), {"T", "OUT", "/CU"}, ours.path());
  ASSERT_EQ(exported.exit_code, 0) << exported.out;
  GrampsTree got;
  if (!read_with_gramps(ours.at("OUT.GED"), ours, &got)) return;

  // Gramps' own ids of the original are I0000 ...; ours are R1 ...
  ASSERT_EQ(want.people.size(), 2u);
  ASSERT_EQ(got.people.size(), 2u);
  const std::vector<std::string> ann = user_kind_events(want.people.begin()->second.events);
  EXPECT_EQ(ann, (std::vector<std::string>{"Emigration 1880-05-12 Bremen", "Military 1870 Kiel"}));
  EXPECT_EQ(user_kind_events(got.people.at("R1").events), ann);
  // The family's event (EVEN with its TYPE under /CU) reaches Gramps as it
  // does from the original: an event of that type in the tree, attached to
  // the family exactly as Gramps attaches the original's.
  ASSERT_EQ(got.families.size(), 1u);
  ASSERT_EQ(want.families.size(), 1u);
  EXPECT_EQ(user_kind_events(got.families[0].events), user_kind_events(want.families[0].events));
  EXPECT_EQ(want.event_types.count("Separation"), 1u);
  EXPECT_EQ(got.event_types.count("Separation"), 1u);
  // The family's Marriage record is written as an empty MARR: the one type
  // more.
  std::set<std::string> types = got.event_types;
  types.erase("Marriage");
  EXPECT_EQ(types, want.event_types);
}

}  // namespace
}  // namespace e2e
