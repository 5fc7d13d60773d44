// A database file read whole through the record store library and turned
// into plain values that two databases can be compared by: texts instead of
// chunk and place numbers, decoded footnote words, decoded events.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct EventView {
  unsigned slot = 0;
  uint16_t type = 0;  // EventType; 0 unassigned
  uint8_t date[3] = {};
  uint16_t place = 0;  // PlaceEntry number (0 none)
  std::string place_text;
  uint16_t source = 0;  // Footnote number (0 none)
  uint8_t sure = 0;
};

struct SubjectView {
  uint16_t n = 0;
  bool title = false;  // a title record (bytes 0 and 1 are 0)
  std::array<uint8_t, 75> raw = {};
  std::array<std::string, 5> words;  // name (or title) words, "" for none
  std::array<uint16_t, 6> word_numbers = {};
  uint16_t form = 0;
  std::string occupation;  // name_words[5]: occupation, or a title's call number
  bool female = false;
  bool star = false;
  uint8_t letters = 0;  // flags a to h, bit 0 = a
  uint8_t birth_status = 0, ancestor_interest = 0, descendant_interest = 0, adoption_status = 0;
  uint16_t father = 0, mother = 0, source = 0, number = 0;
  std::string refn;                        // up to the first blank code
  std::array<uint8_t, 8> refn_codes = {};  // the low six bits of bytes 67-74
  bool changed = false;
  uint8_t changed_bytes[2] = {};  // byte B without bits 3-2
  std::vector<EventView> events;  // the six slots, unassigned ones included
  // Title records.
  std::string publication, series, abbreviation;
};

struct MarriageView {
  uint16_t n = 0;
  std::array<uint8_t, 33> raw = {};
  uint16_t husband = 0, wife = 0, source = 0, number = 0;
  uint8_t flags = 0;  // x, y, z as bits 2, 1, 0
  bool changed = false;
  uint8_t changed_bytes[2] = {};
  std::vector<EventView> events;  // the three slots
};

// One footnote word, escapes resolved: the item an escape introduces carries
// the escape word's comma.
struct FootnoteItem {
  enum Kind { Number, RomanUpper, RomanLower, Token, Deleted, Note, Subject, Nothing } kind;
  uint16_t value = 0;  // the number, the numeral's value, the token, the Subject
  std::string text;    // a NoteChunk's text
  bool comma = false;
  bool operator==(const FootnoteItem& o) const {
    return kind == o.kind && value == o.value && text == o.text && comma == o.comma;
  }
};
std::string describe(const FootnoteItem& item);

struct DbView {
  // Loads a database and the external text files beside it (the files whose
  // names are the database's first two letters, R and five digits, with the
  // extension TXT or SRC). False with a reason on failure.
  bool load(const std::string& edb_path, std::string* error);

  std::array<uint8_t, 272> header = {};
  uint16_t file_number = 0;
  std::array<uint16_t, 6> counts = {};      // kinds 1 to 6
  std::array<std::string, 12> flag_labels;  // up to the first '$'
  std::array<std::string, 6> user_events;
  std::vector<SubjectView> subjects;    // Subject n at n - 1
  std::vector<MarriageView> marriages;  // Marriage n at n - 1
  std::vector<std::array<uint16_t, 16>> footnote_words;
  std::vector<std::vector<FootnoteItem>> footnotes;  // decoded, up to the first 0 word
  std::map<std::string, std::string> text_files;     // upper-case name -> bytes

  const SubjectView& subject(uint16_t n) const { return subjects.at(n - 1u); }
  // The last year gedexp writes as a double date (the header's low 12 bits).
  unsigned double_date_year() const { return (header[6] | (header[7] << 8)) & 0x0FFF; }
  // Whether Subject n exists and is in use (its number is not 0).
  bool in_use(uint16_t n) const {
    return n >= 1 && n <= subjects.size() && subjects[n - 1u].number != 0;
  }
  // The labels of the flags set on a Subject ('*', a-h) or a Marriage (x-z).
  std::vector<std::string> subject_flag_labels(const SubjectView& s) const;
  std::vector<std::string> marriage_flag_labels(const MarriageView& m) const;
};

// The text gedexp writes on the DATE line of an event with this date, ""
// when it writes no DATE line. `double_date_year` as in the header.
std::string encoder_date_text(const uint8_t* date, unsigned double_date_year);
// Whether an event slot "holds data" for the birth and living kinds: a date
// (a status word included), a place or a source.
bool slot_holds_data(const EventView& e);

// The encoder's family list: one family per Marriage in use with a spouse,
// then one per parent pair not yet present, in the order of the first child.
struct FamilyPair {
  uint16_t husband = 0, wife = 0;
  bool operator==(const FamilyPair& o) const { return husband == o.husband && wife == o.wife; }
};
std::vector<FamilyPair> family_array(const DbView& db);
// The parent pair an individual is listed under (0 for a parent not in use).
FamilyPair parent_pair(const DbView& db, const SubjectView& s);

}  // namespace e2e
