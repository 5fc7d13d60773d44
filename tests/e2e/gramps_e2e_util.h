// Gramps as a real GEDCOM client: importing a GEDCOM file headless into a
// fresh family tree and exporting it as Gramps XML, then reading that XML
// back (gzip'd; unpacked with gzip -dc) into what the tests compare: people,
// their names, genders, births and deaths, and the families.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "edb_view_e2e_util.h"

namespace e2e {

// Why Gramps cannot be used here, "" when it can (gramps and gzip found).
std::string gramps_unavailable();

struct GrampsEvent {
  std::string type;   // "Birth", "Death", ...
  std::string date;   // "1850-01-05", "1850 about", "text:SUBMITTED", "" for none
  std::string place;  // the place's title
};
struct GrampsPerson {
  std::string gender;  // M, F or U
  std::string first, surname, suffix;
  std::vector<GrampsEvent> events;
};
struct GrampsFamily {
  std::string father, mother;  // person ids, "" for none
  std::vector<std::string> children;
};
struct GrampsTree {
  std::map<std::string, GrampsPerson> people;  // by the id Gramps kept (R12)
  std::vector<GrampsFamily> families;
};

// Imports `ged_path` with Gramps (HOME set to a fresh directory inside
// `work_dir`) and reads the export. `CannotRun` when Gramps did not get as
// far as importing (it does not start on this machine); `Failed` when the
// import or the export failed or cannot be read; `error` then holds why, with
// Gramps' console.
enum class GrampsOutcome { Ok, CannotRun, Failed };
GrampsOutcome gramps_import(const std::string& ged_path, const std::string& work_dir,
                            GrampsTree* tree, std::string* error);

// Gramps 5.1 reads a GEDCOM file without a CHAR line as Latin-1, and
// gedexp's default ANSEL output has none (ANSEL is what GEDCOM assumes): so
// Gramps sees the bytes gedexp wrote, each taken as a Latin-1 character. This
// is that text, in UTF-8, for a database text (AccentCodes kept).
std::string as_gramps_reads(const std::string& database_text);
// A database text as code page 437 (AccentCodes replaced).
std::string cp437_text(const std::string& database_text);

// What Gramps must have read from the GEDCOM file gedexp wrote for `db`,
// person by person and family by family; one line per difference.
std::vector<std::string> compare_with_gramps(const DbView& db, const GrampsTree& tree);

}  // namespace e2e
