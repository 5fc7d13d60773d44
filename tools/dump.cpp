// edbtool dump: the header and every record of a database, for people to read.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/command_line.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/event_tags.h"
#include "recstore/lexicon.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"
#include "recstore/unicode.h"
#include "tools/dump_text.h"
#include "tools/edbtool.h"

namespace edbtool {
namespace {

using recstore::RecordKind;
using recstore::RecordStore;
namespace sf = recstore::subject_fields;

// Indexed by recstore::kind_index(), so the order here must follow that function, not the order in
// which the header lists the kinds.
constexpr const char* kKindNames[recstore::kKindCount] = {
    "subjects", "name chunks", "place entries", "marriages", "note chunks", "footnotes"};
// The first index is the position in Subject::status and the second its two-bit value, so
// status[3] == 2 prints "adoption status FOST". The rows must stay in step with kTwoBitFields. The
// empty names for value 0 are never printed, because print_individual skips that value.
constexpr const char* kTwoBitNames[4][4] = {
    {"", "ILLE", "STIL", "sex unknown"},  // birth_status
    {"", "LOW", "MEDIUM", "HIGH"},        // ancestor_interest
    {"", "LOW", "MEDIUM", "HIGH"},        // descendant_interest
    {"", "ADOP", "FOST", "3"},            // adoption_status
};
constexpr const char* kTwoBitFields[4] = {"birth status", "ancestor interest",
                                          "descendant interest", "adoption status"};

// A copy of record n: fetching other records may map another page over the
// record itself. False when it cannot be reached.
bool copy_record(RecordStore& store, RecordKind kind, uint16_t n, uint8_t* out) {
  const uint8_t* r = store.record_ptr(kind, n);
  // A record that cannot be reached costs one line of output; the callers then go on with the next
  // number instead of ending the dump.
  if (r == nullptr) {
    std::printf("(record %u cannot be reached)\n", n);
    return false;
  }
  // The buffer must hold record_size(kind) bytes, which is why each caller sizes it with the kSize
  // of the same record kind.
  std::memcpy(out, r, store.record_size(kind));
  return true;
}

std::string hex16(uint16_t v) {
  // "0x", four digits and the terminating 0 take 7 bytes, and a uint16_t never needs a fifth
  // digit.
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

void print_header(const uint8_t* h) {
  namespace hd = recstore::header_fields;
  std::printf("Header\n");
  std::printf("  magic %s\n", hex16(hd::magic(h)).c_str());
  std::printf("  file number %u\n", hd::file_number(h));
  std::printf("  double date year %u\n", hd::double_date_year(h));
  // The counts come out in file order, while their names are looked up by kind index, so the two
  // orders may differ.
  for (RecordKind kind : recstore::kFileOrder) {
    std::printf("  %s %u\n", kKindNames[recstore::kind_index(kind)], hd::count(h, kind));
  }
  std::printf("  numbered subjects %u\n", hd::numbered_subjects(h));
  std::printf("  numbered marriages %u\n", hd::numbered_marriages(h));
  for (unsigned i = 0; i < recstore::header::kFlagCount; ++i) {
    std::printf("  flag %c \"%s\"\n", hd::flag_key(h, i), recstore::flag_name(h, i).c_str());
  }
  for (unsigned k = 0; k < recstore::header::kUserEventCount; ++k) {
    // The number shown is the event type itself, kUser0 + k, not k. It is the number print_slot
    // puts in parentheses, so a slot can be matched with its definition here.
    std::printf("  user event %u \"%s\" %s %s\n", recstore::event::kUser0 + k,
                recstore::user_event_name(h, k).c_str(), hd::user_event_short3(h, k).c_str(),
                hd::user_event_short2(h, k).c_str());
  }
}

// Serves subjects and marriages alike. The type is passed separately because the callers work it
// out from the raw record, while the slot supplies the date, place and source.
void print_slot(RecordStore& store, const recstore::EventSlot& slot, unsigned i, uint16_t type) {
  const uint8_t* date = slot.date.data();
  const uint16_t place = slot.place;
  const uint16_t source = slot.source;
  bool empty = recstore::date_is_empty(date) && place == 0 && source == 0;
  // Both conditions are needed: a slot without a type that still holds a date, place or source is
  // printed as "unassigned", and a slot with a type but no data is printed with "no date".
  if (type == 0 && empty) return;  // unassigned and unused
  // event_tag gives "" for a type it has no tag for; the number in parentheses then still tells
  // which type it is.
  std::string kind = type ? event_tag(type) : "unassigned";
  // User event names live in the header and are numbered from 0, hence the subtraction of kUser0:
  // type kUser0 + 2 takes the name of user event 2.
  if (recstore::is_user_event(type)) {
    kind +=
        " \"" + recstore::user_event_name(store.header(), type - recstore::event::kUser0) + "\"";
  }
  std::printf("  slot %u %s (%u): %s, sure %u", i, kind.c_str(), type, date_text(date).c_str(),
              recstore::date_sure(date));
  // The line is built from several printf calls, and place and source appear only when they are
  // not 0. The newline must stay last and unconditional.
  if (place != 0) std::printf(", place %u \"%s\"", place, place_text(store, place).c_str());
  if (source != 0) std::printf(", source %u", source);
  std::printf("\n");
}

// Prints the fields that individuals and titles have in common. The number is shown even when it
// is 0; the change date and refn only when they give some text.
void print_common_tail(const uint8_t* s) {
  std::printf("  number %u\n", sf::number(s));
  std::string changed = short_date_text(sf::changed(s));
  if (!changed.empty()) std::printf("  changed %s\n", changed.c_str());
  std::string refn = sf::refn_text(s);
  if (!refn.empty()) std::printf("  refn \"%s\"\n", refn.c_str());
}

// Needs the raw bytes as well as the decoded Subject, since the name words and event types are
// unpacked from s. It must be the caller's copy, because the chunk and place lookups below use the
// store again.
void print_individual(RecordStore& store, const uint8_t* s) {
  const recstore::Subject v = recstore::Subject::decode(s);
  recstore::NameWords words = recstore::unpack_name_words(s);
  uint8_t mask = recstore::surname_mask(words.form);
  std::string name;
  // Words 0 to 4 make up the name; word 5 is the occupation and is printed apart. Bit w of the
  // mask puts word w between slashes: with mask 4, the words JOHN, HENRY and SMITH become "JOHN
  // HENRY /SMITH/". Unused words are skipped and leave no double space.
  for (unsigned w = 0; w < 5; ++w) {
    if (words.words[w] == 0) continue;
    std::string text = chunk_text(store, RecordKind::NameChunk, words.words[w]);
    if (mask & (1u << w)) text = "/" + text + "/";
    name += (name.empty() ? "" : " ") + text;
  }
  std::printf("  name %s (surname form %u)\n", name.c_str(), words.form);
  // Lists the same words again with their chunk numbers, which the joined name does not show. The
  // position w is kept, so gaps between used words can be seen.
  for (unsigned w = 0; w < 5; ++w) {
    if (words.words[w] != 0) {
      std::printf("  word %u %s\n", w,
                  chunk_ref(store, RecordKind::NameChunk, words.words[w]).c_str());
    }
  }
  if (words.words[5] != 0) {
    std::printf("  occupation %s\n",
                chunk_ref(store, RecordKind::NameChunk, words.words[5]).c_str());
  }
  // An unknown sex is stored as a birth status, so it has to be tested before the female flag,
  // which can only tell two cases apart.
  bool unknown = v.status_of(recstore::SubjectStatus::kBirth) == recstore::kBirthSexUnknown;
  std::printf("  sex %s\n", unknown ? "unknown" : v.female ? "female" : "male");
  std::printf("  father %u, mother %u, source %u\n", v.father, v.mother, v.source);
  std::string marks = v.star ? "*" : "";
  for (unsigned i = 0; i < 8; ++i) {
    // Bit positions become letters: with the star and letters 0 and 2 set, the line reads "*ac".
    if (v.letter(i)) marks += static_cast<char>('a' + i);
  }
  if (!marks.empty()) std::printf("  flags %s\n", marks.c_str());
  for (unsigned f = 0; f < 4; ++f) {
    unsigned value = v.status[f];
    if (value != 0) std::printf("  %s %s\n", kTwoBitFields[f], kTwoBitNames[f][value]);
  }
  // Entry i of types belongs to events[i], so one index must serve both.
  std::array<uint16_t, 6> types = recstore::slot_event_types(s);
  for (unsigned i = 0; i < recstore::subject::kSlotCount; ++i) {
    print_slot(store, v.events[i], i, types[i]);
  }
  print_common_tail(s);
}

// Title records keep their title in the same five words that hold an individual's name. They are
// joined in the same way, but the surname form is not used, so no slashes appear.
void print_title(RecordStore& store, const uint8_t* s) {
  recstore::NameWords words = recstore::unpack_name_words(s);
  std::string title;
  for (unsigned w = 0; w < 5; ++w) {
    if (words.words[w] == 0) continue;
    title += (title.empty() ? "" : " ") + chunk_text(store, RecordKind::NameChunk, words.words[w]);
  }
  std::printf("  title \"%s\"\n", title.c_str());
  const std::string abbr = sf::abbreviation(s);
  std::string abbreviation;
  // The stored abbreviation is in AccentCodes and has to be converted before printing. The raw
  // string only decides whether there is a line at all.
  recstore::append_text_utf8(&abbreviation, abbr.c_str());
  if (!abbr.empty()) std::printf("  abbreviation \"%s\"\n", abbreviation.c_str());
  // Publication and series are PlaceEntry numbers, so place_text follows their whole chain and
  // joins the parts with commas.
  uint16_t publication = sf::publication(s);
  uint16_t series = sf::series(s);
  if (publication)
    std::printf("  publication %u \"%s\"\n", publication, place_text(store, publication).c_str());
  if (series) std::printf("  series %u \"%s\"\n", series, place_text(store, series).c_str());
  // These three are printed as bare numbers even when they are 0, unlike the optional fields
  // around them.
  std::printf("  author %u, repository %u, source %u\n", sf::author(s), sf::repository(s),
              sf::source(s));
  uint16_t call = sf::call_number(s);
  if (call)
    std::printf("  call number %s\n", chunk_ref(store, RecordKind::NameChunk, call).c_str());
  print_common_tail(s);
}

void print_subjects(RecordStore& store) {
  // Record numbers start at 1; 0 in a reference field means none.
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    uint8_t s[recstore::subject::kSize];
    if (!copy_record(store, RecordKind::Subject, n, s)) continue;
    // Individuals and titles share one record kind and one numbering, so the record itself has to
    // be asked which printer fits it.
    bool title = recstore::is_title_record(s);
    std::printf("%s %u\n", title ? "Title" : "Subject", n);
    if (title) {
      print_title(store, s);
    } else {
      print_individual(store, s);
    }
  }
}

void print_marriages(RecordStore& store) {
  for (uint16_t n = 1; n <= store.count(RecordKind::Marriage); ++n) {
    uint8_t m[recstore::marriage::kSize];
    if (!copy_record(store, RecordKind::Marriage, n, m)) continue;
    const recstore::Marriage v = recstore::Marriage::decode(m);
    std::printf("Marriage %u\n", n);
    std::printf("  husband %u, wife %u, source %u\n", v.husband, v.wife, v.source);
    std::string marks;
    for (unsigned j = 0; j < 3; ++j) {
      // Flags 0, 1 and 2 are shown as x, y and z, so flags 0 and 2 together give "xz".
      if (v.flag(j)) marks += static_cast<char>('x' + j);
    }
    if (!marks.empty()) std::printf("  flags %s\n", marks.c_str());
    std::array<uint16_t, 3> types = recstore::marriage_event_types(m);
    for (unsigned i = 0; i < recstore::marriage::kSlotCount; ++i) {
      print_slot(store, v.events[i], i, types[i]);
    }
    std::printf("  number %u\n", v.number);
    std::string changed = short_date_text(recstore::marriage_fields::changed(m));
    if (!changed.empty()) std::printf("  changed %s\n", changed.c_str());
  }
}

// Takes each number from 1 to the count as the start of a text, whether or not a record refers to
// it. No copy_record is needed, since chunk_text returns its own string.
void print_texts(RecordStore& store, RecordKind kind, const char* label) {
  for (uint16_t n = 1; n <= store.count(kind); ++n) {
    std::printf("%s %u \"%s\"\n", label, n, chunk_text(store, kind, n).c_str());
  }
}

void print_places(RecordStore& store) {
  for (uint16_t n = 1; n <= store.count(RecordKind::PlaceEntry); ++n) {
    uint8_t entry[recstore::place::kSize];
    if (!copy_record(store, RecordKind::PlaceEntry, n, entry)) continue;
    uint16_t link = place_entry_link(entry);
    // The link is taken from the copied bytes, while the text is looked up again by number. Only
    // the direct link is printed here; place_text is what follows a chain to its end.
    std::printf("PlaceEntry %u \"%s\"", n, place_entry_text(store, n).c_str());
    if (link != 0) std::printf(" in %u", link);
    std::printf("\n");
  }
}

void print_footnotes(RecordStore& store, const recstore::TokenDictionary* dict) {
  for (uint16_t n = 1; n <= store.count(RecordKind::Footnote); ++n) {
    uint8_t f[recstore::footnote::kSize];
    // footnote_text looks up notes and subjects while it is still reading the footnote's words, so
    // it must be given this copy and not a pointer into the store.
    if (!copy_record(store, RecordKind::Footnote, n, f)) continue;
    std::printf("Footnote %u: %s\n", n, footnote_text(store, dict, f).c_str());
  }
}

// Loads the whole database, as gedexp does: header, then the six sections.
recstore::StoreError load(RecordStore& store, platform::File& file) {
  recstore::StoreError e = recstore::read_header(store, file);
  for (RecordKind kind : recstore::kFileOrder) {
    // The test comes before each load, so a failed header read skips every section and the first
    // error is the one returned.
    if (e != recstore::StoreError::kOk) break;
    e = recstore::load_section(store, kind, file);
  }
  return e;
}

}  // namespace

int run_dump(const Args& args) {
  if (args.size() != 1) return usage_error("dump takes one database file");
  // The name as gedexp forms it ("fam" and "fam.edb" read FAM.EDB); a file
  // of another extension (a copy, FAMILY.OLD) is read as it is named.
  std::string name = recstore::form_name(args[0], ".EDB");
  // The formed name wins when both files exist; the name as typed is used only when the formed one
  // is missing.
  if (!platform::file_exists(name) && platform::file_exists(args[0])) name = args[0];
  platform::File file;
  if (!file.open(name, platform::OpenMode::Read)) {
    return fail("cannot open " + recstore::shown_name(args[0], name));
  }
  RecordStore store;
  store.set_format_version(2);
  store.detect_ems();
  // Everything is loaded before the first line is printed, so a database that fails to load leaves
  // only the error message and no partial dump.
  recstore::StoreError e = load(store, file);
  if (e != recstore::StoreError::kOk) {
    const char* text = recstore::store_error_text(e);
    return fail(name + ": not a readable database: " + (text != nullptr ? text : "error"));
  }
  recstore::TokenDictionary dict;
  // A dictionary that cannot be loaded is no error: the footnotes are then printed with token
  // numbers in place of words.
  bool have_dict = dict.load_dictionary() == recstore::StoreError::kOk;
  std::printf("Database %s\n", name.c_str());
  print_header(store.header());
  print_subjects(store);
  print_texts(store, RecordKind::NameChunk, "NameChunk");
  print_places(store);
  print_marriages(store);
  print_texts(store, RecordKind::NoteChunk, "NoteChunk");
  print_footnotes(store, have_dict ? &dict : nullptr);
  store.release_store();
  return kExitOk;
}

}  // namespace edbtool
