// Gramps reads what gedexp writes. Each test converts a GEDCOM file to a
// database with gedimp, writes it back with gedexp, imports that with Gramps
// (slow: a few seconds per import, hence the suite name GrampsSlow) and
// compares what Gramps read with what the input file itself gives.
//
// The shipped sample is compared with values stated below as its lines write
// them, accents included: names, sexes, events (dates and places of births,
// christenings, baptisms, deaths and burials, the occupations, marriages and
// divorces), notes and families. The example files of Debian's packages are
// compared with what the test reads from their own lines (names, sexes, the
// events' dates and places, occupations, notes, families), through the folds listed
// in gramps_input_e2e_util.h, notes included. A small file
// with a case of each fold checks the folds against Gramps and against their
// values written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "gramps_e2e_util.h"
#include "gramps_input_e2e_util.h"
#include "roundtrip_e2e_util.h"
#include "tests/support/ci_skip.h"

namespace e2e {
namespace {

// Runs the round trip of `gedcom` and imports what gedexp wrote from the
// first database with Gramps: the tree Gramps read goes to `tree`. False when
// the test cannot go on: Gramps cannot be used here (a skip, under CI a
// failure) or a step failed.
bool import_with_gramps(const std::string& name, const std::string& gedcom, GrampsTree* tree) {
  // Asked before the round trip, so that a machine without gramps or gzip does not spend time
  // converting. A false return has already reported its reason, as a skip or as a failure, so
  // callers just return and must not look at `tree`.
  std::string why = gramps_unavailable();
  if (!why.empty()) {
    test_support::skip_or_fail_under_ci("Gramps cannot be used: " + why);
    return false;
  }
  // `trip` has to stay in scope until gramps_import returns, since both the file to import and the
  // directory Gramps works in lie in its scratch directory.
  RoundTrip trip(name, gedcom);
  if (!trip.run()) {
    ADD_FAILURE() << trip.error;
    return false;
  }
  std::string error;
  // The file name is built from `name`, which RoundTrip was given too: for "SAMPLE" it is
  // two/SAMPLE.GED. Gramps gets a fresh HOME inside the scratch directory, so no family tree from
  // outside the test mixes into what is read.
  GrampsOutcome outcome =
      gramps_import(trip.scratch.at("two/" + name + ".GED"), trip.scratch.path(), tree, &error);
  // Tested before the general check for anything but Ok: a Gramps that does not start says nothing
  // about gedexp's output and may be skipped, while a failed import or export has to fail the
  // test.
  if (outcome == GrampsOutcome::CannotRun) {
    test_support::skip_or_fail_under_ci("Gramps is installed but does not run here: " + error);
    return false;
  }
  if (outcome != GrampsOutcome::Ok) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

// Joins the differences into one text, each ended by a line break. No differences give "", so an
// EXPECT_EQ against "" passes exactly when the list is empty and otherwise prints the whole list
// in its failure message.
std::string lines(const std::vector<std::string>& diffs) {
  std::string text;
  for (const std::string& d : diffs) text += d + "\n";
  return text;
}

// data/sample.ged as its lines write it. gedimp numbers the individuals in
// the order of the file, so I1 to I30 are R1 to R30; the title T1 is record
// 31, and its author (AUTH Richard Pierce) becomes the individual R32, male.
// The submitter is no individual.
struct Person {
  const char* id;
  const char* sex;
  const char* name;  // the NAME value
};
// The order of the rows does not matter, as expected_tree files each person under its id. R32's
// name has no slashes, so gramps_name takes all of it as the given name and leaves the surname
// empty.
const std::vector<Person> kSamplePeople = {
    {"R1", "M", "Johann /Müller/"},         {"R2", "F", "Anna Maria /Schröder/"},
    {"R3", "M", "Pierre /Lefèvre/"},        {"R4", "F", "Françoise /Côté/"},
    {"R5", "M", "Jakob /Müller/"},          {"R6", "F", "Elisabeth /Müller/"},
    {"R7", "F", "Marie-Josèphe /Lefèvre/"}, {"R8", "M", "Louis /Lefèvre/"},
    {"R9", "M", "Thomas /Ward/"},           {"R10", "F", "Hélène /Lefèvre/"},
    {"R11", "M", "Friedrich /Müller/"},     {"R12", "F", "Catherine /Müller/"},
    {"R13", "M", "Peter /Müller/"},         {"R14", "M", "Samuel /Ward/"},
    {"R15", "F", "Mary Ann /Ward/"},        {"R16", "F", "Eleanor /Ward/"},
    {"R17", "M", "José /Ortíz/"},           {"R18", "F", "Ingrid /Åberg/"},
    {"R19", "M", "William /Ward/"},         {"R20", "M", "Karl /Müller/"},
    {"R21", "F", "Sophia /Müller/"},        {"R22", "F", "Clara /Müller/"},
    {"R23", "M", "Henry /Müller/"},         {"R24", "F", "Ann /Müller/"},
    {"R25", "F", "Rosa /Ortíz/"},           {"R26", "M", "Miguel /Ortíz/"},
    {"R27", "F", "Eliza /Ward/"},           {"R28", "M", "George /Ward/"},
    {"R29", "F", "Charlotte /Bénard/"},     {"R30", "F", "Ada /Müller/"},
    {"R32", "M", "Richard Pierce"},
};

// Events of individuals ("R1") and of families (by their spouses, "R1 &
// R2"), by their tags.
struct Event {
  // One id for a person, or two joined by exactly " & " for a couple, the husband first as in
  // kSampleFamilies. expected_tree tells the two kinds apart by that separator alone.
  const char* who;
  const char* tag;
  const char* date;
  const char* place;
  // The default lets rows without a text stop after the place. Occupations do the reverse: they
  // give "" for date and place to reach this field.
  const char* value = "";  // an occupation's text
};
// Dates stand in GEDCOM's form, not in Gramps': expected_tree converts them. Rows of the same
// person and tag would have to keep their order, since the first becomes "R1 Birth" and the next
// "R1 Birth 2"; here no person or couple has a tag twice.
const std::vector<Event> kSampleEvents = {
    {"R1", "BIRT", "ABT 1745", "Wörth, Pfalz, Germany"},
    {"R1", "DEAT", "3 NOV 1801", "Salem, Essex, Mass."},
    {"R1", "BURI", "6 NOV 1801", "Salem, Essex, Mass."},
    {"R1", "OCCU", "", "", "Cooper"},
    {"R2", "BIRT", "12 FEB 1749/1750", "Mannheim, Baden, Germany"},
    {"R2", "DEAT", "AFT 1810", ""},
    {"R3", "BIRT", "2 JAN 1752", "Québec, Canada"},
    {"R3", "CHR", "4 JAN 1752", "Québec, Canada"},
    {"R3", "DEAT", "17 AUG 1820", "Salem, Essex, Mass."},
    {"R3", "OCCU", "", "", "Tool maker"},
    {"R4", "BIRT", "EST 1755", "Montréal, Canada"},
    {"R4", "DEAT", "1 MAY 1819", "Salem, Essex, Mass."},
    {"R5", "BIRT", "5 JUN 1775", "Salem, Essex, Mass."},
    {"R5", "BAPM", "20 JUN 1775", "Salem, Essex, Mass."},
    {"R5", "DEAT", "9 DEC 1840", "Danvers, Essex, Mass."},
    {"R5", "BURI", "12 DEC 1840", "Danvers, Essex, Mass."},
    {"R5", "OCCU", "", "", "Farmer"},
    {"R6", "BIRT", "1777", "Salem, Essex, Mass."},
    {"R6", "DEAT", "BEF 1790", ""},
    {"R7", "BIRT", "30 SEP 1778", "Salem, Essex, Mass."},
    {"R7", "DEAT", "2 FEB 1850", "Danvers, Essex, Mass."},
    {"R8", "BIRT", "1780", "Salem, Essex, Mass."},
    {"R8", "DEAT", "1781", ""},
    {"R9", "BIRT", "14 JUL 1781", "Marblehead, Essex, Mass."},
    {"R9", "DEAT", "22 MAR 1855", "Boston, Suffolk, Mass."},
    {"R9", "OCCU", "", "", "Sea captain"},
    {"R10", "BIRT", "8 AUG 1783", "Salem, Essex, Mass."},
    {"R10", "DEAT", "30 JAN 1860", "Boston, Suffolk, Mass."},
    {"R11", "BIRT", "11 MAR 1801", "Danvers, Essex, Mass."},
    {"R11", "DEAT", "4 JUL 1876", "Lowell, Middlesex, Mass."},
    {"R11", "OCCU", "", "", "Mill overseer"},
    {"R12", "BIRT", "19 OCT 1803", "Danvers, Essex, Mass."},
    {"R13", "BIRT", "2 MAY 1806", "Danvers, Essex, Mass."},
    {"R13", "DEAT", "1 SEP 1807", "Danvers, Essex, Mass."},
    {"R14", "BIRT", "3 FEB 1804", "Boston, Suffolk, Mass."},
    {"R14", "DEAT", "ABT 1870", "San Francisco, California"},
    {"R14", "OCCU", "", "", "Merchant"},
    {"R15", "BIRT", "25 DEC 1806", "Boston, Suffolk, Mass."},
    {"R15", "DEAT", "14 APR 1889", "Lowell, Middlesex, Mass."},
    {"R16", "BIRT", "7 JUN 1809", "Boston, Suffolk, Mass."},
    {"R17", "BIRT", "1800", "Cádiz, Spain"},
    {"R17", "DEAT", "1862", "Boston, Suffolk, Mass."},
    {"R17", "OCCU", "", "", "Sailmaker"},
    {"R18", "BIRT", "10 APR 1808", "Göteborg, Sweden"},
    {"R18", "DEAT", "1 DEC 1880", "Lowell, Middlesex, Mass."},
    {"R19", "BIRT", "4 JUL 1811", "Boston, Suffolk, Mass."},
    {"R20", "BIRT", "16 JAN 1830", "Lowell, Middlesex, Mass."},
    {"R20", "DEAT", "3 JUN 1864", "Cold Harbor, Virginia"},
    {"R20", "OCCU", "", "", "Soldier"},
    {"R21", "BIRT", "2 SEP 1832", "Lowell, Middlesex, Mass."},
    {"R21", "DEAT", "21 NOV 1910", "Worcester, Worcester, Mass."},
    {"R22", "BIRT", "2 SEP 1832", "Lowell, Middlesex, Mass."},
    {"R23", "BIRT", "13 MAY 1835", "Lowell, Middlesex, Mass."},
    {"R24", "BIRT", "1838", "Lowell, Middlesex, Mass."},
    {"R25", "BIRT", "9 MAR 1828", "Boston, Suffolk, Mass."},
    {"R26", "BIRT", "30 JUL 1830", "Boston, Suffolk, Mass."},
    {"R26", "DEAT", "1901", "Boston, Suffolk, Mass."},
    {"R26", "OCCU", "", "", "Shipwright"},
    {"R27", "BIRT", "ABT 1835", "San Francisco, California"},
    {"R28", "BIRT", "1837", "San Francisco, California"},
    {"R29", "BIRT", "1810", "Québec, Canada"},
    {"R30", "BIRT", "11 NOV 1840", "Lowell, Middlesex, Mass."},
    {"R1 & R2", "MARR", "10 MAY 1774", "Salem, Essex, Mass."},
    {"R3 & R4", "MARR", "1777", "Québec, Canada"},
    {"R5 & R7", "MARR", "14 FEB 1800", "Salem, Essex, Mass."},
    {"R9 & R10", "MARR", "2 JUN 1803", "Boston, Suffolk, Mass."},
    {"R11 & R15", "MARR", "12 SEP 1828", "Lowell, Middlesex, Mass."},
    {"R17 & R16", "MARR", "1827", "Boston, Suffolk, Mass."},
    {"R17 & R16", "DIV", "1834", ""},
    {"R14 & R29", "MARR", "ABT 1833", "San Francisco, California"},
};

struct Note {
  const char* who;
  // Each row becomes one note, line breaks included. Two notes of the same person need two rows,
  // because gramps_fields joins separate notes with " | " and not with a line break. Only persons
  // can be named in `who`.
  const char* text;  // the NOTE line and its CONT lines, one line each
};
const std::vector<Note> kSampleNotes = {
    {"R1",
     "Came over on the ship Minerva.\n"
     "He settled first in Pennsylvania and moved north in 1772."},
    {"R7",
     "Known in the family as Josie.\n"
     "She kept the family Bible.\n"
     "It is now in the Essex Institute."},
};

struct Family {
  const char* husband;
  const char* wife;
  std::vector<std::string> children;
};
// No couple occurs twice, so no key gets a "(2)". R11 has two rows, but with different wives,
// which gives the separate keys "R11 & R15" and "R11 & R18". The children may be listed in any
// order, as gramps_fields sorts their ids.
const std::vector<Family> kSampleFamilies = {
    {"R1", "R2", {"R5", "R6"}},
    {"R3", "R4", {"R7", "R8", "R10"}},
    {"R5", "R7", {"R11", "R12", "R13"}},
    {"R9", "R10", {"R14", "R15", "R16", "R19"}},
    {"R11", "R15", {"R20", "R21", "R22", "R23", "R24"}},
    {"R17", "R16", {"R25", "R26"}},
    {"R14", "R29", {"R27", "R28"}},
    {"R11", "R18", {"R30"}},
};

// Gramps' event type for each tag used above.
std::string gramps_type(const std::string& tag) {
  static const std::map<std::string, std::string> kTypes = {
      {"BIRT", "Birth"},  {"CHR", "Christening"}, {"BAPM", "Baptism"},  {"DEAT", "Death"},
      {"BURI", "Burial"}, {"OCCU", "Occupation"}, {"MARR", "Marriage"}, {"DIV", "Divorce"}};
  auto found = kTypes.find(tag);
  // A tag that is not in the table does not throw but gives a type such as "unknown tag CENS",
  // which is no Gramps event type. A new tag in kSampleEvents therefore needs its entry in kTypes
  // as well.
  return found == kTypes.end() ? "unknown tag " + tag : found->second;
}

// The tree Gramps must read from a round trip, from the values its input
// states; the dates pass through the database's folds of dates.
GrampsTree expected_tree(const std::vector<Person>& people, const std::vector<Event>& events,
                         const std::vector<Note>& notes, const std::vector<Family>& families,
                         std::vector<std::string>* uncovered) {
  GrampsTree tree;
  for (const Person& p : people) {
    // The reference stays valid while more people are added, since inserting into a std::map does
    // not move its elements. Sexes are copied as they are, so the table must use Gramps' letters
    // M, F and U.
    GrampsPerson& person = tree.people[p.id];
    person.gender = p.sex;
    gramps_name(p.name, &person);
  }
  // Families have to be in the tree before the events are read, because a couple's event is
  // attached by searching them. Their own event lists start empty and are filled by the loop
  // below.
  for (const Family& f : families) tree.families.push_back({f.husband, f.wife, f.children, {}});
  for (const Event& e : events) {
    // The order of the two conversions follows the data: gedexp_date gives the date as it comes
    // out of the database, and gramps_date then gives Gramps' reading of that. Passing the input's
    // date straight to gramps_date would leave out the database's folds.
    GrampsEvent event{gramps_type(e.tag), gramps_date(gedexp_date(e.date, uncovered)), e.place,
                      e.value};
    std::string who = e.who;
    // For "R17 & R16" the separator is found at 3: the first three characters give the father R17,
    // and the text from 3 + 3 = 6 on gives the mother R16. A plain "R1" has no separator and is a
    // person's event.
    size_t amp = who.find(" & ");
    if (amp == std::string::npos) {
      tree.people[who].events.push_back(event);
      continue;
    }
    // Both parents must match, in this order. The event goes to each family that matches, which is
    // at most one here as the couples of kSampleFamilies are distinct.
    for (GrampsFamily& f : tree.families) {
      if (f.father == who.substr(0, amp) && f.mother == who.substr(amp + 3)) {
        f.events.push_back(event);
      }
    }
  }
  for (const Note& n : notes) tree.people[n.who].notes.push_back(n.text);
  return tree;
}

// Gives the first event of the type, by reference, so that a test can change it in place inside
// the tree. Pushing to or erasing from the same vector afterwards can invalidate that reference.
GrampsEvent& event(std::vector<GrampsEvent>& events, const std::string& type) {
  for (GrampsEvent& e : events) {
    if (e.type == type) return e;
  }
  // Static because the function has to return a reference that outlives the call even when nothing
  // matches. ADD_FAILURE marks the test as failed but lets it run on, so the caller still needs an
  // object to write to.
  static GrampsEvent none;
  ADD_FAILURE() << "no " << type;
  return none;
}
GrampsEvent& event(GrampsPerson& p, const std::string& type) { return event(p.events, type); }

// Removes each event of the type, not just the first, and does nothing when there is none. Unlike
// event() it reports no failure then; the comparison that follows a change shows whether anything
// was altered.
void drop(std::vector<GrampsEvent>* events, const std::string& type) {
  events->erase(std::remove_if(events->begin(), events->end(),
                               [&type](const GrampsEvent& e) { return e.type == type; }),
                events->end());
}

TEST(GrampsSlow, ReadsTheSample) {
  GrampsTree tree;
  // import_with_gramps has already recorded the skip or the failure, so the test only has to stop
  // here.
  if (!import_with_gramps("SAMPLE", read_file(source_path("data/sample.ged")), &tree)) return;
  // The 30 individuals of the file plus R32, the title's author; record 31 is the title itself and
  // no person.
  EXPECT_EQ(tree.people.size(), 31u);
  EXPECT_EQ(tree.families.size(), 8u);
  std::vector<std::string> uncovered;
  const GrampsFields want = gramps_fields(
      expected_tree(kSamplePeople, kSampleEvents, kSampleNotes, kSampleFamilies, &uncovered));
  // Checked apart from the comparison: an expected date that the folds do not cover would make the
  // values below unreliable, and this names it directly.
  EXPECT_EQ(lines(uncovered), "");
  // The empty gap list allows no exception: each field has to be in both and read the same. The
  // loop over the changes below also rests on this line, for if the unchanged tree already
  // differed, each spoilt one would differ too and prove nothing.
  EXPECT_EQ(lines(compare_fields(want, gramps_fields(tree), {})), "");

  // The comparison sees each kind of change in what Gramps read.
  const std::pair<const char*, void (*)(GrampsTree&)> changes[] = {
      {"given name", [](GrampsTree& t) { t.people["R9"].first = "Tom"; }},
      {"surname", [](GrampsTree& t) { t.people["R9"].surname = "Warde"; }},
      {"gender", [](GrampsTree& t) { t.people["R9"].gender = "F"; }},
      {"birth date", [](GrampsTree& t) { event(t.people["R9"], "Birth").date = "1781-07-15"; }},
      {"death place", [](GrampsTree& t) { event(t.people["R9"], "Death").place = "Salem"; }},
      {"burial date", [](GrampsTree& t) { event(t.people["R5"], "Burial").date = "1840-12-13"; }},
      {"baptism place", [](GrampsTree& t) { event(t.people["R5"], "Baptism").place = "Lynn"; }},
      {"occupation", [](GrampsTree& t) { event(t.people["R9"], "Occupation").description = "x"; }},
      {"a second occupation",
       [](GrampsTree& t) {
         // R9 already has an occupation, so this adds the field "R9 Occupation 2" and leaves the
         // first as it was. The comparison must notice a field that only Gramps' side has.
         t.people["R9"].events.push_back({"Occupation", "", "", "Pilot"});
       }},
      {"note", [](GrampsTree& t) { t.people["R7"].notes[0] += "."; }},
      {"a note more", [](GrampsTree& t) { t.people["R9"].notes.push_back("Sailed."); }},
      {"a person", [](GrampsTree& t) { t.people.erase("R9"); }},
      {"a child", [](GrampsTree& t) { t.families[0].children.pop_back(); }},
      {"a mother", [](GrampsTree& t) { t.families[0].mother = ""; }},
      {"marriage date",
       [](GrampsTree& t) { event(t.families[0].events, "Marriage").date = "1774"; }},
      {"a divorce lost",
       [](GrampsTree& t) {
         // Goes through the families instead of naming the couple; by kSampleEvents only R17 & R16
         // has a divorce, so one field disappears.
         for (GrampsFamily& f : t.families) drop(&f.events, "Divorce");
       }},
      {"an accent lost", [](GrampsTree& t) { t.people["R1"].surname = "Muller"; }},
      {"a listed field that is lost", [](GrampsTree& t) { drop(&t.people["R3"].events, "Birth"); }},
  };
  for (const auto& change : changes) {
    // A fresh copy for each change, so that the changes do not add up: a later one has to be
    // noticed by itself and not because an earlier one is still in the tree.
    GrampsTree spoilt = tree;
    change.second(spoilt);
    EXPECT_NE(lines(compare_fields(want, gramps_fields(spoilt), {})), "") << change.first;
  }
}

// Finds the first family with exactly these parents, by reference like event(), and "" stands for
// a missing parent. When a couple has two families, the second cannot be reached this way.
GrampsFamily& family(GrampsTree& t, const std::string& father, const std::string& mother) {
  for (GrampsFamily& f : t.families) {
    if (f.father == father && f.mother == mother) return f;
  }
  static GrampsFamily none;
  ADD_FAILURE() << "no family " << father << " & " << mother;
  return none;
}

// A change to what Gramps read of an example file, which the comparison must
// see.
struct Change {
  // Printed when the comparison misses the change, so it should say which value was altered.
  const char* what;
  // A plain function pointer, which only lambdas without captures convert to; a change can work on
  // nothing but the tree it is given.
  void (*change)(GrampsTree&);
};

void import_example(const char* path, const char* name, const std::vector<Change>& changes) {
  std::string gedcom;
  if (!read_example(path, &gedcom)) {
    return test_support::skip_or_fail_under_ci(std::string(path) + " is missing");
  }
  // The input is read and checked before Gramps is needed, so a line that the folds do not cover
  // shows up even where the import is skipped.
  const InputReading input = read_input(gedcom);
  EXPECT_EQ(lines(input.uncovered), "");
  // Without people or families on either side the comparison would find no difference and pass;
  // these two checks rule out such an empty agreement.
  EXPECT_GT(input.tree.people.size(), 0u);
  EXPECT_GT(input.tree.families.size(), 0u);
  GrampsTree tree;
  if (!import_with_gramps(name, gedcom, &tree)) return;
  // With no gap listed, any field that differs fails the test. An entry added here also applies to
  // the spoilt trees below, which are compared with the same list.
  const std::vector<KnownGap> gaps;  // none open
  const GrampsFields want = gramps_fields(input.tree);
  EXPECT_EQ(lines(compare_fields(want, gramps_fields(tree), gaps)), "");
  // As in ReadsTheSample, a change counts as seen only if the comparison above found nothing.
  for (const Change& c : changes) {
    GrampsTree spoilt = tree;
    c.change(spoilt);
    EXPECT_NE(lines(compare_fields(want, gramps_fields(spoilt), gaps)), "") << c.what;
  }
}

// A file with a case of each fold of gramps_input_e2e_util.h that the
// example files leave out or have once, the fold's number at its lines.
const char kFolds[] =
    "0 HEAD\n1 CHAR ANSEL\n"
    "0 @I1@ INDI\n"
    "1 NAME Abcdefghijklmnopqrstu /Longsurnameoverthe16/\n"  // 3
    "1 SEX F\n"
    "1 BIRT\n2 DATE ABT 12 JAN 1750\n"          // 9
    "1 BIRT\n2 DATE 1750\n"                     // 13, 15
    "1 BIRT\n2 DATE 5 MAY 1850\n"               // 15: no slot
    "1 DEAT\n2 DATE BET 1794 AND 1796\n"        // 11
    "1 BURI\n2 DATE 3 MAR 2001\n2 PLAC Here\n"  // 12, 15
    "0 @I2@ INDI\n"
    "1 NAME One Two Three Four Five Six\n"      // 3
    "1 TITL Sir Walter\n"                       // 5: no room
    "1 SEX Female\n"                            // 2
    "1 OCCU Software_Engineer and more\n"       // 7
    "1 CHR\n2 DATE Monday, 1st January 1900\n"  // 10, 15
    "1 BIRT\n"                                  // 15, 16
    "0 @I3@ INDI\n"
    "1 NAME /Smith/ John /Jones/\n"  // 4
    "1 SEX U\n"                      // 2
    "1 BIRT\n"                       // 16
    "1 FAMS @F1@\n"                  // 19
    "0 @I4@ INDI\n"
    "1 NAME Anna /Berg/\n2 TITL Dr. med.\n"  // 5
    "1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"    // 19
    "0 @I5@ INDI\n"
    "1 NAME Kid /Smith/\n1 FAMC @F1@\n"  // 20
    "1 BIRT\n2 DATE 2 JAN 1751/52\n"     // 13
    "0 @I6@ INDI\n"
    "1 NAME Aaaaaaaaaaaaaaaa Bbbbbbbbbbbbbbbb Cccccccccccccccc Dddddddddddddddd /Eeee/\n"  // 3
    "0 @I7@ INDI\n1 NAME Lone /Child/\n1 FAMC @F3@\n"                                      // 21
    "0 @I8@ INDI\n1 NAME Twin /Two/\n"
    "1 NOTE   First\n2 CONT .dropped\n2 CONC  line\n2 CONT \n2 CONT Second\n"  // 24, 25, 26
    "1 BIRT\n2 DATE 1850\n2 NOTE Not his\n"                                    // 24
    "1 NOTE @N1@\n"                                                            // 24
    "1 NOTE "
    "Eighty1234567890123456789012345678901234567890123456789012345678901234567890"
    "1234A long line\n"  // 25
    "0 @F1@ FAM\n1 MARR\n2 DATE 12 JUN 1880\n"
    "2 PLAC Room 5, Old Town Hall, Springfield, Sangamon County, Illinois\n"  // 14
    "1 DIV N\n1 CHIL @I5@\n"                                                  // 17
    "0 @F2@ FAM\n1 WIFE @I4@\n1 DIV Y\n"                                      // 18
    "0 @F3@ FAM\n1 CHIL @I7@\n1 MARR\n"                                       // 21
    "0 @F4@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"                                  // 21: kept
    "0 @F5@ FAM\n1 HUSB @I2@\n1 WIFE @I6@\n1 MARR\n2 DATE 1900\n"
    "0 @F6@ FAM\n1 HUSB @I2@\n1 WIFE @I6@\n1 MARR\n2 DATE 1910\n1 CHIL @I8@\n"  // 22
    "1 NOTE Not theirs\n"                                                       // 24
    "0 @N1@ NOTE Shared\n1 CONC  note\n1 CONT  kept \n"                         // 24, 26
    "0 TRLR\n";

TEST(GrampsSlow, ReadsTheFoldsBack) {
  // Two comparisons share this reading: first it is held against the values written by hand, which
  // needs no Gramps, then against what Gramps reads. Agreement in both ties the handwritten values
  // to Gramps as well.
  const InputReading input = read_input(kFolds);
  EXPECT_EQ(lines(input.uncovered), "");
  const GrampsFields want = gramps_fields(input.tree);
  // What the database and gedexp make of each case, written out by hand from
  // their rules, not from the input reading above.
  const std::map<std::string, std::string> kFolded = {
      {"R1 name", "Abcdefghijklmnop /Longsurnameovert/"},
      {"R1 Birth", "date [1750 about]"},
      {"R1 Birth 2", "date [text:1749/1750]"},
      {"R1 Death", "date [1795 about]"},
      {"R1 Burial", "place [Here]"},
      {"R2 name", "One Two Three Four Five //"},
      {"R2 gender", "M"},
      {"R2 Occupation", "description [Software Enginee]"},
      {"R2 Christening", "date [1900]"},
      {"R2 Birth", ""},
      {"R3 name", "Smith John Jones //"},
      {"R3 gender", "U"},
      {"R4 name", "Anna /Berg/ Dr."},
      {"R5 Birth", "date [1752-01-02 Julian dual]"},
      {"R6 name", "Aaaaaaaaaaaaaaaa Bbbbbbbbbbbbbbbb Cccccccccccccccc /Eeee/"},
      {"R3 & R4 Marriage",
       "date [1880-06-12] place [Old Town Hall, Springfield, Sangamon County, Illinois]"},
      {"R3 & R4 children", "R5"},
      {"- & R4 Marriage", ""},
      {"- & R4 Divorce", ""},
      {"R2 & R1 Marriage", ""},
      {"R2 & R1 children", ""},
      {"R2 & R6 Marriage", "date [1900]"},
      {"R2 & R6 (2) Marriage", "date [1900]"},
      {"R2 & R6 (2) children", "R8"},
      {"R8 note",
       "First | Second | Shared note\n kept  | "
       "Eighty1234567890123456789012345678901234567890123456789012345678901234567890"
       "1234\nA long line"},
  };
  // Names show the folds' cuts: "Longsurnameoverthe16" is kept to 16 characters as
  // "Longsurnameovert", and "Software_Engineer and more" becomes "Software Enginee". BET 1794 AND
  // 1796 turns into its middle, "1795 about". Fields of `want` that are not in this table are not
  // checked here.
  for (const auto& [key, value] : kFolded) {
    // Presence and value are tested together because "" is a real value: "R2 Birth" must exist
    // although it has neither date nor place. A lookup that gave "" for a missing key could not
    // tell a kept empty event from a lost one.
    auto found = want.find(key);
    EXPECT_TRUE(found != want.end() && found->second == value) << key;
  }
  // Fields that must not exist at all, the counterpart of the empty values above. R1's third BIRT
  // finds no slot, R3's BIRT without a date or place is not kept, though R2's is, and DIV N makes
  // no divorce.
  for (const char* lost :
       {"R1 Birth 3", "R3 Birth", "R3 & R4 Divorce", "- & R7 children", "R1 Burial 2"}) {
    EXPECT_EQ(want.count(lost), 0u) << lost;
  }
  GrampsTree tree;
  if (!import_with_gramps("FOLDS", kFolds, &tree)) return;
  EXPECT_EQ(lines(compare_fields(want, gramps_fields(tree), {})), "");
}

TEST(GrampsSlow, ReadsRoyalGed) {
  // The ids are gedimp's numbers, and each change relies on what that person has: people["R82"]
  // would silently create a person if there were none, and notes[0] needs at least one note. The
  // changes that use pop_back or the end of the list depend on the order in which Gramps' families
  // and children were read.
  import_example(
      kRoyalGed, "ROYAL",
      {
          {"given name", [](GrampsTree& t) { t.people["R3"].first = "George"; }},
          {"surname", [](GrampsTree& t) { t.people["R3"].surname = "Wettin"; }},
          {"title", [](GrampsTree& t) { t.people["R3"].suffix = "King of England"; }},
          {"gender", [](GrampsTree& t) { t.people["R3"].gender = "F"; }},
          {"birth date", [](GrampsTree& t) { event(t.people["R3"], "Birth").date = "1865-06-03"; }},
          {"death place", [](GrampsTree& t) { event(t.people["R3"], "Death").place = "Norfolk"; }},
          {"a second birth", [](GrampsTree& t) { drop(&t.people["R82"].events, "Birth"); }},
          {"marriage date",
           [](GrampsTree& t) { event(family(t, "R3", "R4").events, "Marriage").date = "1894"; }},
          {"a divorce",
           [](GrampsTree& t) {
             // An event with nothing in it still makes a field, with the value "". The comparison
             // must notice it by the key alone.
             family(t, "R5", "R6").events.push_back({"Divorce", "", "", ""});
           }},
          {"a child", [](GrampsTree& t) { family(t, "R3", "R4").children.pop_back(); }},
          {"a family of the same wife", [](GrampsTree& t) { t.families.pop_back(); }},
          {"a person", [](GrampsTree& t) { t.people.erase("R93"); }},
          {"a note's last line", [](GrampsTree& t) { t.people["R82"].notes[0] += "\n"; }},
          {"a shared note", [](GrampsTree& t) { t.people["R83"].notes.clear(); }},
      });
}

TEST(GrampsSlow, ReadsItsOwnSampleBack) {
  import_example(
      kGrampsSampleGed, "SAMPLE",
      {
          {"given name", [](GrampsTree& t) { t.people["R2"].first = "Keith"; }},
          {"occupation",
           [](GrampsTree& t) {
             // Changes the descriptions of all people at once, so no id of someone with an
             // occupation is needed. Empty descriptions stay empty, which limits the change to
             // events that have a text.
             for (auto& [id, p] : t.people) {
               for (GrampsEvent& e : p.events) e.description += e.description.empty() ? "" : "s";
             }
           }},
          {"birth date", [](GrampsTree& t) { event(t.people["R1"], "Birth").date = "1864-10-03"; }},
          {"birth place", [](GrampsTree& t) { event(t.people["R2"], "Birth").place = "Reno"; }},
          {"marriage place",
           [](GrampsTree& t) {
             // Adds to the places of all family events, also to empty ones. A single family event
             // of a kept kind is enough for a difference.
             for (GrampsFamily& f : t.families) {
               for (GrampsEvent& e : f.events) e.place += "x";
             }
           }},
          {"a mother", [](GrampsTree& t) { t.families[0].mother = ""; }},
          {"a paragraph of a note", [](GrampsTree& t) { t.people["R41"].notes.pop_back(); }},
          {"a cut of a long line",
           [](GrampsTree& t) {
             std::string& n = t.people["R16"].notes[0];
             // Takes out only the last line break, which joins two lines again: "1234\nA long
             // line" would become "1234A long line". The note must contain a line break, as erase
             // throws std::out_of_range when rfind finds none.
             n.erase(n.rfind('\n'), 1);
           }},
      });
}

}  // namespace
}  // namespace e2e
