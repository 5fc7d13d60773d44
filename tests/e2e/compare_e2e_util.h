// Comparing the two databases and the two last GEDCOM files of a round trip.
//
// The database format and the two programs lose or reshape some things by
// their own rules; `kLossyRules` names every such rule. A comparison applies
// them to what the first database (or the first GEDCOM file) holds, checks
// everything else field by field, and counts how often each rule explained a
// difference, so that a test can say which rules its file needed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "loaded_db_e2e_util.h"

namespace e2e {

enum class Lossy {
  EmptyBirth,        // a birth slot without date, place or source is not written
  BareResidence,     // a residence without date, place or source: only LVG is written
  UserEvent,         // user-defined events are written as MISC, which gedimp does not know
  YearOneDate,       // a date of the year 1 that is no status word has no DATE text
  AdoptionNoFamily,  // adoption and fostering are written under CHIL: lost without parents
  FosterAdoption,    // a fostered individual's adoption event is written nowhere
  SecondAdoption,    // only the first of two adoption events is written under CHIL
  TitleSurname,      // a title is written without slashes: its surname form is lost
  RefnBlank,         // a reference code is written up to its first blank
  UnreferencedNote,  // footnotes nothing refers to are not written; the others renumbered
  FootnoteComma,     // TEXT continuing a footnote marks a comma after the line's last word
  NoSpouses,         // a family with neither husband nor wife is not written
  SpouseBySex,       // a lone spouse of the other sex's role becomes both spouses
  SameCouple,        // a second family of one couple is written with the first one's details
  UnusedLabel,       // flag labels no record uses are not written; labels follow first use
  EventSlot,         // an event comes back in an earlier slot when a slot before it came back empty
  TextParagraphs,    // text files: paragraphs, long lines, dot lines, ANSEL characters
  SharedNumber,      // Subjects sharing a number share text files, written once for each
  kCount
};

struct LossyRule {
  Lossy rule;
  const char* name;
  const char* why;
};
extern const LossyRule kLossyRules[static_cast<int>(Lossy::kCount)];

struct Comparison {
  std::vector<std::string> differences;  // what no rule explains
  std::map<Lossy, int> applied;          // how often each rule explained something
  void note(Lossy rule, int times = 1) {
    if (times > 0) applied[rule] += times;
  }
  // The differences, then the rules applied with their counts.
  std::string report() const;
};
std::string describe(const std::map<Lossy, int>& applied);

// The first database's footnote numbers -> the second's: gedexp writes the
// footnotes something refers to, in order, and gedimp numbers them anew.
std::map<uint16_t, uint16_t> footnote_map(const LoadedDb& first);

// The second database (read back from `ged1`, the GEDCOM written from the
// first) against the first.
Comparison compare_databases(const LoadedDb& first, const LoadedDb& second,
                             const std::string& ged1);
// The GEDCOM written from the second database against the one written from
// the first.
Comparison compare_gedcom(const LoadedDb& first, const std::string& ged1, const std::string& ged2);

}  // namespace e2e
