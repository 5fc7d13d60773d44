/*
 * Loads a database through a RecordStore into plain views with their texts already looked up, so
 * that nothing needs the store afterwards. DbView::load reads the header and the sections,
 * converts subjects, marriages and footnotes in number order, and then takes in the text files
 * beside the database. Each record is copied out of the store before its texts are fetched,
 * because a fetch may move the page it lies on. The functions behind load work on the views alone
 * and give the flag labels, the date text and the list of families. load appends to its lists, so
 * it expects a fresh DbView.
 */
#include "edb_view_e2e_util.h"

#include <cstring>
#include <regex>
#include <set>

#include "platform/files.h"
#include "process_e2e_util.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace e2e {
namespace {

using recstore::RecordKind;
namespace subj = recstore::subject;
namespace marr = recstore::marriage;
namespace fw = recstore::footnote;

// A chunk text with the AccentCodes kept as they are (no cleaning), "" for 0
// or a chunk that cannot be reached.
std::string chunk_text(recstore::RecordStore& store, RecordKind kind, uint16_t n) {
  if (n == 0) return "";
  const uint8_t* t = store.fetch_text16(kind, n);
  if (t == nullptr) return "";
  std::string text;
  // The text ends after 16 characters, before a zero byte, or with the character whose top bit is
  // set. That character still belongs to the text: 41 C2 gives "AB".
  for (unsigned i = 0; i < 16 && t[i] != 0; ++i) {
    text += static_cast<char>(t[i] & 0x7F);
    if (t[i] & 0x80) break;
  }
  return text;
}

// Joins at most the first four numbers of the chain with ", " and stops at the first 0.
std::string place_text(recstore::RecordStore& store, uint16_t n) {
  if (n == 0) return "";
  std::array<uint16_t, 5> chain = recstore::place_chain(store, n);
  std::string text;
  for (unsigned i = 0; i < 4 && chain[i] != 0; ++i) {
    if (i > 0) text += ", ";
    text += recstore::place_part_text(store, chain[i]);
  }
  return text;
}

// `slot` must point into a copy of the record, since looking up the place may move the store's
// pages. The type is handed in because it is worked out from the whole record, not from one slot.
EventView read_slot(recstore::RecordStore& store, const uint8_t* slot, unsigned i, uint16_t type) {
  EventView e;
  e.slot = i;
  e.type = type;
  std::memcpy(e.date, slot + recstore::slot::kDate, 3);
  e.place = recstore::get_be16(slot + recstore::slot::kPlace);
  e.source = recstore::get_be16(slot + recstore::slot::kSource);
  e.sure = recstore::date_sure(slot);
  e.place_text = place_text(store, e.place);
  return e;
}

SubjectView read_subject(recstore::RecordStore& store, uint16_t n) {
  SubjectView v;
  v.n = n;
  // This pointer holds only until the next fetch, so the bytes are copied before anything else is
  // looked up.
  const uint8_t* p = store.record_ptr(RecordKind::Subject, n);
  std::memcpy(v.raw.data(), p, subj::kSize);
  const uint8_t* s = v.raw.data();  // a copy: later fetches may move the page
  v.title = recstore::is_title_record(s);
  // Six chunk numbers: the first five are words of the name or title, the sixth is the occupation.
  recstore::NameWords w = recstore::unpack_name_words(s);
  for (unsigned k = 0; k < 6; ++k) v.word_numbers[k] = w.words[k];
  for (unsigned k = 0; k < 5; ++k)
    v.words[k] = chunk_text(store, RecordKind::NameChunk, w.words[k]);
  v.occupation = chunk_text(store, RecordKind::NameChunk, w.words[5]);
  v.form = w.form;
  v.female = (s[subj::kFlags] & subj::kFemaleBit) != 0;
  v.star = (s[subj::kFlags] & subj::kStarFlagBit) != 0;
  for (unsigned i = 0; i < 8; ++i) {
    // Two flags lie in each byte, the even one at 0x40 and the odd one at 0x80. Flag 5 is bit 0x80
    // of the third byte and becomes bit 5 of `letters`.
    if (s[subj::kLetterFlags + i / 2] & (0x40 << (i % 2))) v.letters |= 1u << i;
  }
  // Each of these four states is the top two bits of its byte, so 0 to 3.
  v.birth_status = s[subj::kBirthStatus] >> 6;
  v.ancestor_interest = s[subj::kAncestorInterest] >> 6;
  v.descendant_interest = s[subj::kDescendantInterest] >> 6;
  v.adoption_status = s[subj::kAdoptionStatus] >> 6;
  v.father = recstore::get_be16(s + subj::kFather);
  v.mother = recstore::get_be16(s + subj::kMother);
  v.source = recstore::get_be16(s + subj::kSource);
  // The number is stored low byte first, unlike the record links above it.
  v.number = recstore::get_le16(s + subj::kNumber);
  bool ended = false;
  for (unsigned i = 0; i < subj::kRefnSize; ++i) {
    // refn_codes keeps the low six bits of every code, also those behind a blank, while the text
    // `refn` ends before the first 0. Code 0x21 is "A".
    v.refn_codes[i] = s[subj::kRefn + i] & 0x3F;
    if (v.refn_codes[i] == 0) ended = true;
    if (!ended) v.refn += static_cast<char>(v.refn_codes[i] + 0x20);
  }
  v.changed = recstore::short_date_present(s + subj::kChanged);
  v.changed_bytes[0] = s[subj::kChanged];
  // Bits 2 and 3 are masked out, so they cannot make two dates differ.
  v.changed_bytes[1] = s[subj::kChanged + 1] & 0xF3;
  // A title record gets these texts and no events; an individual gets one event a slot, empty
  // slots included, so that the index in `events` is the slot number.
  if (v.title) {
    v.publication = place_text(store, recstore::get_be16(s + subj::kPublication));
    v.series = place_text(store, recstore::get_be16(s + subj::kSeries));
    for (unsigned i = 0; i < subj::kAbbreviationSize && s[subj::kAbbreviation + i] != 0; ++i) {
      v.abbreviation += static_cast<char>(s[subj::kAbbreviation + i]);
    }
  } else {
    std::array<uint16_t, 6> types = recstore::slot_event_types(s);
    for (unsigned i = 0; i < subj::kSlotCount; ++i) {
      v.events.push_back(read_slot(store, s + subj::slot_offset(i), i, types[i]));
    }
  }
  return v;
}

MarriageView read_marriage(recstore::RecordStore& store, uint16_t n) {
  MarriageView v;
  v.n = n;
  std::memcpy(v.raw.data(), store.record_ptr(RecordKind::Marriage, n), marr::kSize);
  const uint8_t* m = v.raw.data();
  v.husband = recstore::get_be16(m + marr::kHusband);
  v.wife = recstore::get_be16(m + marr::kWife);
  v.source = recstore::get_be16(m + marr::kSource);
  v.number = recstore::get_le16(m + marr::kNumber);
  // Three flags in the low bits; marriage_flag_labels reads them from the top one down.
  v.flags = m[marr::kFlags] & 0x07;
  v.changed = recstore::short_date_present(m + marr::kChanged);
  v.changed_bytes[0] = m[marr::kChanged];
  v.changed_bytes[1] = m[marr::kChanged + 1] & 0xF3;
  std::array<uint16_t, 3> types = recstore::marriage_event_types(m);
  for (unsigned i = 0; i < marr::kSlotCount; ++i) {
    v.events.push_back(read_slot(store, m + marr::slot_offset(i), i, types[i]));
  }
  return v;
}

std::vector<FootnoteItem> decode_footnote(recstore::RecordStore& store,
                                          const std::array<uint16_t, 16>& words) {
  std::vector<FootnoteItem> items;
  // Only a word that is 0 as a whole ends the footnote; a value of 0 with the comma bit is still
  // an item.
  for (unsigned i = 0; i < fw::kWords && words[i] != 0; ++i) {
    uint16_t w = words[i];
    uint16_t v = w & fw::kValueMask;
    // The kind stays Nothing if the value falls in none of the ranges below.
    FootnoteItem item{FootnoteItem::Nothing, 0, "", (w & fw::kCommaBit) != 0};
    // The number takes the next word, which is consumed here and never decoded as an item. In the
    // last word there is no next one, so the value goes on to the range tests.
    if ((v == fw::kEscapeNote || v == fw::kEscapeSubject) && i + 1 < fw::kWords) {
      uint16_t next = words[++i];  // the full 16-bit record number
      if (v == fw::kEscapeNote) {
        item.kind = FootnoteItem::Note;
        item.text = chunk_text(store, RecordKind::NoteChunk, next);
      } else {
        item.kind = FootnoteItem::Subject;
        item.value = next;
      }
    } else if (v <= fw::kNumberMax) {  // 0 with a comma: an empty word
      item.kind = FootnoteItem::Number, item.value = v;
    } else if (v >= fw::kRomanUpper && v < fw::kRomanLower) {
      item.kind = FootnoteItem::RomanUpper, item.value = v - fw::kRomanUpper;
    } else if (v >= fw::kRomanLower && v <= fw::kRomanLowerEnd) {
      item.kind = FootnoteItem::RomanLower, item.value = v - fw::kRomanLower;
    } else if (v >= fw::kTokenBase && v <= fw::kTokenEnd) {
      item.kind = FootnoteItem::Token, item.value = v - fw::kTokenBase;
    } else if (v == fw::kDeleted) {
      item.kind = FootnoteItem::Deleted;
    } else if (v > fw::kNoteBase && v <= fw::kNoteEnd) {
      // The short form of a note: the number is the distance from the base and is at least 1,
      // since the base itself is excluded.
      item.kind = FootnoteItem::Note;
      item.text = chunk_text(store, RecordKind::NoteChunk, v - fw::kNoteBase);
    } else if (v >= fw::kSubjectBase && v <= fw::kSubjectEnd) {
      item.kind = FootnoteItem::Subject, item.value = v - fw::kSubjectBase;
    }
    items.push_back(item);
  }
  return items;
}

// "SA" for ".../SAMPLE.EDB": what the text file names begin with.
std::string text_prefix(const std::string& edb_path) {
  size_t slash = edb_path.rfind('/');
  std::string base = edb_path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string prefix;
  // Two characters at most, fewer if the dot comes sooner: "A.EDB" gives "A".
  for (char c : base.substr(0, 2)) {
    if (c == '.') break;
    prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return prefix;
}

}  // namespace

std::string describe(const FootnoteItem& item) {
  // Indexed by the kind, so the names must stay in the order of its values.
  static const char* const kNames[] = {"number", "ROMAN", "roman",   "token",
                                       "[DEL]",  "note",  "subject", "nothing"};
  std::string text =
      std::string(kNames[item.kind]) + " " +
      (item.kind == FootnoteItem::Note ? "\"" + item.text + "\"" : std::to_string(item.value));
  return item.comma ? text + "," : text;
}

// On failure `error` is set and the result is false; on success `error` is left alone.
bool DbView::load(const std::string& edb_path, std::string* error) {
  recstore::RecordStore store;
  store.set_format_version(2);
  platform::File file;
  if (!file.open_host(edb_path, platform::OpenMode::Read)) {
    *error = "cannot open " + edb_path;
    return false;
  }
  recstore::StoreError rc = recstore::read_header(store, file);
  for (RecordKind kind : recstore::kFileOrder) {
    // After the first error the remaining sections are skipped, so `rc` names the step that
    // failed. The sections come one after another from one open file, which fixes their order.
    if (rc == recstore::StoreError::kOk) rc = recstore::load_section(store, kind, file);
  }
  if (rc != recstore::StoreError::kOk) {
    *error = "cannot load " + edb_path + ": error " + std::to_string(static_cast<unsigned>(rc));
    return false;
  }
  std::memcpy(header.data(), store.header(), header.size());
  file_number = recstore::get_le16(header.data() + recstore::header::kFileNumber);
  for (RecordKind kind : recstore::kFileOrder) {
    counts[recstore::kind_index(kind)] = store.count(kind);
  }
  for (unsigned i = 0; i < 12; ++i) flag_labels[i] = recstore::flag_name(header.data(), i);
  for (unsigned k = 0; k < 6; ++k) user_events[k] = recstore::user_event_name(header.data(), k);
  // Records count from 1, so record n ends up at index n - 1.
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    subjects.push_back(read_subject(store, n));
  }
  for (uint16_t n = 1; n <= store.count(RecordKind::Marriage); ++n) {
    marriages.push_back(read_marriage(store, n));
  }
  for (uint16_t n = 1; n <= store.count(RecordKind::Footnote); ++n) {
    const uint8_t* f = store.record_ptr(RecordKind::Footnote, n);
    std::array<uint16_t, 16> words;
    // All words are copied before decode_footnote starts to fetch chunks, which could move the
    // page `f` points into.
    for (unsigned i = 0; i < fw::kWords; ++i) words[i] = recstore::get_le16(f + 2 * i);
    footnote_words.push_back(words);
    footnotes.push_back(decode_footnote(store, words));
  }
  size_t slash = edb_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : edb_path.substr(0, slash);
  // Matches in any case of letters, but only names with this database's own prefix, so the files
  // of others in the same directory stay out.
  const std::regex text_name(text_prefix(edb_path) + "R[0-9]{5}\\.(TXT|SRC)", std::regex::icase);
  for (const std::string& name : list_files(dir)) {
    if (!std::regex_match(name, text_name)) continue;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Stored under the name in upper case, so two databases can be compared whatever case their
    // files have.
    text_files[upper] = read_file(dir + "/" + name);
  }
  return true;
}

std::vector<std::string> DbView::subject_flag_labels(const SubjectView& s) const {
  std::vector<std::string> labels;
  if (s.star) labels.push_back(flag_labels[0]);
  for (unsigned i = 0; i < 8; ++i) {
    // Label 0 belongs to the star, so letter flag i has label 1 + i.
    if (s.letters & (1u << i)) labels.push_back(flag_labels[1 + i]);
  }
  return labels;
}

std::vector<std::string> DbView::marriage_flag_labels(const MarriageView& m) const {
  std::vector<std::string> labels;
  for (unsigned j = 9; j < 12; ++j) {
    // The order is reversed: label 9 is bit 2, label 10 bit 1 and label 11 bit 0.
    if (m.flags & (1u << (11 - j))) labels.push_back(flag_labels[j]);
  }
  return labels;
}

std::string encoder_date_text(const uint8_t* date, unsigned double_date_year) {
  static const char* const kMonths[12] = {"JAN ", "FEB ", "MAR ", "APR ", "MAY ", "JUN ",
                                          "JUL ", "AUG ", "SEP ", "OCT ", "NOV ", "DEC "};
  if (((date[0] << 8) | date[1]) < 24) return "";
  recstore::DateParts d = recstore::unpack_date(date);
  unsigned year = d.year, m = d.month_index, day = d.day, y2 = 0;
  std::string t;
  // In year 1, days 1 to 12 of the first month are no dates but stand for the status words.
  if (year == 1 && m == 0 && day >= 1 && day <= 12) return recstore::kStatusWords[day - 1];
  // Day 31 in a month that has no such day marks an approximate date: April is BEF, June ABT,
  // September AFT and November EST, followed by the year alone.
  if (year > 1 && day == 31) {
    if (m == 3) t = "BEF ";
    if (m == 5) t = "ABT ";
    if (m == 8) t = "AFT ";
    if (m == 10) t = "EST ";
  }
  // Day 31 of February means that only the year is known. Day 0 leaves out the day, so May 1850
  // gives "MAY 1850".
  if (year > 1 && t.empty() && !(day == 31 && m == 1)) {
    if (day != 0) t += std::to_string(day) + " ";
    t += kMonths[m];
  }
  // Before 25 March, from 1583 up to the double date year, both years are written. With that year
  // at 1752, 10 February 1700 becomes "10 FEB 1699/1700".
  if (year > 1582 && year <= (double_date_year & 0x0FFF) && (m < 2 || (m == 2 && day < 25))) {
    y2 = year;
    year = year - 1;
  }
  // A year 1 that was no status word has added nothing to `t`, so such a date has an empty text.
  if (year > 1) {
    t += std::to_string(year);
    if (y2 != 0) t += "/" + std::to_string(y2);
  }
  return t;
}

bool slot_holds_data(const EventView& e) {
  unsigned word = (e.date[0] << 8) | e.date[1];
  // The sureness is not asked: a slot that has only that counts as empty.
  return word > 24 || recstore::date_status(e.date) != 0 || e.place != 0 || e.source != 0;
}

// A parent whose record is not in use becomes 0, just like a parent not given.
FamilyPair parent_pair(const DbView& db, const SubjectView& s) {
  FamilyPair p;
  p.husband = db.in_use(s.father) ? s.father : 0;
  p.wife = db.in_use(s.mother) ? s.mother : 0;
  return p;
}

std::vector<FamilyPair> family_array(const DbView& db) {
  std::vector<FamilyPair> families;
  // Marks the couples already listed, so that the children's parents add only new ones.
  std::set<std::pair<uint16_t, uint16_t>> present;
  for (const MarriageView& m : db.marriages) {
    if (m.number != 0 && (m.husband != 0 || m.wife != 0)) {
      // Marriages come first, in number order, and a couple with two marriages is listed twice.
      families.push_back({m.husband, m.wife});
      present.insert({m.husband, m.wife});
    }
  }
  for (const SubjectView& s : db.subjects) {
    if (s.title || s.number == 0) continue;
    FamilyPair p = parent_pair(db, s);
    if (p.husband == 0 && p.wife == 0) continue;
    // insert tells whether the pair is new. Pairs must match exactly: beside a marriage (5, 6), a
    // child with father 5 and no mother adds the family (5, 0).
    if (present.insert({p.husband, p.wife}).second) families.push_back(p);
  }
  return families;
}

}  // namespace e2e
