// The second database of a round trip against the first, field by field.
#include "compare_e2e_util.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <set>

#include "recstore/dates.h"
#include "recstore/textfile_names.h"
#include "roundtrip_e2e_util.h"

namespace e2e {

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Two uppercase digits a byte with nothing between them: 0A FF becomes "0AFF".
std::string hex(const uint8_t* bytes, size_t n) {
  std::string t;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    t += buf;
  }
  return t;
}

using Couple = std::pair<uint16_t, uint16_t>;

// Which side of the comparison a record comes from: the first database has
// its footnotes renumbered and the lossy rules applied.
struct Side {
  // The members refer to objects of the caller, so those must outlive the Side.
  const LoadedDb& db;
  const std::map<uint16_t, uint16_t>* footnotes;             // null: the numbers stay
  Comparison* notes;                                         // null: no rule applies
  const std::map<Couple, uint16_t>* lone_spouses = nullptr;  // couple -> both spouses
};

// The sex gedimp sees when it reads what gedexp wrote: an individual of
// unknown sex has no SEX line and is taken as male.
bool read_back_female(const recstore::Subject& s) {
  // The status outranks the bit: a record with the female bit set whose sex is unknown still
  // counts as male here.
  return s.female && s.status_of(recstore::SubjectStatus::kBirth) != recstore::kBirthSexUnknown;
}

// The families whose only spouse has the other sex's role: the FAMS line
// written for that spouse fills the empty field, so the spouse becomes both.
std::map<Couple, uint16_t> lone_spouses(const LoadedDb& db) {
  // The key is the couple as stored, with 0 for the missing spouse; the value is the number that
  // then stands on both sides. A woman 7 stored as husband without a wife gives {7, 0} -> 7. Two
  // families of one such couple make one entry, so the size of the map counts couples.
  std::map<Couple, uint16_t> lone;
  for (const FamilyPair& f : family_array(db)) {
    // The in_use test has to come first, since the sex is read from the spouse's record.
    if (f.wife == 0 && db.in_use(f.husband) && read_back_female(db.subject(f.husband).rec)) {
      lone[{f.husband, f.wife}] = f.husband;
    }
    if (f.husband == 0 && db.in_use(f.wife) && !read_back_female(db.subject(f.wife).rec)) {
      lone[{f.husband, f.wife}] = f.wife;
    }
  }
  return lone;
}

// The couple as the second database holds it.
Couple read_back_couple(const Side& side, uint16_t husband, uint16_t wife) {
  // The second database has no such map: it has been read back already, and its couples are
  // compared as they stand.
  if (side.lone_spouses != nullptr) {
    auto it = side.lone_spouses->find({husband, wife});
    if (it != side.lone_spouses->end()) return {it->second, it->second};
  }
  return {husband, wife};
}

// Source numbers must be put through the map before they are compared, because the second database
// numbers its footnotes anew.
std::string footnote_ref(const Side& side, uint16_t f) {
  // 0 means no source and is no key of the map, so it passes as it is.
  if (f == 0 || side.footnotes == nullptr) return std::to_string(f);
  auto it = side.footnotes->find(f);
  // The word "unwritten" keeps a number the map lacks from agreeing by chance with a plain number
  // of the second database.
  return it == side.footnotes->end() ? "unwritten " + std::to_string(f)
                                     : std::to_string(it->second);
}

// Types that share a tag compare as equal, so a 4 that comes back as 5 is no difference; the other
// types must agree by number.
std::string event_tag(uint16_t type) {
  switch (type) {
    case 4:
    case 5:
      return "BIRT";
    case 13:
    case 14:
      return "DEAT";
    case 27:
    case 28:
      return "MARR";
    case 16:
    case 24:
      return "DIV";
    default:
      return "type " + std::to_string(type);
  }
}

// The sort order goes in beside the text, so two dates that print alike but sort differently still
// disagree. A date without text is "no date" whatever its bytes hold, as that is all the GEDCOM
// file can carry of it.
std::string date_key(const LoadedDb& db, const uint8_t* d) {
  std::string text = encoder_date_text(d, db.double_date_year());
  if (text.empty()) return "no date";
  char order[8];
  std::snprintf(order, sizeof order, "%06X", static_cast<unsigned>(recstore::date_order(d)));
  return order + (" " + text);
}

bool year_one_date(const uint8_t* d) {
  const recstore::DateClass c = recstore::classify_date(d);
  return c.parts.year == 1 && c.form == recstore::DateForm::kFull;
}

// Each kept event of slots 0 to count - 1 as "slot:key"; the key is what
// must agree.
std::vector<std::string> event_keys(const Side& side, const recstore::EventSlot* events,
                                    const uint16_t* types, const std::string* place_texts,
                                    unsigned count, bool marriage, bool drop_adoption) {
  std::vector<std::string> keys;
  for (unsigned slot = 0; slot < count; ++slot) {
    const recstore::EventSlot& e = events[slot];
    const uint16_t type = types[slot];
    const uint8_t* date = e.date.data();
    const unsigned sure = recstore::date_sure(date);
    // An empty slot gives no key and counts under no rule.
    if (type == 0) continue;
    // Both databases leave these events out of their keys; only the side with notes counts them,
    // once for each slot.
    if (type >= 39 && type <= 44) {
      if (side.notes) side.notes->note(Lossy::UserEvent);
      continue;
    }
    bool data = slot_holds_data(e);
    // The default states of slot 0: a birth (a marriage) nothing has claimed.
    if (!marriage && type == 4 && !data) {
      // An empty birth that carries a sureness loses it, which is worth a note. With sure 0 the
      // slot is in its default state and nothing is lost. Either way there is no key.
      if (side.notes && sure != 0) side.notes->note(Lossy::EmptyBirth);
      continue;
    }
    // Only slot 0 and only with sure 0: an empty marriage with a sureness, or one in a later slot,
    // still gets a key and must come back.
    if (marriage && slot == 0 && type == 27 && !data && sure == 0) continue;
    // The caller has already noted the rule that drops these events.
    if (!marriage && type == 1 && drop_adoption) continue;
    std::string key = event_tag(type);
    // Only the mark survives for such a slot, so place, source and sureness stay out of the key,
    // and a sureness other than 0 counts as lost.
    if (!marriage && type == 34 && !data) {
      if (side.notes && sure != 0) side.notes->note(Lossy::BareResidence);
      key += " | living mark";
    } else {
      // The date needs no change here: date_key finds no text for it and gives "no date", just as
      // for the slot read back.
      if (side.notes && year_one_date(date)) side.notes->note(Lossy::YearOneDate);
      key += " | " + date_key(side.db, date) + " | place \"" + place_texts[slot] + "\" | source " +
             footnote_ref(side, e.source) + " | sure " + std::to_string(sure);
    }
    // The slot number goes in front so that compare_events can tell a moved event from a changed
    // one.
    keys.push_back(std::to_string(slot) + ":" + key);
  }
  return keys;
}

// Cuts at the first colon only. The slot number holds none, so a colon inside a place text stays
// in the key.
std::string keys_only(const std::vector<std::string>& slotted) {
  std::vector<std::string> keys;
  for (const std::string& k : slotted) keys.push_back(k.substr(k.find(':') + 1));
  return join_texts(keys, true);
}

// Zeroes the codes behind the first 0, as the file carries only those before it. Codes 33 34 0 35
// become 33 34 0 0 and count as cut, while 33 34 0 0 passes without a note.
std::string refn_codes(const recstore::Subject& s, const Side& side) {
  std::array<uint8_t, 8> codes = s.refn;
  bool ended = false;
  bool cut = false;
  for (uint8_t& c : codes) {
    if (ended && c != 0) c = 0, cut = true;
    if (c == 0) ended = true;
  }
  if (cut && side.notes) side.notes->note(Lossy::RefnBlank);
  return hex(codes.data(), codes.size());
}

// An absent date is "none" whatever its two bytes hold, so leftover bytes make no difference.
std::string changed_key(const std::array<uint8_t, 2>& changed) {
  return recstore::short_date_present(changed.data()) ? hex(changed.data(), 2) : "none";
}

// The fields in a fixed order, since compare_fields pairs them by position. Title records and
// individuals get different lists, so only records of one kind may be compared. For a title record
// `events` is left as it was.
Fields subject_fields(const Side& side, const SubjectRecord& r, std::vector<std::string>* events) {
  Fields f;
  const recstore::Subject& s = r.rec;
  std::vector<std::string> words(r.words.begin(), r.words.end());
  std::string refn = refn_codes(s, side);
  if (r.title) {
    uint16_t form = s.surname_form;
    // The expected form becomes 0 on the first side only. The second side shows its own form, so a
    // form that turns up there is still reported.
    if (form != 0 && side.notes) side.notes->note(Lossy::TitleSurname), form = 0;
    f = {{"title words", join_texts(words, false)},
         {"title form", std::to_string(form)},
         {"call number", r.occupation},
         {"author", std::to_string(s.father)},
         {"repository", std::to_string(s.mother)},
         {"publication", r.publication},
         {"series", r.series},
         {"abbreviation", r.abbreviation}};
  } else {
    bool female = s.female;
    unsigned birth_status = s.status_of(recstore::SubjectStatus::kBirth);
    unsigned adoption = s.status_of(recstore::SubjectStatus::kAdoption);
    bool drop_adoption = false, drop_second_adoption = false;
    FamilyPair parents = parent_pair(side.db, s);
    // Without a parent in use there is no family to write the adoption under, so status 0 is
    // expected back and the type 1 events are dropped. This case must be tested before the next
    // two, which assume a family.
    if (side.notes && (adoption == 1 || adoption == 2) && parents.husband == 0 &&
        parents.wife == 0) {
      side.notes->note(Lossy::AdoptionNoFamily);
      adoption = 0, drop_adoption = true;
    } else if (side.notes && adoption == 2) {
      // The status itself is kept and compared; one note is made for each adoption event that gets
      // lost.
      for (uint16_t type : r.types) {
        if (type == 1) side.notes->note(Lossy::FosterAdoption);
      }
      // With status 1 and a family, only the event of slot 4 is lost; the one in slot 2 is still
      // expected.
      drop_adoption = true;
    } else if (side.notes && adoption == 1 && r.types[2] == 1 && r.types[4] == 1) {
      side.notes->note(Lossy::SecondAdoption);
      drop_second_adoption = true;
    }
    // A child is listed under the family of its parents (those in use).
    Couple couple = {s.father, s.mother};
    // The map of lone spouses is asked only if no parent number was dropped as not in use. Father
    // 12 and mother 0, with 12 a woman, then expects 12 as both parents; otherwise the stored
    // numbers are expected unchanged.
    if (parents.husband == s.father && parents.wife == s.mother) {
      couple = read_back_couple(side, s.father, s.mother);
    }
    f = {{"name words", join_texts(words, false)},
         {"surname form", std::to_string(s.surname_form)},
         {"occupation", r.occupation},
         {"sex", female ? "F" : "M"},
         {"birth status", std::to_string(birth_status)},
         {"ancestor interest",
          std::to_string(s.status_of(recstore::SubjectStatus::kAncestorInterest))},
         {"descendant interest",
          std::to_string(s.status_of(recstore::SubjectStatus::kDescendantInterest))},
         {"adoption status", std::to_string(adoption)},
         {"flags", join_texts(side.db.subject_flag_labels(s), true)},
         {"father", std::to_string(couple.first)},
         {"mother", std::to_string(couple.second)},
         {"source", footnote_ref(side, s.source)}};
    // A copy, so that the record of the first database stays as loaded. Type 0 makes event_keys
    // pass over slot 4 without a second note.
    std::array<uint16_t, 6> kept = r.types;
    if (drop_second_adoption) kept[4] = 0;
    *events = event_keys(side, s.events.data(), kept.data(), r.place_texts.data(),
                         static_cast<unsigned>(kept.size()), false, drop_adoption);
  }
  // These three exist for both kinds of record and so come after the branch.
  f.push_back({"number", std::to_string(s.number)});
  f.push_back({"refn", refn});
  f.push_back({"changed", changed_key(s.changed)});
  return f;
}

// Unlike subject_fields this fills `events` for each record it is given. The fields hold the
// couple as it should read back, not as stored.
Fields marriage_fields(const Side& side, const MarriageRecord& r,
                       std::vector<std::string>* events) {
  const recstore::Marriage& m = r.rec;
  *events = event_keys(side, m.events.data(), r.types.data(), r.place_texts.data(),
                       static_cast<unsigned>(r.types.size()), true, false);
  Couple couple = read_back_couple(side, m.husband, m.wife);
  return {{"husband", std::to_string(couple.first)},
          {"wife", std::to_string(couple.second)},
          {"flags", join_texts(side.db.marriage_flag_labels(m), true)},
          {"changed", changed_key(m.changed)},
          {"source", footnote_ref(side, m.source)},
          {"number", std::to_string(m.number)}};
}

// Pairs the fields by position and takes the names from the expected list. Both lists must
// therefore come from the same function and the same kind of record.
void compare_fields(const std::string& what, const Fields& expected, const Fields& actual,
                    Comparison* c) {
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i].second != actual[i].second) {
      c->differences.push_back(what + " " + expected[i].first + ": expected \"" +
                               expected[i].second + "\", got \"" + actual[i].second + "\"");
    }
  }
}

void compare_events(const std::string& what, const std::vector<std::string>& expected,
                    const std::vector<std::string>& actual, Comparison* c) {
  // First without slot numbers: a missing, added or changed event is a difference, and the message
  // shows the slots.
  if (keys_only(expected) != keys_only(actual)) {
    c->differences.push_back(what + " events: expected " + join_texts(expected, true) + "; got " +
                             join_texts(actual, true));
  } else if (join_texts(expected, true) != join_texts(actual, true)) {
    // The same events in other slots, such as "3:DIV ..." back as "2:DIV ...", count under a rule
    // instead.
    c->note(Lossy::EventSlot);
  }
}

// The footnotes gedexp writes: those a Subject in use (a title record too,
// whatever its bytes there hold) or a Marriage in use names as its source or
// as an event slot's source.
std::set<uint16_t> referenced_footnotes(const LoadedDb& db) {
  // The set may also hold 0, for records without a source, and numbers past the last footnote.
  // footnote_map looks up only 1 to the footnote count, so neither does harm.
  std::set<uint16_t> used;
  for (const SubjectRecord& r : db.subjects) {
    // Number 0 marks a record that is not in use; what it names is not written.
    if (r.rec.number == 0) continue;
    used.insert(r.rec.source);
    for (const recstore::EventSlot& e : r.rec.events) used.insert(e.source);
  }
  for (const MarriageRecord& r : db.marriages) {
    if (r.rec.number == 0) continue;
    used.insert(r.rec.source);
    for (const recstore::EventSlot& e : r.rec.events) used.insert(e.source);
  }
  return used;
}

// The GEDCOM record of footnote f in a file written from `first`.
const std::vector<GedLine>* footnote_record(const std::vector<std::vector<GedLine>>& records,
                                            uint16_t f) {
  // The id runs one ahead of the number: footnote 1 is @S2@.
  std::string id = "@S" + std::to_string(f + 1) + "@";
  for (const auto& r : records) {
    // The result points into `records`, which must live as long as it is used.
    if (r[0].xref == id && r[0].tag == "SOUR") return &r;
  }
  return nullptr;
}

// The items of a footnote after which the encoder began a TEXT line.
std::set<size_t> footnote_breaks(const std::vector<FootnoteItem>& items,
                                 const std::vector<GedLine>& record) {
  // Items that write nothing have to be left out, or the word counts of the file would not lead
  // back to the right item.
  std::vector<size_t> visible;  // the items that write something
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != recstore::FootnoteItemKind::kNothing) visible.push_back(i);
  }
  std::set<size_t> breaks;
  size_t used = 0;
  for (size_t l = 0; l < record.size(); ++l) {
    bool words = l == 0 || record[l].tag == "TEXT";
    // The first line and the TEXT lines hold one item a word; a line of another tag stands for one
    // item.
    used += words ? value_words(record[l].value).size() : 1;
    // A TEXT line comes next, so the last item written so far ends a line. With item 2 of five
    // writing nothing, `visible` is 0 1 3 4; three words before the TEXT line then give
    // visible[2], item 3. The two tests on `used` keep the index within `visible`.
    if (l + 1 < record.size() && record[l + 1].tag == "TEXT" && used > 0 &&
        used <= visible.size()) {
      breaks.insert(visible[used - 1]);
    }
  }
  return breaks;
}

void compare_footnotes(const LoadedDb& first, const LoadedDb& second,
                       const std::map<uint16_t, uint16_t>& map, const std::string& ged1,
                       Comparison* c) {
  // Kept for the whole loop, since footnote_record returns pointers into it.
  std::vector<std::vector<GedLine>> records = gedcom_records(parse_gedcom(ged1));
  for (const auto& m : map) {
    // Footnote numbers start at 1 and the vector at 0.
    const std::vector<FootnoteItem>& want = first.footnotes[m.first - 1u];
    std::string what =
        "footnote " + std::to_string(m.first) + " (now " + std::to_string(m.second) + ")";
    if (m.second > second.footnotes.size()) {
      c->differences.push_back(what + " is missing");
      continue;
    }
    const std::vector<FootnoteItem>& got = second.footnotes[m.second - 1u];
    const std::vector<GedLine>* record = footnote_record(records, m.first);
    std::set<size_t> breaks;
    // Without a record `breaks` stays empty, and no added comma is excused.
    if (record != nullptr) breaks = footnote_breaks(want, *record);
    bool same = want.size() == got.size();
    int commas = 0;
    // Stops at the first item that disagrees; one is enough to report the whole footnote.
    for (size_t i = 0; same && i < want.size(); ++i) {
      if (want[i] == got[i]) continue;
      FootnoteItem with_comma = want[i];
      with_comma.comma = true;
      // An added comma is the only change allowed, and only at an item that ended a line in the
      // file. The same comma elsewhere makes the footnote differ.
      if (breaks.count(i) && with_comma == got[i]) {
        ++commas;
      } else {
        same = false;
      }
    }
    if (!same) {
      std::string w, g;
      for (const FootnoteItem& i : want) w += describe(i) + "; ";
      for (const FootnoteItem& i : got) g += describe(i) + "; ";
      c->differences.push_back(what + ": expected " + w + "got " + g);
    }
    // A count of 0 leaves no trace, as note() ignores it.
    c->note(Lossy::FootnoteComma, commas);
  }
}

// Title records are passed over, so a label that only they carry counts as unused.
std::set<std::string> used_labels(const LoadedDb& db) {
  std::set<std::string> used;
  for (const SubjectRecord& s : db.subjects) {
    if (s.rec.number == 0 || s.title) continue;
    for (const std::string& l : db.subject_flag_labels(s.rec)) used.insert(l);
  }
  for (const MarriageRecord& m : db.marriages) {
    if (m.rec.number == 0) continue;
    for (const std::string& l : db.marriage_flag_labels(m.rec)) used.insert(l);
  }
  return used;
}

void compare_header(const LoadedDb& first, const LoadedDb& second, Comparison* c) {
  if (first.file_number() != second.file_number()) {
    c->differences.push_back("file number " + std::to_string(first.file_number()) + " became " +
                             std::to_string(second.file_number()));
  }
  // The user events are written as MISC lines, which gedimp does not read:
  // the second database has the initial names.
  static const std::array<std::string, 6> kInitialNames = {"Extra 4", "Extra 0", "Extra 1",
                                                           "Extra 2", "Extra 5", "Extra 3"};
  if (first.user_events != second.user_events) {
    // Excused only if the second database holds exactly the initial names; other names there are a
    // real difference.
    if (second.user_events == kInitialNames) {
      c->note(Lossy::UserEvent);
    } else {
      c->differences.push_back("user events differ");
    }
  }
  std::set<std::string> used1 = used_labels(first), used2 = used_labels(second);
  // Compared as sets of texts and not key by key, because a label may come back under another key.
  if (used1 != used2) c->differences.push_back("the flag labels in use differ");
  static const char kKeys[] = "*abcdefghxyz";
  for (unsigned i = 0; i < 12; ++i) {
    const std::string& label = first.flag_labels[i];
    // A label equal to its own key character is the default: "a" for label 1. Only a label that
    // was changed from that and is carried by no record counts as lost.
    if (label != std::string(1, kKeys[i]) && !used1.count(label)) c->note(Lossy::UnusedLabel);
  }
}

// How many Subjects write the text file of this name: the individuals with
// its number write both kinds, the title records the source texts.
unsigned text_file_writers(const LoadedDb& db, const std::string& name) {
  // Static, so the expression is compiled once. The five digits are the number: R00012 in the name
  // belongs to the Subjects numbered 12.
  static const std::regex kName(".*R([0-9]{5})\\.(TXT|SRC)");
  std::smatch m;
  // A name of another form has no writer, so the caller expects the file to be gone.
  if (!std::regex_match(name, m, kName)) return 0;
  unsigned number = static_cast<unsigned>(std::stoul(m[1]));
  bool notes = m[2] == recstore::kNoteExtension;
  unsigned writers = 0;
  for (const SubjectRecord& s : db.subjects) {
    if (s.rec.number == number && !(notes && s.title)) ++writers;
  }
  return writers;
}

void compare_text_files(const LoadedDb& first, const LoadedDb& second, Comparison* c) {
  for (const auto& f : first.text_files) {
    // What one writing and reading makes of the text; that form, and not the original, is expected
    // in the second database.
    std::string one = round_trip_text_file(f.second);
    if (one != f.second) c->note(Lossy::TextParagraphs);
    // A text that is empty after the round trip is not written, however many Subjects share its
    // number.
    unsigned writers = one.empty() ? 0 : text_file_writers(first, f.first);
    if (writers > 1) c->note(Lossy::SharedNumber);
    std::string expected;
    // Each writer adds the whole text again, with a line end between the copies: two writers of
    // "A" give "A\r\nA".
    for (unsigned k = 0; k < writers; ++k) expected += (k ? "\r\n" : "") + one;
    auto got = second.text_files.find(f.first);
    if (expected.empty()) {
      if (got != second.text_files.end()) c->differences.push_back(f.first + " should be gone");
    } else if (got == second.text_files.end()) {
      c->differences.push_back(f.first + " is missing");
    } else if (got->second != expected) {
      c->differences.push_back(f.first + ": expected \"" + expected + "\", got \"" + got->second +
                               "\"");
    }
  }
  // The loop above sees only names of the first database, so files that exist in the second alone
  // need a pass of their own.
  for (const auto& f : second.text_files) {
    if (!first.text_files.count(f.first)) c->differences.push_back(f.first + " is new");
  }
}

}  // namespace

// Goes through the footnotes in ascending order, so the new numbers keep the old order without
// gaps. If 2, 4 and 5 of five are referred to, the map is 2 -> 1, 4 -> 2, 5 -> 3. Compare through
// this map wherever a source of the first database is meant.
std::map<uint16_t, uint16_t> footnote_map(const LoadedDb& first) {
  std::set<uint16_t> used = referenced_footnotes(first);
  std::map<uint16_t, uint16_t> map;
  uint16_t next = 1;
  for (uint16_t f = 1; f <= first.footnotes.size(); ++f) {
    if (used.count(f)) map[f] = next++;
  }
  return map;
}

Comparison compare_databases(const LoadedDb& first, const LoadedDb& second,
                             const std::string& ged1) {
  Comparison c;
  // Both maps must be complete before the first Side is built, as it holds their addresses.
  std::map<uint16_t, uint16_t> map = footnote_map(first);
  c.note(Lossy::UnreferencedNote, static_cast<int>(first.footnotes.size() - map.size()));
  std::map<Couple, uint16_t> lone = lone_spouses(first);
  c.note(Lossy::SpouseBySex, static_cast<int>(lone.size()));
  // This side applies the rules and counts them in `c`; the other one has neither maps nor notes
  // and shows its records as they are.
  Side one{first, &map, &c, &lone};
  Side two{second, nullptr, nullptr};
  compare_header(first, second, &c);

  // A wrong count is reported once, and the records both databases have are still compared.
  if (first.subjects.size() != second.subjects.size()) {
    c.differences.push_back("subject count " + std::to_string(first.subjects.size()) + " became " +
                            std::to_string(second.subjects.size()));
  }
  for (size_t i = 0; i < first.subjects.size() && i < second.subjects.size(); ++i) {
    const SubjectRecord& a = first.subjects[i];
    const SubjectRecord& b = second.subjects[i];
    std::string what = "subject " + std::to_string(a.n);
    // The two kinds have different field lists, so comparing them by position would mean nothing.
    if (a.title != b.title) {
      c.differences.push_back(what + (a.title ? " was a title record" : " was an individual"));
      continue;
    }
    std::vector<std::string> ea, eb;
    Fields fa = subject_fields(one, a, &ea);
    Fields fb = subject_fields(two, b, &eb);
    compare_fields(what, fa, fb, &c);
    compare_events(what, ea, eb, &c);
  }

  // Marriages: the ones with a spouse come back in order.
  std::vector<const MarriageRecord*> written;
  // The first written marriage of each couple, whose details every later one of that couple is
  // expected to come back with.
  std::map<std::pair<uint16_t, uint16_t>, const MarriageRecord*> first_of_couple;
  for (const MarriageRecord& m : first.marriages) {
    if (m.rec.number == 0) continue;  // not in use: never written
    if (m.rec.husband == 0 && m.rec.wife == 0) {
      c.note(Lossy::NoSpouses);
      continue;
    }
    // Position in this list, not the old marriage number, says which record of the second database
    // belongs to it.
    written.push_back(&m);
  }
  if (written.size() != second.marriages.size()) {
    c.differences.push_back("marriage count: expected " + std::to_string(written.size()) +
                            ", got " + std::to_string(second.marriages.size()));
  }
  for (size_t k = 0; k < written.size() && k < second.marriages.size(); ++k) {
    const MarriageRecord* m = written[k];
    // emplace keeps an entry that is already there. With marriages 3 and 8 both of couple (5, 6),
    // the turn of 8 finds 3 and compares the details of 3.
    auto couple = first_of_couple.emplace(std::make_pair(m->rec.husband, m->rec.wife), m);
    const MarriageRecord* details = couple.first->second;
    std::string what = "marriage " + std::to_string(m->n);
    std::vector<std::string> ea, eb, own;
    Fields fa = marriage_fields(one, *details, &ea);
    if (details != m) {
      // The marriage's own details are worked out only to see whether something gets lost. Their
      // notes go to `scratch`, so rules for details that are not expected back are not counted in
      // `c`.
      Comparison scratch;
      Side quiet{first, &map, &scratch, &lone};
      // The left side of || runs first and fills `own` before it is compared.
      if (marriage_fields(quiet, *m, &own) != fa || own != ea) c.note(Lossy::SameCouple);
    }
    Fields fb = marriage_fields(two, second.marriages[k], &eb);
    compare_fields(what, fa, fb, &c);
    compare_events(what, ea, eb, &c);
  }

  // Only the footnotes in the map were written, so its size is the expected count.
  if (second.footnotes.size() != map.size()) {
    c.differences.push_back("footnote count: expected " + std::to_string(map.size()) + ", got " +
                            std::to_string(second.footnotes.size()));
  }
  compare_footnotes(first, second, map, ged1, &c);
  compare_text_files(first, second, &c);
  return c;
}

}  // namespace e2e
