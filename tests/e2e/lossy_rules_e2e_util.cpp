// The lossy rules of the round trip, and the report of a comparison.
#include "compare_e2e_util.h"

namespace e2e {

// Holds the wording for the accepted losses of a round trip and turns a comparison's outcome into
// text. The table is read by position: describe() uses a Lossy value as the index and takes the
// row's name without looking at the row's own Lossy field, so rows must stand in the order of the
// enum. report() lists the differences and then passes the counts of applied rules to describe().
// The real-world tests compare describe()'s result with fixed strings, so a change to a name, or
// to the order of the enum, changes what they must expect.
const LossyRule kLossyRules[static_cast<int>(Lossy::kCount)] = {
    {Lossy::EmptyBirth, "empty birth",
     "a birth in slot 0 without date, place or source is not written, so its certainty is lost"},
    {Lossy::BareResidence, "bare residence",
     "a residence without date, place or source is written as the living mark LVG alone, so it "
     "comes back as the living mark without its certainty"},
    {Lossy::UserEvent, "user event",
     "user-defined events are written as MISC lines, a tag gedimp does not know (201)"},
    {Lossy::YearOneDate, "year 1 date",
     "a date of the year 1 that is not an ordinance status has no DATE text"},
    {Lossy::AdoptionNoFamily, "adoption without family",
     "adoption and fostering are written under the child's CHIL line, so an individual without "
     "parents loses them (status and event)"},
    {Lossy::FosterAdoption, "fostered adoption",
     "the adoption event of a fostered individual is written neither in its INDI record nor "
     "under its CHIL line (only FOST is)"},
    {Lossy::SecondAdoption, "second adoption",
     "an adopted individual's adoption event is written under its CHIL line, the one in slot 2 "
     "before the one in slot 4: a second adoption event is lost"},
    {Lossy::TitleSurname, "title surname form",
     "a title is written without slashes, so a title's surname form comes back as 0"},
    {Lossy::RefnBlank, "reference code blank", "a reference code is written up to its first blank"},
    {Lossy::UnreferencedNote, "unreferenced footnote",
     "footnotes that nothing refers to are not written; the others are numbered anew in order"},
    {Lossy::FootnoteComma, "footnote line comma",
     "a footnote too long for one line continues on TEXT lines, and gedimp marks a comma after "
     "the last word (or reference) before each TEXT line"},
    {Lossy::NoSpouses, "family without spouses",
     "a Marriage with neither husband nor wife makes no family, so it is not written"},
    {Lossy::SpouseBySex, "spouse by sex",
     "gedexp writes a FAMS line for each spouse, and gedimp files a FAMS line by sex: a woman "
     "who is the only spouse of a family as its husband (a man as its wife, an individual of "
     "unknown sex as its wife) becomes its wife (husband) as well, and so both parents of its "
     "children"},
    {Lossy::SameCouple, "second family of a couple",
     "a second Marriage of the same husband and wife is written with the details of the first"},
    {Lossy::UnusedLabel, "unused flag label",
     "flag labels that no record uses are not written; gedimp gives the labels to the flags in "
     "the order of their first use in the file, so a label may change its letter"},
    {Lossy::EventSlot, "event slot",
     "an event may come back in another (earlier) slot, or be written in another order, when a "
     "slot before it came back empty"},
    {Lossy::TextParagraphs, "text file paragraphs",
     "external texts are written as paragraphs: empty lines and lines beginning with '.' are left "
     "out, lines of more than 80 characters continue on CONT lines, characters pass through "
     "ANSEL (those without an ANSEL form are dropped)"},
    {Lossy::SharedNumber, "shared number",
     "text files are named by the Subject's number: Subjects that share a number share the "
     "files, gedexp writes them under each of those Subjects, and gedimp stores them once for "
     "each"},
};

// The map iterates in enum order, so equal counts give equal text whatever order the rules were
// applied in. UnreferencedNote 1 and NoSpouses 7 give "unreferenced footnote x1, family without
// spouses x7".
std::string describe(const std::map<Lossy, int>& applied) {
  std::string text;
  for (const auto& a : applied) {
    if (!text.empty()) text += ", ";
    // An entry with a count of 0 would still be printed, as "x0", so a rule that did not apply
    // must have no entry in the map.
    text +=
        std::string(kLossyRules[static_cast<int>(a.first)].name) + " x" + std::to_string(a.second);
  }
  // Tests expect the word "none" when no rule was applied.
  return text.empty() ? "none" : text;
}

std::string Comparison::report() const {
  std::string text;
  size_t shown = 0;
  for (const std::string& d : differences) {
    // The count goes up before the test, so exactly 40 differences are printed in full; with 43,
    // the 41st pass writes "... 3 more" and stops. The subtraction cannot wrap, since this branch
    // needs at least 41 entries.
    if (++shown > 40) {
      text += "... " + std::to_string(differences.size() - 40) + " more\n";
      break;
    }
    text += d + "\n";
  }
  // The rules follow even a shortened list, and with no differences this line is the whole report.
  return text + "lossy rules applied: " + describe(applied) + "\n";
}

}  // namespace e2e
