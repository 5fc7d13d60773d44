// A whole round trip, GEDCOM -> database -> GEDCOM -> database -> GEDCOM,
// with the built programs, and the pieces the comparisons need: a GEDCOM
// line parser and what an external text file becomes on the way.
#pragma once

#include <string>
#include <vector>

#include "loaded_db_e2e_util.h"
#include "process_e2e_util.h"

namespace e2e {

struct GedLine {
  unsigned level = 0;
  std::string xref;  // with its '@' signs, "" when none
  std::string tag;
  std::string value;  // after the blank that follows the tag
  std::string text;   // the whole line without its CR LF
};
// Lines end with CR LF (a lone LF is taken as well).
std::vector<GedLine> parse_gedcom(const std::string& bytes);
// Records: each begins with a level-0 line.
std::vector<std::vector<GedLine>> gedcom_records(const std::vector<GedLine>& lines);
// The blank-separated words of a value.
std::vector<std::string> value_words(const std::string& value);
// Texts joined with '|', sorted first when asked.
std::string join_texts(std::vector<std::string> items, bool sort);

// What an external text file of the first database holds in the second one:
// gedexp writes each paragraph as one line and CONT lines (lines of more than
// 80 characters continued in further CONT lines, empty lines and lines
// beginning with '.' left out, characters converted to ANSEL), and gedimp
// copies those lines back, one text after another with an empty line between
// them. "" when nothing is written (then there is no file).
std::string round_trip_text_file(const std::string& bytes);

// The example GEDCOM files of the Debian packages libgedcom-perl and gramps.
constexpr const char* kRoyalGed = "/usr/share/doc/libgedcom-perl/examples/royal.ged";
constexpr const char* kGrampsSampleGed = "/usr/share/doc/gramps/example/gedcom/sample.ged";
// Reads such a file, or its gzip'd form (path + ".gz"), as Debian may
// compress documentation. False when neither is there.
bool read_example(const std::string& path, std::string* bytes);

// The four conversions, in a scratch directory: one/NAME.GED (the input) to
// one/NAME.EDB (the first database), to two/NAME.GED (the first GEDCOM
// written), to two/NAME.EDB (the second database), to three/NAME.GED.
struct RoundTrip {
  RoundTrip(const std::string& name, const std::string& gedcom);
  // Runs them; false with `error` set when a program fails or a file is
  // missing.
  bool run();

  Scratch scratch;
  std::string name;
  // Options of both gedexp runs (/CU), none by default.
  std::vector<std::string> export_options;
  Result import1, export1, import2, export2;
  LoadedDb db1, db2;
  std::string ged1, ged2;
  std::string error;
};

}  // namespace e2e
