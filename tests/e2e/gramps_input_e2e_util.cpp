/*
 * Works out the family tree that Gramps should read for a GEDCOM input, by applying a set of
 * numbered rules, the folds, to dates, places, names, events, notes and family links. The
 * read_input function drives it: it parses the text, reads each individual, then the spouses of
 * each family, then links children and parents in file order, and builds the GrampsTree from the
 * result. The order of those passes matters, because links depend on which lines came earlier.
 * Input that a check finds outside the folds is described in the shared `uncovered` list, and
 * reading goes on.
 */
#include "gramps_input_e2e_util.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "roundtrip_e2e_util.h"
#include "tests/support/accent_letters.h"

namespace e2e {
namespace {

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kMonthNames[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                     "MAY",       "JUNE",     "JULY",     "AUGUST",
                                     "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
const char* const kDayNames[7] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                  "FRIDAY", "SATURDAY", "SUNDAY"};
// The last day of each month that the database keeps as a day: a 31st of a
// shorter month is its code for a qualifier.
const int kLastDay[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes from 0x80 up can be when char is signed.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// An empty string is not a number here, so callers can pass the result of a split to atoi after
// this test alone.
bool digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Gives a 0-based month, so JAN is 0 and -1 means no month; `names` must hold twelve entries. The
// match is exact, which is why gedexp_date puts the value in capitals first.
int month_of(const std::string& word, const char* const* names) {
  for (int m = 0; m < 12; ++m) {
    if (word == names[m]) return m;
  }
  return -1;
}

// The year of a date's last word: digits, or Y-1/Y (fold 13); 0 when it is
// neither.
int year_of(const std::string& word) {
  size_t slash = word.find('/');
  if (slash == std::string::npos) return digits(word) ? std::atoi(word.c_str()) : 0;
  const std::string first = word.substr(0, slash), second = word.substr(slash + 1);
  if (!digits(first) || !digits(second)) return 0;
  const int year = std::atoi(first.c_str());
  int later = std::atoi(second.c_str());
  if (second.size() < first.size()) {  // 1692/93: the first's leading digits
    // For 1692/93 the base is 100, so later becomes 93 + 1692 - 92 = 1693.
    int base = 1;
    for (size_t k = 0; k < second.size(); ++k) base *= 10;
    later += year - year % base;
    // The short form may cross a century or decade: 1699/00 first gives 1600, which is not after
    // 1699, so adding 100 gives 1700.
    if (later <= year) later += base;
  }
  // The later year stands for the pair, and only two consecutive years count as a double date;
  // 1692/95 gives 0.
  return later == year + 1 ? later : 0;
}

// Fold 10: "TUESDAY, 9TH NOVEMBER 1841".
bool day_name_form(const std::vector<std::string>& w) {
  if (w.size() != 4 || w[0].size() < 2 || w[0].back() != ',') return false;
  bool day_name = false;
  for (const char* d : kDayNames) day_name = day_name || w[0] == std::string(d) + ",";
  // The position of the first non-digit splits "9TH" into 9 and TH. A word that starts with a
  // letter gives 0 and a bare number gives npos, and both are refused.
  const size_t n = w[1].find_first_not_of("0123456789");
  const bool nth = n > 0 && n != std::string::npos &&
                   (w[1].substr(n) == "ST" || w[1].substr(n) == "ND" || w[1].substr(n) == "RD" ||
                    w[1].substr(n) == "TH");
  return day_name && nth && month_of(w[2], kMonthNames) >= 0 && digits(w[3]);
}

}  // namespace

// Returns the date as it is expected to be written, or "" when there is none to write. Only a form
// that no fold covers adds to `uncovered`; an empty value or a year after 2000 gives "" silently.
std::string gedexp_date(const std::string& value, std::vector<std::string>* uncovered) {
  const std::vector<std::string> w = value_words(upper(value));
  if (w.empty()) return "";
  std::string qualifier, year_word;
  int day = 0, month = -1;
  if (w.size() == 4 && w[0] == "BET" && w[2] == "AND" && digits(w[1]) && digits(w[3])) {
    // Fold 11.
    const int low = std::min(std::atoi(w[1].c_str()), std::atoi(w[3].c_str()));
    // Taking the minimum and maximum makes the order of the two years irrelevant.
    const int high = std::max(std::atoi(w[1].c_str()), std::atoi(w[3].c_str()));
    if (high > 2000) return "";
    if (low == high) return std::to_string(low);
    // A span of up to ten years becomes its middle, rounded down: BET 1840 AND 1845 gives ABT
    // 1842. A wider one keeps only its start: BET 1840 AND 1860 gives AFT 1840.
    return high - low <= 10 ? "ABT " + std::to_string(low + (high - low) / 2)
                            : "AFT " + std::to_string(low);
  } else if (day_name_form(w)) {
    // Day and month stay unset in this form, so only the year is written.
    year_word = w[3];  // fold 10
  } else {
    size_t i = 0;
    for (const char* q : {"ABT", "BEF", "AFT", "EST"}) {
      if (w[0] == q) qualifier = q, i = 1;
    }
    // Counts the words after any qualifier. A qualifier standing alone leaves 0, which matches no
    // form below and is reported.
    const size_t n = w.size() - i;
    year_word = w.back();
    if (n >= 2) month = month_of(w[w.size() - 2], kMonths);
    if (n == 3 && digits(w[i])) day = std::atoi(w[i].c_str());
    // The accepted forms are year, month and year, or day, month and year. The month test must
    // come before kLastDay[month], since month is -1 when the word is no month.
    const bool form = n == 1 || (n == 2 && month >= 0) ||
                      (n == 3 && month >= 0 && day >= 1 && day <= kLastDay[month]);
    if (!form || year_of(year_word) == 0) {
      uncovered->push_back("the date \"" + value + "\" has a form that no fold covers");
      return "";
    }
    // This comes after the form check, so a qualified date with a bad day is still reported, while
    // a good one such as ABT 9 NOV 1841 shrinks to ABT 1841.
    if (!qualifier.empty()) day = 0, month = -1;  // fold 9
  }
  const int year = year_of(year_word);
  if (year > 2000) return "";  // fold 12
  // Dates before 25 March in the years 1583 to 1752 are written with both years: 10 FEB 1700
  // becomes 10 FEB 1699/1700, while 25 MAR 1700 keeps one year. With no month, month is -1 and
  // passes the first test, so a bare 1700 becomes 1699/1700 too.
  const bool double_dated = qualifier.empty() && year > 1582 && year <= 1752 &&
                            (month < 2 || (month == 2 && day < 25));  // fold 13
  std::string t = qualifier.empty() ? "" : qualifier + " ";
  if (day != 0) t += std::to_string(day) + " ";
  if (month >= 0) t += std::string(kMonths[month]) + " ";
  if (double_dated) t += std::to_string(year - 1) + "/";
  return t + std::to_string(year);
}

// First tidies the separators, then cuts the text from its end into at most four parts of up to 16
// characters, at commas where possible, and joins them again in reading order.
std::string gedexp_place(const std::string& place) {
  // Fold 14.
  std::string buffer;
  // The state remembers which separator is pending. It is written only when another character
  // follows, so leading and trailing blanks and commas vanish and " Leeds ,, York " becomes
  // "Leeds, York".
  enum { kStart, kWord, kBlank, kComma } state = kStart;
  for (char c : place) {
    if (c == ' ') {
      if (state == kWord) state = kBlank;
    } else if (c == ',') {
      // A comma overrides a pending blank, and a blank after a comma changes nothing, so any mix
      // of the two ends as a single ", ".
      if (state != kStart) state = kComma;
    } else {
      buffer += state == kComma ? ", " : state == kBlank ? " " : "";
      buffer += c;
      state = kWord;
    }
  }
  std::vector<std::string> parts;
  // Working from the end means that when four parts are not enough, it is the beginning of the
  // place that is lost.
  while (!buffer.empty() && parts.size() < 4) {
    if (buffer.back() == ' ' || buffer.back() == ',') {
      buffer.pop_back();
      continue;
    }
    size_t start = 0;
    // Moves start past one comma at a time until the tail fits. "Leeds, York, England" has 20
    // characters, so start moves to 7 and the part is "York, England"; the next round takes
    // "Leeds".
    while (buffer.size() - start > 16) {
      start = buffer.find(',', start);
      if (start == std::string::npos) start = buffer.size();
      start = buffer.find_first_not_of(' ', start + (start < buffer.size() ? 1 : 0));
      if (start == std::string::npos) start = buffer.size();
    }
    // Reaching the end means that even the text after the last comma is too long, so that text
    // alone is cut.
    if (start == buffer.size()) {
      // A part of more than 16 characters keeps its first 16.
      start = buffer.rfind(',');
      start = start == std::string::npos ? 0 : buffer.find_first_not_of(' ', start + 1);
      std::string part = buffer.substr(start, 16);
      while (part.back() == ' ') part.pop_back();
      parts.push_back(part);
    } else {
      parts.push_back(buffer.substr(start));
    }
    // Removes the whole tail, including whatever was cut beyond 16 characters, so each round
    // shortens the buffer and the loop ends.
    buffer.erase(start);
  }
  std::string out;
  // The parts were gathered last first, so they are joined in reverse.
  for (auto p = parts.rbegin(); p != parts.rend(); ++p) out += (out.empty() ? "" : ", ") + *p;
  return out;
}

namespace {

// Fold 15: the slots each event tag may take, in the order they are tried,
// and the event Gramps reads for it ("" for the kinds the fields leave out).
struct EventSlots {
  const char* tag;
  std::vector<int> slots;
  const char* gramps_type;
};
// Slot numbers must stay below the slot count given to events_of, which is 6 for this table. Kinds
// with an empty Gramps type still occupy a slot and so can displace others: a RESI before a DEAT
// takes slot 1 and sends the death to slot 3.
const std::vector<EventSlots> kIndividualSlots = {
    {"BIRT", {0, 2}, "Birth"},
    {"CHR", {0, 2, 3}, "Christening"},
    {"BAPM", {2}, "Baptism"},
    {"DEAT", {1, 3}, "Death"},
    {"BURI", {1, 3, 4}, "Burial"},
    {"ADOP", {2, 4}, ""},
    {"BAPL", {3}, ""},
    {"BARM", {2}, ""},
    {"BASM", {2}, ""},
    {"CENS", {3, 4, 5}, ""},
    {"CONF", {2}, ""},
    {"FCOM", {3}, ""},
    {"EMPL", {5}, ""},
    {"ENDL", {4}, ""},
    {"GRAD", {5}, ""},
    {"IMMI", {5}, ""},
    {"PASL", {4}, ""},
    {"PROB", {4}, ""},
    {"RESI", {1}, ""},
    {"RETI", {5}, ""},
    {"SLGC", {5}, ""},
    {"BIC", {5}, ""},
};
// These slots must stay below 3, the count read_input passes for families.
const std::vector<EventSlots> kFamilySlots = {
    {"MARR", {0, 2}, "Marriage"},
    {"DIV", {1}, "Divorce"},
    {"ANUL", {1, 2}, ""},
    {"CENS", {1}, ""},
    {"DIVF", {2}, ""},
    {"ENGA", {2}, ""},
    {"MARB", {1}, ""},
    {"MARC", {1}, ""},
    {"MARL", {0, 1}, ""},
    {"MARS", {2}, ""},
    {"SLGS", {2}, ""},
};
// Fold 18: the lines that give a family a marriage record.
const std::vector<std::string> kMarriageTags = {"MARR", "SLGS", "DIV",  "ANUL", "CENS", "DIVF",
                                                "ENGA", "MARB", "MARC", "MARL", "MARS", "ATTR"};

// The pointer refers into the table, which has to outlive it; nullptr means the tag is not an
// event of that table.
const EventSlots* slots_of(const std::vector<EventSlots>& table, const std::string& tag) {
  for (const EventSlots& e : table) {
    if (tag == e.tag) return &e;
  }
  return nullptr;
}

struct Slot {
  bool taken = false;
  GrampsEvent event;      // its type "" for a kind the fields leave out
  bool has_data = false;  // a date, a place or a source
};

// The events of the level-1 event lines of an individual's or a family's
// record that Gramps must read, in the order of their slots.
std::vector<GrampsEvent> events_of(const std::vector<GedLine>& record,
                                   const std::vector<EventSlots>& table, size_t slot_count,
                                   bool family, std::vector<std::string>* uncovered) {
  std::vector<Slot> slots(slot_count);
  for (size_t i = 1; i < record.size(); ++i) {
    if (record[i].level != 1) continue;
    const EventSlots* e = slots_of(table, record[i].tag);
    if (e == nullptr) continue;
    // A DIV line with no value counts as a divorce, as does one starting with a capital Y; any
    // other value, such as N, takes no slot.
    if (record[i].tag == "DIV" && !record[i].value.empty() && record[i].value[0] != 'Y') {
      continue;  // fold 17
    }
    // Such a line is only noted; its event still takes a slot below.
    if (!family && (record[i].tag == "BIRT" || record[i].tag == "DEAT") &&
        !record[i].value.empty()) {
      uncovered->push_back("a " + record[i].tag + " line with a value: " + record[i].text);
    }
    Slot* slot = nullptr;
    for (int s : e->slots) {
      if (!slots[s].taken) {
        slot = &slots[s];
        break;
      }
    }
    // When every slot of the kind is taken the event is dropped, so a third BIRT is lost after the
    // first two fill slots 0 and 2.
    if (slot == nullptr) continue;  // fold 15
    slot->taken = true;
    slot->event.type = e->gramps_type;
    // Goes through the lines under this event but uses only those directly below it; a repeated
    // DATE or PLAC replaces the earlier one.
    for (size_t k = i + 1; k < record.size() && record[k].level > 1; ++k) {
      if (record[k].level != 2) continue;
      if (record[k].tag == "DATE") {
        const std::string date = gedexp_date(record[k].value, uncovered);
        slot->event.date = gramps_date(date);
        // Tests the date that gedexp_date gives rather than the raw line, so a date after 2000
        // does not count as data.
        slot->has_data = slot->has_data || !date.empty();
      } else if (record[k].tag == "PLAC") {
        slot->event.place = gedexp_place(record[k].value);
        slot->has_data = slot->has_data || !slot->event.place.empty();
      } else if (record[k].tag == "SOUR") {
        slot->has_data = true;
      }
    }
  }
  // An empty marriage is added only while slot 0 is free. A MARL line that took slot 0 blocks it,
  // and since its type is empty, no marriage comes out.
  if (family && !slots[0].taken) {  // fold 18
    slots[0].taken = true;
    slots[0].event.type = "Marriage";
  }
  // Only a birth is dropped for lack of data; a christening in slot 0 stays even when empty.
  if (!family && slots[0].event.type == "Birth" && !slots[0].has_data) {
    slots[0].taken = false;  // fold 16
  }
  std::vector<GrampsEvent> events;
  for (const Slot& s : slots) {
    if (s.taken && !s.event.type.empty()) events.push_back(s.event);
  }
  return events;
}

// Folds 3 and 4: the name words and the surname mask of a NAME value.
struct Name {
  std::vector<std::string> words;
  // Bit k is set when words[k] is part of the surname, so John /Smith/ has mask 2.
  unsigned mask = 0;
};
// Splits the value at blanks and slashes, cuts each word to 16 characters, chooses which words
// fit, and numbers the mask bits by the kept words rather than the original ones.
Name name_of(const std::string& value) {
  struct Word {
    std::string text;
    bool surname;
  };
  std::vector<Word> all;
  bool in_word = false, surname = false;
  for (char c : value) {
    if (c == '/') surname = !surname;
    if (c == '/' || c == ' ') {
      in_word = false;
      continue;
    }
    // A word takes its surname flag when it begins; since a slash also ends a word, John/Smith/
    // gives two words.
    if (!in_word) all.push_back({"", surname});
    in_word = true;
    if (all.back().text.size() < 16) all.back().text += c;
  }
  // The surname words are kept first, then the given names in order, while
  // fewer than five are kept and the characters kept plus one for each word
  // end stay within 61.
  std::vector<bool> kept(all.size(), false);
  unsigned count = 0, total = 0;
  for (bool surname_pass : {true, false}) {
    for (size_t k = 0; k < all.size(); ++k) {
      if (all[k].surname != surname_pass) continue;
      // The break ends only the current pass. Three surname words of 16 characters bring total to
      // 51, so a fourth would need 67 and stops that pass, yet a given name of 9 characters still
      // fits.
      if (count == 5 || total + all[k].text.size() > 60) break;
      kept[k] = true;
      ++count;
      total += static_cast<unsigned>(all[k].text.size()) + 1;
    }
  }
  Name n;
  // A second walk in original order puts the kept words back where they stood, although surnames
  // were chosen first.
  for (size_t k = 0; k < all.size(); ++k) {
    if (!kept[k]) continue;
    if (all[k].surname) n.mask |= 1u << n.words.size();
    n.words.push_back(all[k].text);
  }
  // Fold 4: a mask that is no run of consecutive words marks no surname.
  unsigned run = n.mask;
  while (run != 0 && (run & 1) == 0) run >>= 1;
  // A single run of ones shifted down to bit 0 shares no bit with itself plus one: 3 & 4 is 0. For
  // the split mask 5, 5 & 6 is 4, so the surname is cleared.
  if ((run & (run + 1)) != 0) n.mask = 0;
  return n;
}

// Fold 6: the NAME value gedexp writes.
std::string written_name(const Name& n) {
  std::string text;
  bool state = false;
  for (size_t k = 0; k < n.words.size(); ++k) {
    const bool s = (n.mask >> k) & 1;
    if (k == 0) {
      if (s) text += '/';
    } else {
      // A slash replaces the blank wherever the surname starts or stops, so John with surname
      // Smith gives John/Smith/, and a title after it gives John/Smith/Dr.
      text += s == state ? " " : "/";
    }
    state = s;
    text += n.words[k];
  }
  return state ? text + "/" : text;
}

struct Individual {
  std::string id;  // R1 ...
  bool female = false, unknown = false;
  Name name;
  std::string occupation;
  std::vector<GrampsEvent> events;
  std::vector<std::string> notes;  // as Gramps reads them
  int father = 0, mother = 0;      // 1-based individual numbers, 0 for none
};

// The husband and wife can still be filled in by later FAMS lines, while the married pair is a
// copy frozen when the links pass reaches the family, so the two can differ.
struct FamilyEntry {
  int husband = 0, wife = 0;
  bool marriage = false;
  int married_husband = 0, married_wife = 0;  // taken at the FAM line (fold 19)
  std::vector<GrampsEvent> events;
};

bool is_record(const std::vector<GedLine>& r, const char* tag) {
  return r[0].level == 0 && r[0].tag == tag;
}

std::string pointer_of(const GedLine& l) {
  // Anything that is not of the form @...@ gives "", which matches no entry in the identifier
  // maps, since records without an identifier are not entered there.
  return l.value.size() > 2 && l.value.front() == '@' && l.value.back() == '@' ? l.value : "";
}

// The individual a pointer line names, 0 when none (noted as not covered).
int individual_of(const GedLine& l, const std::map<std::string, int>& individuals,
                  std::vector<std::string>* uncovered) {
  auto found = individuals.find(pointer_of(l));
  if (found != individuals.end()) return found->second;
  uncovered->push_back("a " + l.tag + " line that names no individual: " + l.text);
  return 0;
}

// Fold 24: the text of the NOTE line r[at], its CONT and CONC lines one
// level below it joined.
std::string note_text(const std::vector<GedLine>& r, size_t at,
                      std::vector<std::string>* uncovered) {
  std::string text = r[at].value;
  for (size_t k = at + 1; k < r.size() && r[k].level > r[at].level; ++k) {
    if (r[k].level != r[at].level + 1) continue;
    // CONT starts a new line, while CONC continues the same one with no blank added.
    if (r[k].tag == "CONT") text += "\n" + r[k].value;
    if (r[k].tag == "CONC") text += r[k].value;
  }
  if (text.find('@') != std::string::npos) {
    uncovered->push_back("an '@' in a note: " + r[at].text);
  }
  return text;
}

// The shared notes of the file, by their identifiers (fold 24).
using NoteRecords = std::map<std::string, std::string>;

// Fold 25 and 26: the notes Gramps reads of an individual whose NOTE texts
// are `texts`.
std::vector<std::string> gramps_notes(const std::vector<std::string>& texts,
                                      std::vector<std::string>* uncovered) {
  // Each text ends with a line break and an empty line separates it from the next. Reading back
  // splits at empty lines, so one text that contains an empty line comes out as two notes.
  std::string file;  // the text file gedimp writes
  for (const std::string& t : texts) {
    if (!file.empty()) file += "\r\n";
    for (char c : t) file += c == '\n' ? std::string("\r\n") : std::string(1, c);
    file += "\r\n";
  }
  std::vector<std::string> notes;
  std::string note;
  // Closes the note gathered so far and does nothing when there is none, so several empty lines in
  // a row make no empty notes.
  auto end_note = [&]() {
    if (note.empty()) return;
    const size_t a = note.find_first_not_of(' ');  // fold 26
    if (a == std::string::npos || note[a] == '\n') {
      uncovered->push_back("a note whose first line is blank: \"" + note + "\"");
    }
    // The min covers a note of blanks only, where a is npos and substr would otherwise throw.
    notes.push_back(note.substr(std::min(a, note.size())));
    note.clear();
  };
  const std::string written = round_trip_text_file(file);
  for (size_t pos = 0; pos < written.size();) {
    size_t end = written.find("\r\n", pos);
    if (end == std::string::npos) end = written.size();
    const std::string line = written.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty()) {
      end_note();
    } else {
      note += (note.empty() ? "" : "\n") + line;
    }
  }
  // The last note may have no empty line after it, so it is closed here.
  end_note();
  return notes;
}

// Goes through the record once in line order, and that order counts: a first name replaces
// whatever title or occupation came before it. Events are taken from the whole record afterwards,
// and notes are built last, from all the texts gathered.
void read_individual(const std::vector<GedLine>& r, const NoteRecords& note_records, Individual* p,
                     std::vector<std::string>* uncovered) {
  std::string above;  // the tag of the last level-1 line
  std::vector<std::string> note_texts;
  bool sex_line = false;
  bool named = false;  // a NAME line gave the name
  for (size_t i = 1; i < r.size(); ++i) {
    const GedLine& l = r[i];
    // Lets a TITL directly under a NAME line count like one at level 1.
    const bool under_name = l.level == 2 && above == "NAME";
    if (l.level == 1) above = l.tag;
    if (l.tag == "NOTE" && l.level > 1 && slots_of(kIndividualSlots, above) == nullptr &&
        above != "OCCU") {
      uncovered->push_back("a NOTE line under " + above + ": " + l.text);
    }
    if (l.level == 1 && l.tag == "NOTE") {  // fold 24
      if (pointer_of(l).empty()) {
        note_texts.push_back(note_text(r, i, uncovered));
        continue;
      }
      auto found = note_records.find(pointer_of(l));
      if (found != note_records.end()) note_texts.push_back(found->second);
      if (found == note_records.end() || (i + 1 < r.size() && r[i + 1].level > 1)) {
        uncovered->push_back("a note pointer to no record, or with lines under it: " + l.text);
      }
    } else if (l.level == 1 && l.tag == "SEX") {  // fold 2
      // The last M, F or U in the value decides, in either case. The flags are only ever set, so a
      // later SEX M does not undo an earlier F.
      const size_t last = upper(l.value).find_last_of("MFU");
      if (last != std::string::npos && upper(l.value)[last] == 'F') p->female = true;
      if (last == std::string::npos || upper(l.value)[last] == 'U') p->unknown = true;
      sex_line = true;
    } else if (l.level == 1 && l.tag == "NAME" && !named) {
      p->name = name_of(l.value);  // fold 3
      p->occupation.clear();
      // A NAME line without words leaves this false, so the next NAME line is still treated as the
      // first.
      named = !p->name.words.empty();
    } else if (l.level == 1 && l.tag == "NAME") {  // fold 3: a later name
      std::string text;
      bool blank = false;
      for (char c : l.value) {
        if (c == '/' || c == ' ') {
          // Runs of slashes and blanks become one blank, written only before a further character,
          // so "Jane /Doe/" gives "Jane Doe".
          blank = !text.empty();
          continue;
        }
        if (blank) text += ' ';
        blank = false;
        text += c;
      }
      if (text.empty()) continue;
      text = "Also known as: " + text;
      for (size_t k = i + 1; k < r.size() && r[k].level > 1; ++k) {
        if (r[k].level == 2 && r[k].tag == "TYPE" && !r[k].value.empty()) {
          text += " (" + r[k].value + ")";
        }
      }
      // Other names join the note texts at their place in the record and so take part in the same
      // splitting as real notes.
      note_texts.push_back(text);
    } else if ((l.level == 1 || under_name) && l.tag == "TITL") {  // fold 5
      std::string title;
      for (char c : l.value) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Keeps only the first run of printable ASCII characters, so "Sir Knight" gives "Sir".
        if (u <= 32 || u >= 127) {
          if (!title.empty()) break;
          continue;
        }
        if (title.size() < 16) title += c;
      }
      // A title counts towards the limit of five words and gets no mask bit, so it is written
      // outside the surname.
      if (!title.empty() && p->name.words.size() < 5) p->name.words.push_back(title);
    } else if (l.level == 1 && l.tag == "OCCU") {  // fold 7
      p->occupation = l.value.substr(0, 16);
      for (char& c : p->occupation) c = c == '_' ? ' ' : c;
    } else if (l.level == 1 && (l.tag == "LVG" || l.tag == "FATH" || l.tag == "MOTH")) {
      uncovered->push_back("a " + l.tag + " line: " + l.text);
    }
  }
  if (!sex_line) p->unknown = true;  // fold 2
  p->events = events_of(r, kIndividualSlots, 6, false, uncovered);
  if (!p->occupation.empty()) {
    // The export's reading trims the description, as it trims every text.
    while (!p->occupation.empty() && p->occupation.back() == ' ') p->occupation.pop_back();
    // The occupation comes after all slot events, wherever its line stood in the record.
    p->events.push_back({"Occupation", "", "", p->occupation});
  }
  p->notes = gramps_notes(note_texts, uncovered);
}

void check_input_forms(const std::vector<GedLine>& lines, bool utf8,
                       std::vector<std::string>* uncovered) {
  for (const GedLine& l : lines) {
    // Apart from INDI and TITL, which count only as level-0 records, these tags are reported at
    // any level.
    const bool names_one = (l.tag == "INDI" && l.level == 0 && l.xref.empty()) ||
                           (l.tag == "TITL" && l.level == 0 && !l.xref.empty()) ||
                           l.tag == "AUTH" || l.tag == "FATH" || l.tag == "MOTH";
    if (names_one) uncovered->push_back("a line that makes an individual: " + l.text);  // fold 1
    if (l.level == 0 && l.tag == "INDI" && !l.value.empty()) {
      uncovered->push_back("an INDI line with a name: " + l.text);
    }
    if (utf8) continue;
    for (char c : l.text) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        uncovered->push_back("a character beyond ASCII in a file that is not UTF-8: " + l.text);
        // One report for each line is enough.
        break;
      }
    }
  }
}

// Number 0 means nobody and gives an empty identifier.
std::string id_of(int n) { return n == 0 ? "" : "R" + std::to_string(n); }

}  // namespace

namespace {

// A level-1 CHAR line in any record counts, and its value need only begin with UTF in either case.
bool declares_utf8(const std::string& gedcom) {
  for (const GedLine& l : parse_gedcom(gedcom)) {
    if (l.level == 1 && l.tag == "CHAR" && upper(l.value).find("UTF") == 0) return true;
  }
  return false;
}

void all_texts_in_utf8(GrampsEvent* e) {
  e->date = letters_in_utf8(e->date);
  e->place = letters_in_utf8(e->place);
  e->description = letters_in_utf8(e->description);
}

void all_texts_in_utf8(GrampsTree* tree) {
  for (auto& [id, p] : tree->people) {
    for (std::string* s : {&p.first, &p.surname, &p.suffix}) *s = letters_in_utf8(*s);
    for (GrampsEvent& e : p.events) all_texts_in_utf8(&e);
    for (std::string& n : p.notes) n = letters_in_utf8(n);
  }
  for (GrampsFamily& f : tree->families) {
    for (GrampsEvent& e : f.events) all_texts_in_utf8(&e);
  }
}

}  // namespace

// Turns each accented letter into its single CP437 byte, so that the later limits of 16, which
// count bytes, count letters. A character with no counterpart is reported and replaced by a
// question mark.
std::string in_database_letters(const std::string& gedcom, std::vector<std::string>* uncovered) {
  std::string out;
  for (size_t at = 0; at < gedcom.size();) {
    if (static_cast<unsigned char>(gedcom[at]) < 0x80) {
      out += gedcom[at++];
      continue;
    }
    size_t size = 1;  // the UTF-8 sequence starting here
    // Continuation bytes have 10 as their top two bits, so the sequence runs up to the next byte
    // that does not.
    while (at + size < gedcom.size() &&
           (static_cast<unsigned char>(gedcom[at + size]) & 0xC0) == 0x80) {
      ++size;
    }
    const std::string c = gedcom.substr(at, size);
    at += size;
    if (c == "\xC3\xB8" || c == "\xC3\x98") {  // ø, Ø
      out += c == "\xC3\xB8" ? 'o' : 'O';
      continue;
    }
    bool found = false;
    for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
      if (test_support::is_letter(l) && c == l.letter) {
        out += static_cast<char>(l.cp437);
        found = true;
        break;
      }
    }
    if (!found) {
      uncovered->push_back("a character the folds do not cover: " + c);
      out += '?';
    }
  }
  return out;
}

// The way back from single bytes to UTF-8; a byte with no letter in the table is copied unchanged.
std::string letters_in_utf8(const std::string& bytes) {
  std::string out;
  for (char b : bytes) {
    const unsigned char byte = static_cast<unsigned char>(b);
    const test_support::AccentLetter* letter =
        byte >= 0x80 ? test_support::accent_letter_by_cp437(byte) : nullptr;
    out += letter != nullptr ? std::string(letter->letter) : std::string(1, b);
  }
  return out;
}

// The passes below rely on people and entries following the order of the INDI and FAM records, so
// each pass can walk them with a simple counter.
InputReading read_input(const std::string& input) {
  InputReading reading;
  std::vector<std::string>* uncovered = &reading.uncovered;
  const bool utf8 = declares_utf8(input);
  const std::string gedcom = utf8 ? in_database_letters(input, uncovered) : input;  // fold 23
  const std::vector<GedLine> lines = parse_gedcom(gedcom);
  check_input_forms(lines, utf8, uncovered);
  const std::vector<std::vector<GedLine>> records = gedcom_records(lines);

  std::vector<Individual> people;          // people[k - 1] is Rk (fold 1)
  std::map<std::string, int> numbers;      // @I1@ -> k
  std::map<std::string, size_t> families;  // @F1@ -> entry index
  std::vector<FamilyEntry> entries;
  NoteRecords note_records;
  // Shared notes are gathered before any individual is read, because a NOTE record may follow the
  // individual that points to it. The first record with an identifier wins.
  for (const auto& r : records) {
    if (is_record(r, "NOTE") && !r[0].xref.empty() && !note_records.count(r[0].xref)) {
      note_records[r[0].xref] = note_text(r, 0, uncovered);
    }
  }
  for (const auto& r : records) {
    if (is_record(r, "INDI")) {
      people.emplace_back();
      people.back().id = id_of(static_cast<int>(people.size()));
      if (!r[0].xref.empty()) numbers[r[0].xref] = static_cast<int>(people.size());
      // The pointer is used only during this call, since a later emplace_back may move the
      // elements of people.
      read_individual(r, note_records, &people.back(), uncovered);
    } else if (is_record(r, "FAM")) {
      if (!r[0].xref.empty()) families[r[0].xref] = entries.size();
      entries.emplace_back();
    }
  }
  // The families a FAMC line names have a child (fold 21).
  std::set<std::string> famc_targets;
  for (const auto& r : records) {
    if (!is_record(r, "INDI")) continue;
    for (size_t i = 1; i < r.size(); ++i) {
      if (r[i].level == 1 && r[i].tag == "FAMC") famc_targets.insert(pointer_of(r[i]));
    }
  }
  // The spouses the family records name (fold 19) and their marriages (18,
  // 21).
  size_t next = 0;
  for (const auto& r : records) {
    if (!is_record(r, "FAM")) continue;
    FamilyEntry& f = entries[next++];
    bool child = famc_targets.count(r[0].xref) != 0;
    for (size_t i = 1; i < r.size(); ++i) {
      if (r[i].level != 1) continue;
      if (r[i].tag == "HUSB") f.husband = individual_of(r[i], numbers, uncovered);
      if (r[i].tag == "WIFE") f.wife = individual_of(r[i], numbers, uncovered);
      if (r[i].tag == "CHIL" && numbers.count(pointer_of(r[i])) != 0) child = true;
      for (const std::string& t : kMarriageTags) f.marriage = f.marriage || r[i].tag == t;
    }
    // With no marriage line, a couple still counts as married when both spouses are named and no
    // child is known.
    if (!f.marriage && f.husband != 0 && f.wife != 0 && !child) f.marriage = true;
    if (f.marriage) f.events = events_of(r, kFamilySlots, 3, true, uncovered);
  }
  // The links, in the order of the file (folds 19 and 20).
  auto family_of = [&](const GedLine& l) -> FamilyEntry* {
    auto found = families.find(pointer_of(l));
    // Pointers into entries stay valid because nothing is added to it after the first pass over
    // individuals and families.
    if (found != families.end()) return &entries[found->second];
    uncovered->push_back("a " + l.tag + " line that names no family: " + l.text);
    return nullptr;
  };
  // The first link found wins; a later one cannot replace a parent or spouse already set, and
  // passing 0 changes nothing.
  auto set_once = [](int* field, int value) {
    if (*field == 0) *field = value;
  };
  int person = 0;
  next = 0;
  for (const auto& r : records) {
    if (is_record(r, "INDI")) {
      // After the increment, person is the 1-based number of this individual, which is the value
      // the links store.
      Individual& p = people[person++];
      for (size_t i = 1; i < r.size(); ++i) {
        if (r[i].level != 1 || (r[i].tag != "FAMS" && r[i].tag != "FAMC")) continue;
        FamilyEntry* f = family_of(r[i]);
        if (f == nullptr) continue;
        if (r[i].tag == "FAMS") set_once(p.female ? &f->wife : &f->husband, person);
        // Takes the spouses known at this point in the file. A parent whose FAMS line comes later,
        // with no HUSB or WIFE line naming them, is not yet there and is missed.
        if (r[i].tag == "FAMC" && f->husband != 0) set_once(&p.father, f->husband);
        if (r[i].tag == "FAMC" && f->wife != 0) set_once(&p.mother, f->wife);
      }
    } else if (is_record(r, "FAM")) {
      FamilyEntry& f = entries[next++];
      // A spouse linked by a FAMS line after this record reaches f.husband or f.wife but not the
      // married pair, so the couple written for the marriage lacks that person.
      f.married_husband = f.husband;
      f.married_wife = f.wife;
      for (size_t i = 1; i < r.size(); ++i) {
        if (r[i].level != 1 || r[i].tag != "CHIL") continue;
        const int child = individual_of(r[i], numbers, uncovered);
        if (child == 0) continue;
        set_once(&people[child - 1].father, f.husband);
        set_once(&people[child - 1].mother, f.wife);
      }
    }
  }

  for (const Individual& p : people) {
    GrampsPerson& g = reading.tree.people[p.id];
    // Unknown takes precedence over female; male is what remains when neither flag is set.
    g.gender = p.unknown ? "U" : p.female ? "F" : "M";
    gramps_name(written_name(p.name), &g);
    g.events = p.events;
    g.notes = p.notes;
  }
  // The families that go out (folds 21 and 22), each with the events of the
  // first family of its couple, and the children by their parents.
  using Couple = std::pair<int, int>;  // husband, wife
  std::vector<std::pair<Couple, const std::vector<GrampsEvent>*>> couples;
  std::map<Couple, const std::vector<GrampsEvent>*> first_events;
  static const std::vector<GrampsEvent> kNone;
  for (const FamilyEntry& f : entries) {
    if (!f.marriage || (f.married_husband == 0 && f.married_wife == 0)) continue;
    const Couple c{f.married_husband, f.married_wife};
    // When the couple is already in the map, emplace keeps the first entry and returns it, so a
    // second family of the same two people goes out again with the first one's events.
    couples.emplace_back(c, first_events.emplace(c, &f.events).first->second);
  }
  std::map<Couple, std::vector<std::string>> children;
  for (const Individual& p : people) {
    if (p.father == 0 && p.mother == 0) continue;
    const Couple c{p.father, p.mother};
    // Parents who are in no marriage get a family without events, added once, when their first
    // child is met.
    if (first_events.emplace(c, &kNone).second) couples.emplace_back(c, &kNone);
    children[c].push_back(p.id);
  }
  for (const auto& [c, events] : couples) {
    // Families of the same couple each receive the full list of children; a couple without any
    // gets an empty list.
    reading.tree.families.push_back({id_of(c.first), id_of(c.second), children[c], *events});
  }
  // Must come last, because the cuts to 16 characters above work on single-byte letters and could
  // split a UTF-8 sequence.
  if (utf8) all_texts_in_utf8(&reading.tree);
  return reading;
}

}  // namespace e2e
