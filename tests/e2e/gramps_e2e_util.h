// Gramps as a real GEDCOM client: importing a GEDCOM file headless into a
// fresh family tree and exporting it as Gramps XML, then reading that XML
// back (gzip'd; unpacked with gzip -dc) into what the tests compare: people,
// their names, genders, events and notes, and the families with theirs.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// Why Gramps cannot be used here, "" when it can (gramps and gzip found).
std::string gramps_unavailable();

struct GrampsEvent {
  std::string type;         // "Birth", "Death", "Occupation", "Marriage", ...
  std::string date;         // "1850-01-05", "1850 about", "text:SUBMITTED", "" for none
  std::string place;        // the place's title
  std::string description;  // an occupation's text, ...
};
struct GrampsPerson {
  std::string gender;  // M, F or U
  std::string first, surname, suffix;
  std::vector<GrampsEvent> events;
  std::vector<std::string> notes;  // the texts of its notes (not Gramps' import reports)
};
struct GrampsFamily {
  std::string father, mother;  // person ids, "" for none
  std::vector<std::string> children;
  std::vector<GrampsEvent> events;
};
struct GrampsTree {
  std::map<std::string, GrampsPerson> people;  // by the id Gramps kept (R12)
  std::vector<GrampsFamily> families;
  // The import report's count ("GEDCOM import report: N errors detected", 0
  // for "No errors detected"); -1 when the console gave neither.
  int errors = -1;
  std::string console;                         // what Gramps printed
  std::set<std::string> event_types;           // of every event in the tree
  std::map<std::string, std::string> sources;  // id -> title
};

// Imports `ged_path` with Gramps (HOME set to a fresh directory inside
// `work_dir`) and reads the export. `CannotRun` when Gramps did not get as
// far as importing (it does not start on this machine); `Failed` when the
// import or the export failed or cannot be read; `error` then holds why, with
// Gramps' console.
enum class GrampsOutcome { Ok, CannotRun, Failed };
GrampsOutcome gramps_import(const std::string& ged_path, const std::string& work_dir,
                            GrampsTree* tree, std::string* error);

// Gramps' reading of a GEDCOM DATE value: "1850-01-05", with " about",
// " estimated", " Julian dual" and so on after it; "text:..." for a date it
// keeps as text. A double date (12 FEB 1749/1750) is a dual-dated Julian
// date of the later year.
std::string gramps_date(const std::string& gedcom_date);
// Gramps' reading of a NAME value: given name before the first '/', the
// surname between the slashes, a suffix after them; with no given name the
// words after the surname are the given name.
void gramps_name(const std::string& name_value, GrampsPerson* p);

// What Gramps read, one text per field, for tests that state the values they
// expect. People: "R1 gender", "R1 name" ("Johann /Smith/", a suffix after a
// blank), "R1 note" (the texts, joined by " | ") and one field per event of
// the kinds below, "R1 Birth" (a second one "R1 Birth 2"). Families, by their
// parents ("R1 & R2", "-" for none; a second family of the same parents
// "R1 & R2 (2)"): "R1 & R2 children" (sorted ids) and their events, "R1 & R2
// Marriage".
using GrampsFields = std::map<std::string, std::string>;
GrampsFields gramps_fields(const GrampsTree& tree);
// The event kinds gramps_fields keeps; Gramps' other events (NUMB, ATTR,
// Immigration, ...) are left out.
extern const std::set<std::string> kFieldEventTypes;
// The value of an event's field: "date [..] place [..] description [..]",
// the empty parts left out.
std::string event_value(const GrampsEvent& e);

// A difference between what the input writes and what Gramps reads that
// is known and named: `while_open` are the expected fields as Gramps reads
// them while the gap is open; every field they change holds one of `words`.
struct KnownGap {
  std::string name;  // what is missing
  std::string why;   // why Gramps then reads otherwise
  std::vector<std::string> words;
  GrampsFields while_open;
};

// Field by field, one line per difference: a field that differs (or is in
// one of the two only) is a difference, unless a known gap changes it; such
// a field must read exactly as the gap makes it, and one that reads as the
// input writes it is a difference too (the gap is closed: remove it), as is
// a gap word that no changed field holds.
std::vector<std::string> compare_fields(const GrampsFields& expected, const GrampsFields& got,
                                        const std::vector<KnownGap>& gaps);

}  // namespace e2e
