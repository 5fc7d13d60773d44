// A database file loaded whole for the round-trip comparisons. Its records
// are the record codecs' values (recstore/record_codecs.h); beside them only
// what a record's numbers name elsewhere: the texts of name words, places
// and note chunks, and the text files beside the database.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "recstore/footnote_words.h"
#include "recstore/record_codecs.h"

namespace e2e {

struct SubjectRecord {
  uint16_t n = 0;
  bool title = false;  // a title record (recstore/dbfile.h is_title_record)
  recstore::Subject rec;
  std::array<uint16_t, 6> types = {};  // EventType by slot, 0 unassigned
  std::array<std::string, 6> place_texts;
  std::array<std::string, 5> words;  // the texts of name words 0-4, "" for none
  std::string occupation;            // word 5: the occupation, or a title's call number
  std::string publication, series, abbreviation;  // title records
};

struct MarriageRecord {
  uint16_t n = 0;
  recstore::Marriage rec;
  std::array<uint16_t, 3> types = {};
  std::array<std::string, 3> place_texts;
};

// One item of a footnote as recstore::read_footnote_item gives it, with the
// text of a NoteChunk it names.
struct FootnoteItem {
  recstore::FootnoteItemKind kind = recstore::FootnoteItemKind::kNothing;
  uint16_t number = 0;
  std::string text;
  bool comma = false;
  bool operator==(const FootnoteItem& o) const {
    return kind == o.kind && number == o.number && text == o.text && comma == o.comma;
  }
};
std::string describe(const FootnoteItem& item);

struct LoadedDb {
  // Loads a database and the external text files beside it (the files whose
  // names are the database's first two letters, R and five digits, with the
  // extension TXT or SRC). False with a reason on failure.
  bool load(const std::string& edb_path, std::string* error);

  std::array<uint8_t, 272> header = {};
  std::array<std::string, 12> flag_labels;  // up to the first '$'
  std::array<std::string, 6> user_events;
  std::vector<SubjectRecord> subjects;               // Subject n at n - 1
  std::vector<MarriageRecord> marriages;             // Marriage n at n - 1
  std::vector<std::vector<FootnoteItem>> footnotes;  // up to the first 0 word
  std::map<std::string, std::string> text_files;     // upper-case name -> bytes

  const SubjectRecord& subject(uint16_t n) const { return subjects.at(n - 1u); }
  uint16_t file_number() const { return recstore::header_fields::file_number(header.data()); }
  unsigned double_date_year() const {
    return recstore::header_fields::double_date_year(header.data());
  }
  // Whether Subject n exists and is in use (its number is not 0).
  bool in_use(uint16_t n) const {
    return n >= 1 && n <= subjects.size() && subjects[n - 1u].rec.number != 0;
  }
  // The labels of the flags set on a Subject ('*', a-h) or a Marriage (x-z).
  std::vector<std::string> subject_flag_labels(const recstore::Subject& s) const;
  std::vector<std::string> marriage_flag_labels(const recstore::Marriage& m) const;
};

// The text gedexp writes on the DATE line of an event with this date, ""
// when it writes no DATE line, formed from the date classifier's reading.
// `double_date_year` as in the header.
std::string encoder_date_text(const uint8_t* date, unsigned double_date_year);
// Whether an event slot "holds data" for the birth and living kinds: a date
// (a status word included), a place or a source.
bool slot_holds_data(const recstore::EventSlot& e);

// The encoder's family list: one family per Marriage in use with a spouse,
// then one per parent pair not yet present, in the order of the first child.
struct FamilyPair {
  uint16_t husband = 0, wife = 0;
  bool operator==(const FamilyPair& o) const { return husband == o.husband && wife == o.wife; }
};
std::vector<FamilyPair> family_array(const LoadedDb& db);
// The parent pair an individual is listed under (0 for a parent not in use).
FamilyPair parent_pair(const LoadedDb& db, const recstore::Subject& s);

}  // namespace e2e
