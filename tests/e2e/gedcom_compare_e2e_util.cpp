// The GEDCOM file written from the second database of a round trip against
// the one written from the first: record by record, line by line, with the
// footnote identifiers mapped and the lossy rules that show in GEDCOM.
#include <algorithm>
#include <regex>
#include <set>

#include "compare_e2e_util.h"
#include "roundtrip_e2e_util.h"

namespace e2e {

namespace {

// Blocks with these tags go to the Event kind, where a mismatch can still be noted as a known
// loss. A tag left out falls to kind_of's later tests and, as Plain, must match exactly and in
// order.
const std::set<std::string>& event_tags() {
  static const std::set<std::string> tags = {
      "ADOP", "ANUL", "BAPM", "BIRT", "BAPL", "BURI", "BASM", "BARM", "CENS", "CHR",  "CONF",
      "FCOM", "DEAT", "DIVF", "DIV",  "EMPL", "ENGA", "ENDL", "GRAD", "IMMI", "MARR", "MARB",
      "MARC", "MARL", "PASL", "PROB", "LVG",  "RESI", "RETI", "SLGC", "MARS", "SLGS", "MISC"};
  return tags;
}

// Puts each "@S<k>@" pointer through the footnote map and copies the text between pointers
// unchanged. Footnote f is written as @S<f+1>@, so with 3 mapped to 5, "@S4@" looks up 3 and
// becomes "@S6@".
std::string renumbered(const std::string& text, const std::map<uint16_t, uint16_t>& map) {
  static const std::regex id("@S([0-9]+)@");
  std::string out;
  std::sregex_iterator it(text.begin(), text.end(), id), end;
  size_t last = 0;
  for (; it != end; ++it) {
    out += text.substr(last, it->position() - last);
    unsigned k = std::stoul((*it)[1]);
    auto f = map.find(static_cast<uint16_t>(k - 1));
    // @S1@ is the submitter's record, not a footnote. For k = 1 the key is 0 and for k = 0 it
    // wraps to 65535, so k >= 2 has to hold whatever the map contains. An identifier the map lacks
    // is kept as it stands.
    out += k >= 2 && f != map.end() ? "@S" + std::to_string(f->second + 1) + "@" : it->str();
    last = it->position() + it->length();
  }
  return out + text.substr(last);
}

// A record's level-1 blocks: each level-1 line with the lines below it.
std::vector<std::string> blocks(const std::vector<GedLine>& record) {
  std::vector<std::string> b;
  // Starts at 1 because compare_gedcom has already compared the level-0 line.
  for (size_t i = 1; i < record.size(); ++i) {
    // A deeper line directly after the level-0 line also opens a block, so b.back() always has an
    // element.
    if (record[i].level <= 1 || b.empty()) b.emplace_back();
    b.back() += record[i].text + "\n";
  }
  return b;
}

// The second word of the block's first line. The search stops at a newline as well as a space, so
// "1 BIRT\n2 DATE 1880\n" gives "BIRT" and does not run into the next line.
std::string block_tag(const std::string& block) {
  size_t start = block.find(' ') + 1;
  return block.substr(start, block.find_first_of(" \n", start) - start);
}

// How many Subjects write each kind of text file of Subject n's number.
struct Writers {
  // One writer each is the neutral value: compare_record then expects the texts exactly once.
  unsigned notes = 1, sources = 1;
};
// The xref gives the Subject's position in the file, counted from 1, not its number: "@R12@" is
// db.subjects[11]. The Subjects with the same number are then counted, titles for sources only.
// Two individuals and a title sharing number 7 give sources 3 and notes 2.
Writers text_writers(const LoadedDb& db, const std::string& xref) {
  Writers w;
  if (xref.size() < 3 || xref[1] != 'R') return w;
  unsigned n = static_cast<unsigned>(std::stoul(xref.substr(2)));
  if (n == 0 || n > db.subjects.size()) return w;
  w.notes = w.sources = 0;
  for (const SubjectRecord& s : db.subjects) {
    if (s.rec.number != db.subjects[n - 1].rec.number) continue;
    ++w.sources;
    if (!s.title) ++w.notes;
  }
  return w;
}

// Where a block goes: the events, the lines of the two text files, the rest.
enum BlockKind { Plain, Event, SourceText, NoteText };
// A SOUR block that points to a record, such as "1 SOUR @S3@", stays Plain. One that carries its
// own words, such as "1 SOUR Parish register", is a line of the source text.
BlockKind kind_of(const std::string& block) {
  std::string tag = block_tag(block);
  if (event_tags().count(tag)) return Event;
  if (tag == "NOTE") return NoteText;
  bool pointer = block.find(tag + " @") != std::string::npos;
  if (tag == "TEXT" || (tag == "SOUR" && !pointer)) return SourceText;
  return Plain;
}

// Expects the identifiers in `one` to be renumbered already. Known losses are first taken out of
// the two block lists and noted in *c; whatever still disagrees becomes a difference.
void compare_record(const std::vector<GedLine>& one, const std::vector<GedLine>& two,
                    const Writers& writers, Comparison* c) {
  const std::string& what = one[0].text;
  std::vector<std::string> b1 = blocks(one), b2 = blocks(two);
  auto has = [](const std::vector<std::string>& b, const std::string& prefix) {
    for (const std::string& x : b) {
      if (x.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  };
  // A family's lone spouse of the other sex's role comes back as both.
  if (one[0].tag == "FAM") {
    static const std::pair<const char*, const char*> kRoles[] = {{"1 HUSB ", "1 WIFE "},
                                                                 {"1 WIFE ", "1 HUSB "}};
    for (const auto& role : kRoles) {
      auto lone = std::find_if(b1.begin(), b1.end(), [&](const std::string& x) {
        return x.compare(0, 7, role.first) == 0;
      });
      // With both roles present in the first file nothing was lone, so an additional spouse in the
      // second must remain a difference.
      if (lone == b1.end() || has(b1, role.second)) continue;
      // Both prefixes are 7 characters long, so substr(7) is the pointer with the rest of its
      // block: a lone "1 HUSB @R1@\n" looks for "1 WIFE @R1@\n".
      auto extra = std::find(b2.begin(), b2.end(), role.second + lone->substr(7));
      if (extra != b2.end()) b2.erase(extra), c->note(Lossy::SpouseBySex);
    }
  }
  // Indexed by BlockKind, as is copies below, so the enum's order matters. Order is kept within a
  // kind, but a block moving past one of another kind is not seen.
  std::vector<std::string> parts1[4], parts2[4];
  for (const std::string& b : b1) parts1[kind_of(b)].push_back(b);
  for (const std::string& b : b2) parts2[kind_of(b)].push_back(b);
  // Text files shared by several Subjects come back once for each of them.
  const unsigned copies[4] = {1, 1, writers.sources, writers.notes};
  for (int k : {SourceText, NoteText}) {
    std::vector<std::string> repeated;
    for (unsigned i = 0; i < copies[k]; ++i) {
      // The whole list is repeated, not each block: A, B with two writers is expected as A, B, A,
      // B.
      repeated.insert(repeated.end(), parts1[k].begin(), parts1[k].end());
    }
    if (copies[k] > 1 && !parts1[k].empty()) c->note(Lossy::SharedNumber);
    parts1[k] = repeated;
  }
  for (int k : {Plain, SourceText, NoteText}) {
    if (parts1[k] != parts2[k]) {
      c->differences.push_back(what + ": expected\n" + join_texts(parts1[k], false) + "got\n" +
                               join_texts(parts2[k], false));
    }
  }
  // User events are written as MISC lines, which gedimp does not read back.
  for (auto b = parts1[Event].begin(); b != parts1[Event].end();) {
    if (block_tag(*b) == "MISC" &&
        std::find(parts2[Event].begin(), parts2[Event].end(), *b) == parts2[Event].end()) {
      b = parts1[Event].erase(b);
      c->note(Lossy::UserEvent);
    } else {
      ++b;
    }
  }
  if (parts1[Event] != parts2[Event]) {
    // Events that disagree as listed but agree in this second form count as a known loss, not as a
    // difference.
    if (join_texts(parts1[Event], true) == join_texts(parts2[Event], true)) {
      c->note(Lossy::EventSlot);
    } else {
      c->differences.push_back(what + " events: expected\n" + join_texts(parts1[Event], false) +
                               "got\n" + join_texts(parts2[Event], false));
    }
  }
}

// A footnote record as its words; a word that ends a line before a TEXT line
// is marked with a trailing '\n'.
std::vector<std::string> footnote_words(const std::vector<GedLine>& record) {
  // Lines other than the first and the TEXT lines stay whole as "TAG value". The space inside such
  // an entry is how compare_footnote_record recognises a reference.
  std::vector<std::string> words;
  for (size_t l = 0; l < record.size(); ++l) {
    bool text = l == 0 || record[l].tag == "TEXT";
    std::vector<std::string> t =
        text ? value_words(record[l].value)
             : std::vector<std::string>{record[l].tag + " " + record[l].value};
    words.insert(words.end(), t.begin(), t.end());
    if (l + 1 < record.size() && record[l + 1].tag == "TEXT" && !words.empty())
      words.back() += "\n";
  }
  return words;
}

// Compares words instead of lines, so text wrapped at other places is still equal. The one change
// allowed is a comma gained where a line ended before a TEXT line: "Smith\n" against "Smith,"
// counts one comma, while "Smith" from mid-line against "Smith," is a difference.
void compare_footnote_record(const std::vector<GedLine>& one, const std::vector<GedLine>& two,
                             Comparison* c) {
  std::vector<std::string> w1 = footnote_words(one), w2 = footnote_words(two);
  bool same = w1.size() == w2.size();
  int commas = 0;
  for (size_t i = 0; same && i < w1.size(); ++i) {
    std::string a = w1[i], b = w2[i];
    bool at_break = !a.empty() && a.back() == '\n';
    if (at_break) a.pop_back();
    // The second file may break its lines elsewhere, so its marker is dropped without being
    // counted.
    if (!b.empty() && b.back() == '\n') b.pop_back();
    if (a == b) continue;
    bool reference = a.find(' ') != std::string::npos;
    if (at_break && !reference && b == a + ",") {
      ++commas;
    } else {
      same = false;
    }
  }
  if (!same) {
    std::string t1, t2;
    for (const GedLine& l : one) t1 += l.text + "\n";
    for (const GedLine& l : two) t2 += l.text + "\n";
    c->differences.push_back("footnote record: expected\n" + t1 + "got\n" + t2);
  }
  c->note(Lossy::FootnoteComma, commas);
}

}  // namespace

// Records are paired by position, so one inserted early makes the later pairs disagree too.
// `first` supplies both the footnote map and the counts of text writers.
Comparison compare_gedcom(const LoadedDb& first, const std::string& ged1, const std::string& ged2) {
  Comparison c;
  std::map<uint16_t, uint16_t> map = footnote_map(first);
  std::vector<GedLine> lines1 = parse_gedcom(ged1);
  // All three fields are renumbered because each is used later: text for the blocks, value for the
  // footnote words, xref for choosing the comparison. Only the first file is changed, so
  // differences show the second file's numbers.
  for (GedLine& l : lines1) {
    l.xref = renumbered(l.xref, map);
    l.value = renumbered(l.value, map);
    l.text = renumbered(l.text, map);
  }
  std::vector<std::vector<GedLine>> r1 = gedcom_records(lines1);
  std::vector<std::vector<GedLine>> r2 = gedcom_records(parse_gedcom(ged2));
  if (r1.size() != r2.size()) {
    c.differences.push_back("record count " + std::to_string(r1.size()) + " became " +
                            std::to_string(r2.size()));
  }
  for (size_t i = 0; i < r1.size() && i < r2.size(); ++i) {
    if (r1[i][0].text != r2[i][0].text) {
      c.differences.push_back("record " + std::to_string(i) + ": \"" + r1[i][0].text +
                              "\" became \"" + r2[i][0].text + "\"");
    } else if (r1[i][0].tag == "SOUR" && r1[i][0].xref != "") {
      compare_footnote_record(r1[i], r2[i], &c);
    } else {
      // The xref of an "@R<n>@" record is untouched by the renumbering, so it still finds its
      // Subject in the first database.
      compare_record(r1[i], r2[i], text_writers(first, r1[i][0].xref), &c);
    }
  }
  return c;
}

}  // namespace e2e
