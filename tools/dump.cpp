// edbtool dump: the header and every record of a database, for people to read.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/event_tags.h"
#include "recstore/lexicon.h"
#include "recstore/texts.h"
#include "recstore/unicode.h"
#include "tools/dump_text.h"
#include "tools/edbtool.h"

namespace edbtool {
namespace {

using recstore::RecordKind;
using recstore::RecordStore;
namespace subj = recstore::subject;
namespace marr = recstore::marriage;

constexpr const char* kKindNames[recstore::kKindCount] = {
    "subjects", "name chunks", "place entries", "marriages", "note chunks", "footnotes"};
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
  if (r == nullptr) {
    std::printf("(record %u cannot be reached)\n", n);
    return false;
  }
  std::memcpy(out, r, store.record_size(kind));
  return true;
}

std::string hex16(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

void print_header(const uint8_t* h) {
  namespace hd = recstore::header;
  std::printf("Header\n");
  std::printf("  magic %s\n", hex16(recstore::get_le16(h + hd::kMagic)).c_str());
  std::printf("  file number %u\n", recstore::get_le16(h + hd::kFileNumber));
  std::printf("  double date year %u\n", recstore::get_le16(h + hd::kDoubleDateYear) & 0x0FFF);
  for (RecordKind kind : recstore::kFileOrder) {
    std::printf("  %s %u\n", kKindNames[recstore::kind_index(kind)],
                recstore::get_le16(h + hd::count_offset(kind)));
  }
  std::printf("  numbered subjects %u\n", recstore::get_le16(h + hd::kNumberedSubjects));
  std::printf("  numbered marriages %u\n", recstore::get_le16(h + hd::kNumberedMarriages));
  for (unsigned i = 0; i < hd::kFlagCount; ++i) {
    char key = static_cast<char>(h[hd::kFlagNames + i * hd::kFlagNameSize + 7]);
    std::printf("  flag %c \"%s\"\n", key, recstore::flag_name(h, i).c_str());
  }
  for (unsigned k = 0; k < hd::kUserEventCount; ++k) {
    const uint8_t* e = h + hd::kUserEvents + k * hd::kUserEventSize;
    std::printf("  user event %u \"%s\" %.3s %.2s\n", recstore::event::kUser0 + k,
                recstore::user_event_name(h, k).c_str(), reinterpret_cast<const char*>(e + 15),
                reinterpret_cast<const char*>(e + 18));
  }
}

void print_slot(RecordStore& store, const uint8_t* slot, unsigned i, uint16_t type) {
  namespace sl = recstore::slot;
  uint16_t place = recstore::get_be16(slot + sl::kPlace);
  uint16_t source = recstore::get_be16(slot + sl::kSource);
  bool empty = recstore::date_is_empty(slot) && place == 0 && source == 0;
  if (type == 0 && empty) return;  // unassigned and unused
  std::string kind = type ? event_tag(type) : "unassigned";
  if (recstore::is_user_event(type)) {
    kind +=
        " \"" + recstore::user_event_name(store.header(), type - recstore::event::kUser0) + "\"";
  }
  std::printf("  slot %u %s (%u): %s, sure %u", i, kind.c_str(), type, date_text(slot).c_str(),
              recstore::date_sure(slot));
  if (place != 0) std::printf(", place %u \"%s\"", place, place_text(store, place).c_str());
  if (source != 0) std::printf(", source %u", source);
  std::printf("\n");
}

void print_common_tail(const uint8_t* s) {
  std::printf("  number %u\n", recstore::get_le16(s + subj::kNumber));
  std::string changed = short_date_text(s + subj::kChanged);
  if (!changed.empty()) std::printf("  changed %s\n", changed.c_str());
  std::string refn;
  for (unsigned i = 0; i < subj::kRefnSize; ++i) {
    unsigned c = s[subj::kRefn + i] & 0x3F;
    if (c == 0) break;
    refn += static_cast<char>(c + 0x20);
  }
  if (!refn.empty()) std::printf("  refn \"%s\"\n", refn.c_str());
}

void print_individual(RecordStore& store, const uint8_t* s) {
  recstore::NameWords words = recstore::unpack_name_words(s);
  uint8_t mask = recstore::kSurnameMasks[words.form & 0x0F];
  std::string name;
  for (unsigned w = 0; w < 5; ++w) {
    if (words.words[w] == 0) continue;
    std::string text = chunk_text(store, RecordKind::NameChunk, words.words[w]);
    if (mask & (1u << w)) text = "/" + text + "/";
    name += (name.empty() ? "" : " ") + text;
  }
  std::printf("  name %s (surname form %u)\n", name.c_str(), words.form);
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
  uint8_t flags = s[subj::kFlags];
  bool unknown = (s[subj::kBirthStatus] >> 6) == 3;
  std::printf("  sex %s\n", unknown ? "unknown" : (flags & subj::kFemaleBit) ? "female" : "male");
  std::printf("  father %u, mother %u, source %u\n", recstore::get_be16(s + subj::kFather),
              recstore::get_be16(s + subj::kMother), recstore::get_be16(s + subj::kSource));
  std::string marks = (flags & subj::kStarFlagBit) ? "*" : "";
  for (unsigned i = 0; i < 8; ++i) {
    if (s[subj::kLetterFlags + i / 2] & (0x40 << (i % 2))) marks += static_cast<char>('a' + i);
  }
  if (!marks.empty()) std::printf("  flags %s\n", marks.c_str());
  for (unsigned f = 0; f < 4; ++f) {
    unsigned v = s[subj::kBirthStatus + f] >> 6;
    if (v != 0) std::printf("  %s %s\n", kTwoBitFields[f], kTwoBitNames[f][v]);
  }
  std::array<uint16_t, 6> types = recstore::slot_event_types(s);
  for (unsigned i = 0; i < subj::kSlotCount; ++i) {
    print_slot(store, s + subj::slot_offset(i), i, types[i]);
  }
  print_common_tail(s);
}

void print_title(RecordStore& store, const uint8_t* s) {
  recstore::NameWords words = recstore::unpack_name_words(s);
  std::string title;
  for (unsigned w = 0; w < 5; ++w) {
    if (words.words[w] == 0) continue;
    title += (title.empty() ? "" : " ") + chunk_text(store, RecordKind::NameChunk, words.words[w]);
  }
  std::printf("  title \"%s\"\n", title.c_str());
  char abbr[subj::kAbbreviationSize + 1] = {};
  std::memcpy(abbr, s + subj::kAbbreviation, subj::kAbbreviationSize);
  std::string abbreviation;
  recstore::append_text_utf8(&abbreviation, abbr);
  if (abbr[0] != 0) std::printf("  abbreviation \"%s\"\n", abbreviation.c_str());
  uint16_t publication = recstore::get_be16(s + subj::kPublication);
  uint16_t series = recstore::get_be16(s + subj::kSeries);
  if (publication)
    std::printf("  publication %u \"%s\"\n", publication, place_text(store, publication).c_str());
  if (series) std::printf("  series %u \"%s\"\n", series, place_text(store, series).c_str());
  std::printf("  author %u, repository %u, source %u\n", recstore::get_be16(s + subj::kAuthor),
              recstore::get_be16(s + subj::kRepository), recstore::get_be16(s + subj::kSource));
  uint16_t call = recstore::get_be16(s + subj::kCallNumber);
  if (call)
    std::printf("  call number %s\n", chunk_ref(store, RecordKind::NameChunk, call).c_str());
  print_common_tail(s);
}

void print_subjects(RecordStore& store) {
  for (uint16_t n = 1; n <= store.count(RecordKind::Subject); ++n) {
    uint8_t s[subj::kSize];
    if (!copy_record(store, RecordKind::Subject, n, s)) continue;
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
    uint8_t m[marr::kSize];
    if (!copy_record(store, RecordKind::Marriage, n, m)) continue;
    std::printf("Marriage %u\n", n);
    std::printf("  husband %u, wife %u, source %u\n", recstore::get_be16(m + marr::kHusband),
                recstore::get_be16(m + marr::kWife), recstore::get_be16(m + marr::kSource));
    std::string marks;
    if (m[marr::kFlags] & marr::kFlagX) marks += 'x';
    if (m[marr::kFlags] & marr::kFlagY) marks += 'y';
    if (m[marr::kFlags] & marr::kFlagZ) marks += 'z';
    if (!marks.empty()) std::printf("  flags %s\n", marks.c_str());
    std::array<uint16_t, 3> types = recstore::marriage_event_types(m);
    for (unsigned i = 0; i < marr::kSlotCount; ++i) {
      print_slot(store, m + marr::slot_offset(i), i, types[i]);
    }
    std::printf("  number %u\n", recstore::get_le16(m + marr::kNumber));
    std::string changed = short_date_text(m + marr::kChanged);
    if (!changed.empty()) std::printf("  changed %s\n", changed.c_str());
  }
}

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
    std::printf("PlaceEntry %u \"%s\"", n, place_entry_text(store, n).c_str());
    if (link != 0) std::printf(" in %u", link);
    std::printf("\n");
  }
}

void print_footnotes(RecordStore& store, const recstore::TokenDictionary* dict) {
  for (uint16_t n = 1; n <= store.count(RecordKind::Footnote); ++n) {
    uint8_t f[recstore::footnote::kSize];
    if (!copy_record(store, RecordKind::Footnote, n, f)) continue;
    std::printf("Footnote %u: %s\n", n, footnote_text(store, dict, f).c_str());
  }
}

// Loads the whole database, as gedexp does: header, then the six sections.
recstore::StoreError load(RecordStore& store, platform::File& file) {
  recstore::StoreError e = recstore::read_header(store, file);
  for (RecordKind kind : recstore::kFileOrder) {
    if (e != recstore::StoreError::kOk) break;
    e = recstore::load_section(store, kind, file);
  }
  return e;
}

}  // namespace

int run_dump(const Args& args) {
  if (args.size() != 1) return usage_error("dump takes one database file");
  const std::string& name = args[0];
  platform::File file;
  if (!file.open(name, platform::OpenMode::Read)) return fail("cannot open " + name);
  RecordStore store;
  store.set_format_version(2);
  store.detect_ems();
  recstore::StoreError e = load(store, file);
  if (e != recstore::StoreError::kOk) {
    const char* text = recstore::store_error_text(e);
    return fail(name + ": not a readable database: " + (text != nullptr ? text : "error"));
  }
  recstore::TokenDictionary dict;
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
