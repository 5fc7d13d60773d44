/*
 * Reads a database file through the record store into plain copies that a test can examine after
 * the store is gone. LoadedDb::load takes the header, then the sections, then turns each subject,
 * marriage and footnote into a decoded record with its name, place and note texts already looked
 * up, and last collects the text files beside the database. The functions after it need no store:
 * they work on those copies to give flag labels, date texts and the list of families. Record
 * numbers start at 1 and 0 means no record, so in a freshly loaded object record n stands at index
 * n - 1.
 */
#include "loaded_db_e2e_util.h"

#include <cstring>
#include <regex>
#include <set>

#include "platform/files.h"
#include "process_e2e_util.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/places.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace e2e {
namespace {

using recstore::RecordKind;

// A chunk text with the AccentCodes kept as they are (no cleaning), "" for 0
// or a chunk that cannot be reached.
std::string chunk_text(recstore::RecordStore& store, RecordKind kind, uint16_t n) {
  // A text ends after 16 characters, before a 0 byte, or with the character whose high bit is set,
  // that bit being removed: 0x41 0x6E 0xEE gives "Ann".
  if (n == 0) return "";
  const uint8_t* t = store.fetch_text16(kind, n);
  if (t == nullptr) return "";
  std::string text;
  for (unsigned i = 0; i < 16 && t[i] != 0; ++i) {
    text += static_cast<char>(t[i] & 0x7F);
    if (t[i] & 0x80) break;
  }
  return text;
}

std::string place_text(recstore::RecordStore& store, uint16_t n) {
  if (n == 0) return "";
  // The chain has room for five parts, but at most the first four are written, and a 0 ends it
  // sooner: 7, 9, 0 gives two parts joined by ", ".
  std::array<uint16_t, 5> chain = recstore::place_chain(store, n);
  std::string text;
  for (unsigned i = 0; i < 4 && chain[i] != 0; ++i) {
    if (i > 0) text += ", ";
    text += recstore::place_part_text(store, chain[i]);
  }
  return text;
}

SubjectRecord read_subject(recstore::RecordStore& store, uint16_t n) {
  SubjectRecord v;
  v.n = n;
  // A copy: later fetches may map another record over the page.
  uint8_t s[recstore::subject::kSize];
  std::memcpy(s, store.record_ptr(RecordKind::Subject, n), sizeof s);
  v.rec = recstore::Subject::decode(s);
  // The raw bytes decide how the record is read: a title record fills publication, series and
  // abbreviation, any other the event types and place texts. The fields of the other kind keep
  // their initial values.
  v.title = recstore::is_title_record(s);
  for (unsigned k = 0; k < 5; ++k) {
    v.words[k] = chunk_text(store, RecordKind::NameChunk, v.rec.name_words[k]);
  }
  // The sixth name word is the occupation, which is why the loop above stops at five.
  v.occupation = chunk_text(store, RecordKind::NameChunk, v.rec.name_words[5]);
  if (v.title) {
    v.publication = place_text(store, recstore::subject_fields::publication(s));
    v.series = place_text(store, recstore::subject_fields::series(s));
    v.abbreviation = recstore::subject_fields::abbreviation(s);
  } else {
    v.types = recstore::slot_event_types(s);
    for (unsigned i = 0; i < v.place_texts.size(); ++i) {
      v.place_texts[i] = place_text(store, v.rec.events[i].place);
    }
  }
  return v;
}

MarriageRecord read_marriage(recstore::RecordStore& store, uint16_t n) {
  MarriageRecord v;
  v.n = n;
  uint8_t m[recstore::marriage::kSize];
  // Copied for the same reason as in read_subject: the place lookups below fetch other records.
  std::memcpy(m, store.record_ptr(RecordKind::Marriage, n), sizeof m);
  v.rec = recstore::Marriage::decode(m);
  v.types = recstore::marriage_event_types(m);
  for (unsigned i = 0; i < v.place_texts.size(); ++i) {
    v.place_texts[i] = place_text(store, v.rec.events[i].place);
  }
  return v;
}

// The items up to the first 0 word (the word after an escape is a number,
// whatever its value); an escape in the last word stands for nothing.
std::vector<FootnoteItem> read_footnote(recstore::RecordStore& store,
                                        const recstore::Footnote& footnote) {
  std::vector<FootnoteItem> items;
  // Kept across the words, because an escape gives no item itself but changes how the next word is
  // read.
  recstore::FootnoteEscape state;
  for (uint16_t w : footnote.words) {
    if (w == 0 && state.escape == 0) break;
    const recstore::FootnoteItem it = recstore::read_footnote_item(w, &state);
    if (it.kind == recstore::FootnoteItemKind::kEscape) continue;
    FootnoteItem item{it.kind, it.number, "", it.comma};
    if (it.kind == recstore::FootnoteItemKind::kNote) {
      // Only a note item has its text looked up; the others keep an empty text and are told apart
      // by kind and number.
      item.text = chunk_text(store, RecordKind::NoteChunk, it.number);
    }
    items.push_back(item);
  }
  if (state.escape != 0)
    items.push_back({recstore::FootnoteItemKind::kNothing, 0, "", state.comma});
  return items;
}

// "SA" for ".../SAMPLE.EDB": what the text file names begin with.
std::string text_prefix(const std::string& edb_path) {
  size_t slash = edb_path.rfind('/');
  std::string base = edb_path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string prefix;
  // At most two characters are taken, and a dot ends them sooner, so "x/a.edb" gives "A".
  for (char c : base.substr(0, 2)) {
    if (c == '.') break;
    prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return prefix;
}

}  // namespace

std::string describe(const FootnoteItem& item) {
  // Indexed by the numeric value of the kind, so the names must stay in the order of
  // FootnoteItemKind. Subject 12 with a comma reads "subject 12,".
  static const char* const kNames[] = {"text", "note", "subject", "escape", "nothing"};
  std::string text = std::string(kNames[static_cast<unsigned>(item.kind)]) + " " +
                     (item.kind == recstore::FootnoteItemKind::kNote ? "\"" + item.text + "\""
                                                                     : std::to_string(item.number));
  return item.comma ? text + "," : text;
}

bool LoadedDb::load(const std::string& edb_path, std::string* error) {
  recstore::RecordStore store;
  store.set_format_version(2);
  platform::File file;
  if (!file.open_host(edb_path, platform::OpenMode::Read)) {
    *error = "cannot open " + edb_path;
    return false;
  }
  recstore::StoreError rc = recstore::read_header(store, file);
  for (RecordKind kind : recstore::kFileOrder) {
    // After the first error no further section is loaded, and rc keeps that error for the message
    // below.
    if (rc == recstore::StoreError::kOk) rc = recstore::load_section(store, kind, file);
  }
  if (rc != recstore::StoreError::kOk) {
    *error = "cannot load " + edb_path + ": error " + std::to_string(static_cast<unsigned>(rc));
    return false;
  }
  // The store lives only as long as this call, so the header is copied out; the labels are then
  // read from the copy.
  std::memcpy(header.data(), store.header(), header.size());
  for (unsigned i = 0; i < 12; ++i) flag_labels[i] = recstore::flag_name(header.data(), i);
  for (unsigned k = 0; k < 6; ++k) user_events[k] = recstore::user_event_name(header.data(), k);
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    // The records are appended, so load expects an object that has not been loaded before.
    subjects.push_back(read_subject(store, n));
  }
  for (uint16_t n = 1; n <= store.count(RecordKind::Marriage); ++n) {
    marriages.push_back(read_marriage(store, n));
  }
  for (uint16_t n = 1; n <= store.count(RecordKind::Footnote); ++n) {
    const recstore::Footnote f =
        recstore::Footnote::decode(store.record_ptr(RecordKind::Footnote, n));
    footnotes.push_back(read_footnote(store, f));
  }
  size_t slash = edb_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : edb_path.substr(0, slash);
  // For SAMPLE.EDB this accepts SAR00001.TXT or sar00001.src, but not SAR1.TXT, since five digits
  // are required.
  const std::regex text_name(text_prefix(edb_path) + "R[0-9]{5}\\.(TXT|SRC)", std::regex::icase);
  for (const std::string& name : list_files(dir)) {
    if (!std::regex_match(name, text_name)) continue;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Keyed by the name in capitals, so a test finds a file whatever its case on disk.
    text_files[upper] = read_file(dir + "/" + name);
  }
  return true;
}

std::vector<std::string> LoadedDb::subject_flag_labels(const recstore::Subject& s) const {
  std::vector<std::string> labels;
  // Of the twelve labels, 0 belongs to the star, 1 to 8 to the subject's letters and 9 to 11 to
  // the marriage flags.
  if (s.star) labels.push_back(flag_labels[0]);
  for (unsigned i = 0; i < 8; ++i) {
    if (s.letter(i)) labels.push_back(flag_labels[1 + i]);
  }
  return labels;
}

std::vector<std::string> LoadedDb::marriage_flag_labels(const recstore::Marriage& m) const {
  std::vector<std::string> labels;
  for (unsigned j = 0; j < 3; ++j) {
    if (m.flag(j)) labels.push_back(flag_labels[9 + j]);
  }
  return labels;
}

std::string encoder_date_text(const uint8_t* date, unsigned double_date_year) {
  static const char* const kMonths[12] = {"JAN ", "FEB ", "MAR ", "APR ", "MAY ", "JUN ",
                                          "JUL ", "AUG ", "SEP ", "OCT ", "NOV ", "DEC "};
  using F = recstore::DateForm;
  const recstore::DateClass c = recstore::classify_date(date);
  unsigned year = c.parts.year, m = c.parts.month_index, day = c.parts.day, y2 = 0;
  std::string t;
  // Status numbers start at 1 and the word table at 0. A status is the whole text, with no year
  // after it.
  if (c.form == F::kStatus) return recstore::kStatusWords[c.status - 1];
  if (c.form == F::kQualified) t = std::string(recstore::qualifier_word(c.qualifier)) + " ";
  // A day of 0 leaves the month and year, as in "MAR 1801". With a year of 0 or 1 neither day,
  // month nor year is written.
  if (c.form == F::kFull && year > 1) {
    if (day != 0) t += std::to_string(day) + " ";
    t += kMonths[m];
  }
  // Months count from 0, so this covers 1 January to 24 March of the years from 1583 to
  // double_date_year. With 1752 as that last year, 2 JAN 1752 becomes "2 JAN 1751/1752", while 25
  // MAR 1750 stays as it is.
  if (year > 1582 && year <= double_date_year && (m < 2 || (m == 2 && day < 25))) {
    y2 = year;
    year = year - 1;
  }
  if (year > 1) {
    t += std::to_string(year);
    if (y2 != 0) t += "/" + std::to_string(y2);
  }
  return t;
}

bool slot_holds_data(const recstore::EventSlot& e) {
  // A date word of 24 or less does not count as data by itself, so a status is asked for
  // separately; a place or a source alone is enough.
  return e.date_word() > 24 || recstore::date_status(e.date.data()) != 0 || e.place != 0 ||
         e.source != 0;
}

FamilyPair parent_pair(const LoadedDb& db, const recstore::Subject& s) {
  FamilyPair p;
  // A parent whose number is not in use becomes 0, so both sides can be 0 and the caller must
  // check for that.
  p.husband = db.in_use(s.father) ? s.father : 0;
  p.wife = db.in_use(s.mother) ? s.mother : 0;
  return p;
}

std::vector<FamilyPair> family_array(const LoadedDb& db) {
  std::vector<FamilyPair> families;
  std::set<std::pair<uint16_t, uint16_t>> present;
  for (const MarriageRecord& r : db.marriages) {
    const recstore::Marriage& m = r.rec;
    if (m.number != 0 && (m.husband != 0 || m.wife != 0)) {
      // Marriage records come first and are not compared with each other: two records of the
      // couple 1 and 2 give two families.
      families.push_back({m.husband, m.wife});
      present.insert({m.husband, m.wife});
    }
  }
  for (const SubjectRecord& s : db.subjects) {
    if (s.title || s.rec.number == 0) continue;
    FamilyPair p = parent_pair(db, s.rec);
    if (p.husband == 0 && p.wife == 0) continue;
    // insert reports true only for a new pair, so brothers and sisters add their parents once, and
    // not at all when a marriage has listed the same couple. The pair 1 and 0 differs from 1 and 2
    // and gets its own family.
    if (present.insert({p.husband, p.wife}).second) families.push_back(p);
  }
  return families;
}

}  // namespace e2e
