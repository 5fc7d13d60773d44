/*
 * Runs the installed Gramps on a GEDCOM file and turns its XML export into plain structs and texts
 * that tests can compare. The import follows handles from places to events and from events and
 * notes to people and families, filling one GrampsTree. The date and name helpers turn GEDCOM
 * values into the same form, so their spelling has to stay in step with what the import builds
 * from the XML. A tree is then flattened into keyed texts, and two such maps are compared field by
 * field, with allowance for the known gaps.
 */
#include "gramps_e2e_util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "process_e2e_util.h"
#include "xml_e2e_util.h"

namespace e2e {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A null element, a missing child and a child holding only blanks all give "", so callers cannot
// tell them apart.
std::string child_text(const Element* e, const std::string& name) {
  const Element* c = e ? e->child(name) : nullptr;
  return c ? trim(c->text) : "";
}

// A date as one comparable text: "1850-01-05", with " about", " estimated",
// " Julian dual" and so on after it; "text:..." for a date Gramps kept as text.
std::string date_of(const Element& event) {
  if (const Element* d = event.child("dateval")) {
    std::string t = d->attr("val");
    // The order of these attributes is part of the compared text: gramps_date puts its qualifier
    // first, then " Julian dual", and a different order here would make equal dates differ.
    for (const char* a : {"type", "quality", "cformat"}) {
      if (!d->attr(a).empty()) t += " " + d->attr(a);
    }
    if (d->attr("dualdated") == "1") t += " dual";
    return t;
  }
  if (const Element* d = event.child("datestr")) return "text:" + d->attr("val");
  for (const char* kind : {"daterange", "datespan"}) {
    if (const Element* d = event.child(kind)) {
      // Start and stop are joined with nothing between them, so 1850 to 1860 reads
      // "daterange:18501860".
      return std::string(kind) + ":" + d->attr("start") + d->attr("stop");
    }
  }
  return "";
}

// A section the export lacks becomes a shared element without children, so the loops over sections
// need no null check. It is static because the returned pointer must outlive the call.
const Element* section(const Element& database, const std::string& name) {
  const Element* s = database.child(name);
  static const Element kEmpty;
  return s ? s : &kEmpty;
}

}  // namespace

// Returns the reason the tests cannot use Gramps, or "" when they can. gzip is needed as well
// because gramps_import unpacks the export with it.
std::string gramps_unavailable() {
  int status = 0;
  shell_output("command -v gramps >/dev/null 2>&1", &status);
  if (status != 0) return "gramps is not installed (apt-get install gramps)";
  shell_output("command -v gzip >/dev/null 2>&1", &status);
  if (status != 0) return "gzip is not installed";
  return "";
}

GrampsOutcome gramps_import(const std::string& ged_path, const std::string& work_dir,
                            GrampsTree* tree, std::string* error) {
  // With HOME inside the work directory, Gramps keeps its family tree there and not among the
  // user's own.
  std::string home = work_dir + "/gramps-home";
  std::string out = work_dir + "/export.gramps";
  int status = 0;
  // The locale is fixed because the code below searches the console text for English phrases, and
  // 2>&1 puts the error output into that same text.
  std::string console =
      shell_output("mkdir -p " + shell_quote(home) + " && HOME=" + shell_quote(home) +
                       " LANG=C.UTF-8 gramps -y -C tree -i " + shell_quote(ged_path) + " -e " +
                       shell_quote(out) + " 2>&1",
                   &status);
  // An exit status of 0 is not enough: a run that leaves no export file counts as ended badly too.
  if (status != 0 || !file_exists(out)) {
    *error = "gramps ended with status " + std::to_string(status) + ":\n" + console;
    // Gramps names the file when it begins an import; before that it has not run.
    bool started = console.find("Importing: file") != std::string::npos;
    // Callers treat the two outcomes differently: the /CU test skips (or fails under CI) on
    // CannotRun, but reports Failed as a test failure.
    return started ? GrampsOutcome::Failed : GrampsOutcome::CannotRun;
  }
  tree->console = console;
  const std::string report = "GEDCOM import report: ";
  const size_t at = console.find(report);
  if (at != std::string::npos) {
    const std::string rest = console.substr(at + report.size());
    // A report beginning with "No" means 0 errors; otherwise the leading number counts, so "3
    // errors" gives 3. Without a report line the field keeps the value it came with.
    tree->errors = rest.compare(0, 2, "No") == 0 ? 0 : std::atoi(rest.c_str());
  }
  std::string xml = shell_output("gzip -dc " + shell_quote(out), &status);
  if (status != 0 || xml.empty()) {
    *error = "cannot unpack " + out;
    return GrampsOutcome::Failed;
  }
  std::unique_ptr<Element> root = parse_xml(xml);
  const Element* db = root->child("database");
  if (db == nullptr) {
    *error = "no <database> in the Gramps export";
    return GrampsOutcome::Failed;
  }
  // The sections are read in the order of their references: events look up places, people look up
  // events and notes, and families look up people and events. Moving a loop ahead of one it
  // depends on would silently give empty values, since operator[] adds a blank entry for an
  // unknown handle.
  std::map<std::string, std::string> places;  // handle -> title
  for (const auto& p : section(*db, "places")->children) {
    std::string title = child_text(p.get(), "ptitle");
    // The name's value stands in when the place has no title or a blank one.
    if (title.empty() && p->child("pname")) title = p->child("pname")->attr("value");
    places[p->attr("handle")] = title;
  }
  std::map<std::string, GrampsEvent> events;  // handle -> event
  for (const auto& e : section(*db, "events")->children) {
    GrampsEvent ev;
    ev.type = child_text(e.get(), "type");
    ev.date = date_of(*e);
    if (const Element* p = e->child("place")) ev.place = places[p->attr("hlink")];
    ev.description = child_text(e.get(), "description");
    events[e->attr("handle")] = ev;
    // Collected from the whole events section, so types are listed here even if no person or
    // family refers to the event.
    tree->event_types.insert(ev.type);
  }
  for (const auto& source : section(*db, "sources")->children) {
    tree->sources[source->attr("id")] = child_text(source.get(), "stitle");
  }
  // The texts of the notes a GEDCOM file gave; Gramps' reports of what it
  // did not import are notes of the type "GEDCOM import".
  std::map<std::string, std::string> notes;  // handle -> text
  for (const auto& n : section(*db, "notes")->children) {
    if (n->attr("type") == "GEDCOM import") continue;
    const Element* text = n->child("text");
    // Unlike the other texts this one is not trimmed, so blanks and line ends at either end of a
    // note count in a comparison.
    notes[n->attr("handle")] = text ? text->text : "";
  }
  std::map<std::string, std::string> person_ids;  // handle -> id
  for (const auto& p : section(*db, "people")->children) {
    GrampsPerson person;
    person.gender = child_text(p.get(), "gender");
    if (const Element* n = p->child("name")) {
      person.first = child_text(n, "first");
      person.surname = child_text(n, "surname");
      person.suffix = child_text(n, "suffix");
    }
    for (const auto& c : p->children) {
      // Only events in which the person has the main role are kept; a reference in another role,
      // such as a witness, is passed over.
      if (c->name == "eventref" && c->attr("role") == "Primary") {
        person.events.push_back(events[c->attr("hlink")]);
      }
      // The handles of the import reports were left out of the map above, so this check drops
      // references to them instead of adding empty notes.
      if (c->name == "noteref" && notes.count(c->attr("hlink"))) {
        person.notes.push_back(notes[c->attr("hlink")]);
      }
    }
    person_ids[p->attr("handle")] = p->attr("id");
    tree->people[p->attr("id")] = person;
  }
  for (const auto& f : section(*db, "families")->children) {
    GrampsFamily family;
    if (const Element* h = f->child("father")) family.father = person_ids[h->attr("hlink")];
    if (const Element* w = f->child("mother")) family.mother = person_ids[w->attr("hlink")];
    for (const auto& c : f->children) {
      if (c->name == "childref") family.children.push_back(person_ids[c->attr("hlink")]);
      if (c->name == "eventref" && c->attr("role") == "Family") {
        family.events.push_back(events[c->attr("hlink")]);
      }
    }
    tree->families.push_back(family);
  }
  return GrampsOutcome::Ok;
}

// Gives the text date_of would build for a GEDCOM date. For example "ABT 5 JAN 1850" splits into
// four parts; ABT becomes " about", the last part gives "1850", JAN gives "-01" and 5 gives "-05",
// so the result is "1850-01-05 about". What does not end in a year comes back as "text:" and the
// whole input.
std::string gramps_date(const std::string& text) {
  static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  static const std::map<std::string, std::string> kQualifiers = {
      {"BEF", " before"}, {"ABT", " about"}, {"AFT", " after"}, {"EST", " estimated"}};
  if (text.empty()) return "";
  std::vector<std::string> parts;
  // Splits at single blanks. Two blanks in a row yield an empty part, which shifts the count of
  // parts that decides below whether there is a month or a day.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  std::string qualifier;
  if (kQualifiers.count(parts[0])) qualifier = kQualifiers.at(parts[0]), parts.erase(parts.begin());
  // A qualifier with nothing after it, such as "ABT", is no date; this also keeps parts.back()
  // from being called on an empty vector.
  if (parts.empty()) return "text:" + text;
  std::string year = parts.back();
  bool dual = year.find('/') != std::string::npos;
  if (year.empty() || !std::isdigit(static_cast<unsigned char>(year[0]))) return "text:" + text;
  // A year alone written as a double date is text to Gramps.
  if (dual && parts.size() == 1) return "text:" + text;
  // The year after the slash is the one kept: "5 JAN 1699/1700" gives "1700-01-05 Julian dual".
  if (dual) year = year.substr(year.find('/') + 1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d", std::atoi(year.c_str()));
  std::string t = buf;
  int month = -1;
  if (parts.size() >= 2) {
    for (int m = 0; m < 12; ++m) {
      if (parts[parts.size() - 2] == kMonths[m]) month = m;
    }
    std::snprintf(buf, sizeof buf, "-%02d", month + 1);
    t += buf;
  }
  // The qualifier is already gone from the parts, so three of them mean day, month and year.
  if (parts.size() == 3) {
    std::snprintf(buf, sizeof buf, "-%02d", std::atoi(parts[0].c_str()));
    t += buf;
  }
  return t + qualifier + (dual ? " Julian dual" : "");
}

// Splits a GEDCOM name at its slashes: "Ann /Berg/ Jr" gives first "Ann", surname "Berg" and
// suffix "Jr".
void gramps_name(const std::string& value, GrampsPerson* p) {
  size_t first = value.find('/');
  if (first == std::string::npos) {
    p->first = trim(value);
    return;
  }
  size_t second = value.find('/', first + 1);
  p->first = trim(value.substr(0, first));
  // Without a closing slash the length becomes very large and substr stops at the end, so the
  // surname is all the rest.
  p->surname = trim(value.substr(first + 1, second - first - 1));
  if (second != std::string::npos) p->suffix = trim(value.substr(second + 1));
  // With nothing before the surname, the text after it is the first name: "/Berg/ Ann" gives first
  // "Ann" and no suffix.
  if (p->first.empty()) std::swap(p->first, p->suffix);
}

// Events of other types never become fields, so compare_fields says nothing about them; they are
// still found in the tree's event_types.
const std::set<std::string> kFieldEventTypes = {"Birth",  "Death",      "Christening", "Baptism",
                                                "Burial", "Occupation", "Marriage",    "Divorce"};

// Empty parts are left out: a date and a place give "date [1850] place [Bremen]", and an event
// with no details gives "".
std::string event_value(const GrampsEvent& e) {
  std::string v;
  const std::pair<const char*, const std::string*> parts[] = {
      {"date", &e.date}, {"place", &e.place}, {"description", &e.description}};
  for (const auto& part : parts) {
    if (part.second->empty()) continue;
    if (!v.empty()) v += " ";
    v += std::string(part.first) + " [" + *part.second + "]";
  }
  return v;
}

namespace {

// Adds the fields of the events, "<owner> Birth", "<owner> Birth 2", ...
void add_event_fields(const std::string& owner, const std::vector<GrampsEvent>& events,
                      GrampsFields* fields) {
  // Counts per type and owner, in the order of the events, so swapping two births of one person
  // swaps their fields. An event without details still gets a field, with an empty value.
  std::map<std::string, int> seen;
  for (const GrampsEvent& e : events) {
    if (!kFieldEventTypes.count(e.type)) continue;
    int n = ++seen[e.type];
    (*fields)[owner + " " + e.type + (n > 1 ? " " + std::to_string(n) : "")] = event_value(e);
  }
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string t;
  for (const std::string& i : items) t += (t.empty() ? "" : separator) + i;
  return t;
}

// A missing field prints as a bare nothing and an empty one as "", which keeps the two apart in a
// message.
std::string quoted(const GrampsFields& fields, const std::string& key) {
  auto found = fields.find(key);
  return found == fields.end() ? "nothing" : "\"" + found->second + "\"";
}

}  // namespace

GrampsFields gramps_fields(const GrampsTree& tree) {
  GrampsFields fields;
  for (const auto& [id, p] : tree.people) {
    fields[id + " gender"] = p.gender;
    fields[id + " name"] =
        p.first + " /" + p.surname + "/" + (p.suffix.empty() ? "" : " " + p.suffix);
    if (!p.notes.empty()) fields[id + " note"] = joined(p.notes, " | ");
    add_event_fields(id, p.events, &fields);
  }
  std::map<std::string, int> couples;
  for (const GrampsFamily& f : tree.families) {
    std::string parents =
        (f.father.empty() ? "-" : f.father) + " & " + (f.mother.empty() ? "-" : f.mother);
    // Families with the same parents are told apart by their order in the tree: the second one of
    // I1 and I2 has the key "I1 & I2 (2)". An unknown parent is "-".
    const int n = ++couples[parents];
    if (n > 1) parents += " (" + std::to_string(n) + ")";
    std::vector<std::string> children = f.children;
    // Sorted by id, so the order in which a family lists its children does not count.
    std::sort(children.begin(), children.end());
    fields[parents + " children"] = joined(children, " ");
    add_event_fields(parents, f.events, &fields);
  }
  return fields;
}

namespace {

// The fields a gap changes, with what Gramps reads for them while it is
// open. Each must hold one of the gap's words, and each word must be in one.
std::map<std::string, std::string> gap_fields(const GrampsFields& expected, const KnownGap& gap,
                                              std::vector<std::string>* diffs) {
  std::map<std::string, std::string> open;
  std::set<std::string> used;
  for (const auto& [key, value] : expected) {
    auto garbled = gap.while_open.find(key);
    // An empty reading stands for a field that is missing while the gap is open; that is also what
    // holds for expected fields the gap does not list in while_open.
    const std::string read = garbled == gap.while_open.end() ? "" : garbled->second;
    // The gap leaves this field as it is, so it neither needs one of the words nor counts as using
    // one.
    if (read == value) continue;
    bool named = false;
    for (const std::string& word : gap.words) {
      if (value.find(word) == std::string::npos) continue;
      used.insert(word);
      named = true;
    }
    if (!named) {
      diffs->push_back("known gap \"" + gap.name + "\" changes " + key +
                       ", which holds none of its words");
    }
    open[key] = read;
  }
  for (const std::string& word : gap.words) {
    // A word that no changed field holds is reported, so the list of words cannot outlive the
    // input it describes.
    if (!used.count(word)) {
      diffs->push_back("known gap \"" + gap.name + "\": \"" + word +
                       "\" is in no field it changes: take it off the gap's words");
    }
  }
  return open;
}

}  // namespace

// Returns one message for each mismatch, and an empty list when everything agrees. A known gap
// excuses a field only while it reads exactly as the gap foretells; any other reading is reported.
std::vector<std::string> compare_fields(const GrampsFields& expected, const GrampsFields& got,
                                        const std::vector<KnownGap>& gaps) {
  std::vector<std::string> diffs;
  // The fields each gap still changes, and what Gramps reads for them.
  std::map<std::string, std::pair<std::string, const KnownGap*>> open;
  for (const KnownGap& gap : gaps) {
    for (const auto& [key, value] : gap_fields(expected, gap, &diffs)) {
      // If two gaps change the same field, the later one in the list decides what is expected. The
      // pointer refers into the caller's gaps, which outlive this map.
      open[key] = {value, &gap};
    }
  }
  // Keys of both sides are gathered, so a field Gramps made up is reported as well as one it lost.
  std::set<std::string> keys;
  for (const auto& f : expected) keys.insert(f.first);
  for (const auto& f : got) keys.insert(f.first);
  for (const std::string& key : keys) {
    auto want = expected.find(key);
    auto have = got.find(key);
    const bool same = want != expected.end() && have != got.end() && want->second == have->second;
    const std::string text =
        key + ": expected " + quoted(expected, key) + ", Gramps read " + quoted(got, key);
    auto gap = open.find(key);
    if (gap == open.end()) {
      // No gap covers this field, so any difference is a plain mismatch.
      if (!same) diffs.push_back(text);
    } else if (same) {
      // A field that has become right is reported too, which makes the test fail until the gap is
      // taken off the list.
      diffs.push_back(key + " now reads as the input writes it: the known gap \"" +
                      gap->second.second->name + "\" (" + gap->second.second->why +
                      ") is closed, remove it");
    } else if ((have == got.end()) != gap->second.first.empty() ||
               (have != got.end() && have->second != gap->second.first)) {
      diffs.push_back(text + " (while the known gap \"" + gap->second.second->name +
                      "\" is open it reads \"" + gap->second.first + "\")");
    }
  }
  return diffs;
}

}  // namespace e2e
