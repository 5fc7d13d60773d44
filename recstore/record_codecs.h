// Record codecs: every field of the database header, the event slot, the
// Subject (individual and title record), the Marriage and the Footnote is
// read by one named function and written by one, here, beside the layout of
// recstore/format.h. Sub-byte fields (the 2-bit statuses, the refn codes, the
// letter flags, the sex and flag bits) have their own pair; no caller masks
// or shifts record bytes. The value types copy a whole record out (decode)
// and back (encode); a caller that needs a field or two uses the pair.
//
// Record addresses: the address `RecordStore::record_ptr` gives stays valid
// until the next record_ptr of any kind sharing its physical frame page
// (Subject: 0, Marriage: 1, Footnote: 2, NameChunk/PlaceEntry/NoteChunk: 3)
// when the store uses expanded memory, and for heap pages until the kind
// shrinks. So callers decode what they need from the address, change it and
// encode it back before the next fetch of a kind sharing its page; a value
// type is a copy that outlives the address.
//
// Implemented in record_codecs.cpp; the slot kind codes in dbfile_fields.cpp
// (recstore/dbfile.h), the surname form and name words in
// texts_name_words.cpp (recstore/texts.h), the Footnote words in
// footnote_words.cpp (recstore/footnote_words.h), the dates in dates.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "recstore/format.h"

namespace recstore {

// The event slot: a PackedDate (recstore/dates.h reads it; its certainty is
// part of it), the place and the source.
namespace slot_fields {
inline const uint8_t* date(const uint8_t* slot) { return slot + slot::kDate; }
inline uint8_t* date(uint8_t* slot) { return slot + slot::kDate; }
// The date's first two bytes, high byte first: 24 or more exactly when the
// year is 1 or more.
uint16_t date_word(const uint8_t* slot);
uint16_t place(const uint8_t* slot);
void set_place(uint8_t* slot, uint16_t place);
uint16_t source(const uint8_t* slot);
void set_source(uint8_t* slot, uint16_t source);
}  // namespace slot_fields

struct EventSlot {
  std::array<uint8_t, 3> date = {};  // PackedDate, certainty included
  uint16_t place = 0;
  uint16_t source = 0;

  static EventSlot decode(const uint8_t* slot);
  void encode(uint8_t* slot) const;
  uint16_t date_word() const { return static_cast<uint16_t>((date[0] << 8) | date[1]); }
  bool operator==(const EventSlot& o) const {
    return date == o.date && place == o.place && source == o.source;
  }
};

// The four 2-bit fields of a Subject, each in bits 7-6 of its byte.
enum class SubjectStatus : uint8_t {
  kBirth = 0,               // 1 ILLE, 2 STIL, 3 sex unknown
  kAncestorInterest = 1,    // 1 LOW, 2 MEDIUM, 3 HIGH
  kDescendantInterest = 2,  // the same
  kAdoption = 3,            // 1 ADOP, 2 FOST
};
constexpr uint8_t kBirthIllegitimate = 1, kBirthStillborn = 2, kBirthSexUnknown = 3;
constexpr uint8_t kAdopted = 1, kFostered = 2;

namespace subject_fields {
// Slot i (0-5).
inline const uint8_t* slot(const uint8_t* s, unsigned i) { return s + subject::slot_offset(i); }
inline uint8_t* slot(uint8_t* s, unsigned i) { return s + subject::slot_offset(i); }
uint16_t father(const uint8_t* s);
void set_father(uint8_t* s, uint16_t n);
uint16_t mother(const uint8_t* s);
void set_mother(uint8_t* s, uint16_t n);
// The father (mother = false) or the mother.
uint16_t parent(const uint8_t* s, bool mother);
void set_parent(uint8_t* s, bool mother, uint16_t n);
bool female(const uint8_t* s);
void set_female(uint8_t* s, bool female);
// The flag '*'.
bool star_flag(const uint8_t* s);
void set_star_flag(uint8_t* s, bool on);
// The flags 'a' to 'h' as letter 0 to 7; another letter reads false and
// is not stored.
bool letter_flag(const uint8_t* s, unsigned letter);
void set_letter_flag(uint8_t* s, unsigned letter, bool on);
// A 2-bit field: 0-3; the set_ form keeps the two low bits of `value`.
uint8_t status(const uint8_t* s, SubjectStatus field);
void set_status(uint8_t* s, SubjectStatus field, uint8_t value);
// Reference character i (0-7) as stored: character - 0x20, 0 a blank, which
// ends the code; 0-63. The set_ form keeps the six low bits of `code`.
uint8_t refn_code(const uint8_t* s, unsigned i);
void set_refn_code(uint8_t* s, unsigned i, uint8_t code);
// The reference characters up to the first blank.
std::string refn_text(const uint8_t* s);
// The date of the last change: a ShortDate (recstore/dates.h), whose second
// byte carries slot 1's kind code in bits 3-2.
inline const uint8_t* changed(const uint8_t* s) { return s + subject::kChanged; }
inline uint8_t* changed(uint8_t* s) { return s + subject::kChanged; }
uint16_t source(const uint8_t* s);
void set_source(uint8_t* s, uint16_t footnote);
uint16_t number(const uint8_t* s);
void set_number(uint8_t* s, uint16_t number);
// Name word k (0-5; 5 the occupation, in a title record the call number).
uint16_t name_word(const uint8_t* s, unsigned k);
void set_name_word(uint8_t* s, unsigned k, uint16_t chunk);
uint8_t surname_form(const uint8_t* s);
void set_surname_form(uint8_t* s, uint8_t form);

// Title records (recstore/dbfile.h is_title_record).
uint16_t author(const uint8_t* s);
void set_author(uint8_t* s, uint16_t n);
uint16_t repository(const uint8_t* s);
void set_repository(uint8_t* s, uint16_t n);
uint16_t publication(const uint8_t* s);
void set_publication(uint8_t* s, uint16_t place);
uint16_t series(const uint8_t* s);
void set_series(uint8_t* s, uint16_t place);
uint16_t call_number(const uint8_t* s);
void set_call_number(uint8_t* s, uint16_t chunk);
// Abbreviation byte i (0 to kAbbreviationSize - 1): the text ends at the
// first 0 byte or after the last.
constexpr unsigned kAbbreviationSize = subject::kAbbreviationSize;
uint8_t abbreviation_byte(const uint8_t* s, unsigned i);
void set_abbreviation_byte(uint8_t* s, unsigned i, uint8_t c);
// The abbreviation's bytes up to the first 0.
std::string abbreviation(const uint8_t* s);
}  // namespace subject_fields

// A Subject as values. An individual's fields; a title record reads the
// same bytes through the title accessors above.
struct Subject {
  std::array<EventSlot, subject::kSlotCount> events;
  std::array<uint8_t, subject::kSlotCount> slot_codes = {};  // as dbfile.h subject_slot_code
  uint16_t father = 0, mother = 0;
  uint8_t surname_form = 0;
  bool female = false, star = false;
  uint8_t letters = 0;  // flags 'a' to 'h' as bits 0 to 7
  std::array<uint16_t, subject::kNameWordCount> name_words = {};
  std::array<uint8_t, 2> changed = {};  // ShortDate, slot 1's kind bits 0
  uint16_t source = 0, number = 0;
  std::array<uint8_t, subject::kRefnSize> refn = {};  // codes 0-63
  std::array<uint8_t, 4> status = {};                 // by SubjectStatus

  static Subject decode(const uint8_t* s);
  // Writes every field above; bits that are no field keep what `s` holds.
  void encode(uint8_t* s) const;
  uint8_t status_of(SubjectStatus f) const { return status[static_cast<unsigned>(f)]; }
  bool letter(unsigned i) const { return i < 8 && (letters >> i) & 1u; }
};

namespace marriage_fields {
inline const uint8_t* slot(const uint8_t* m, unsigned i) { return m + marriage::slot_offset(i); }
inline uint8_t* slot(uint8_t* m, unsigned i) { return m + marriage::slot_offset(i); }
uint16_t husband(const uint8_t* m);
void set_husband(uint8_t* m, uint16_t n);
uint16_t wife(const uint8_t* m);
void set_wife(uint8_t* m, uint16_t n);
// The flags 'x', 'y', 'z' as flag 0, 1, 2; another reads false.
bool flag(const uint8_t* m, unsigned j);
void set_flag(uint8_t* m, unsigned j, bool on);
inline const uint8_t* changed(const uint8_t* m) { return m + marriage::kChanged; }
inline uint8_t* changed(uint8_t* m) { return m + marriage::kChanged; }
uint16_t source(const uint8_t* m);
void set_source(uint8_t* m, uint16_t footnote);
uint16_t number(const uint8_t* m);
void set_number(uint8_t* m, uint16_t number);
}  // namespace marriage_fields

struct Marriage {
  std::array<EventSlot, marriage::kSlotCount> events;
  std::array<uint8_t, marriage::kSlotCount> slot_codes = {};
  uint16_t husband = 0, wife = 0;
  uint8_t flags = 0;  // 'x', 'y', 'z' as bits 0, 1, 2
  std::array<uint8_t, 2> changed = {};
  uint16_t source = 0, number = 0;

  static Marriage decode(const uint8_t* m);
  void encode(uint8_t* m) const;
  bool flag(unsigned j) const { return j < 3 && (flags >> j) & 1u; }
};

// The sixteen words of a Footnote (recstore/footnote_words.h says what a
// word stands for).
struct Footnote {
  std::array<uint16_t, footnote::kWords> words = {};
  static Footnote decode(const uint8_t* f);
  void encode(uint8_t* f) const;
};

namespace header_fields {
uint16_t magic(const uint8_t* h);
void set_magic(uint8_t* h, uint16_t magic);
uint16_t file_number(const uint8_t* h);
void set_file_number(uint8_t* h, uint16_t n);
// The last year written as a double date: the low 12 bits of the field.
uint16_t double_date_year(const uint8_t* h);
// Stores `year` into those 12 bits (a larger year as 4095, which no date
// reaches); the 4 bits above are kept.
void set_double_date_year(uint8_t* h, uint16_t year);
uint16_t count(const uint8_t* h, RecordKind kind);
uint16_t numbered_subjects(const uint8_t* h);
void set_numbered_subjects(uint8_t* h, uint16_t n);
uint16_t numbered_marriages(const uint8_t* h);
void set_numbered_marriages(uint8_t* h, uint16_t n);
// Flag i (0-11): its key character and its entry's 8 bytes (7 name bytes
// padded with '$', the key); the name is dbfile.h flag_name.
char flag_key(const uint8_t* h, unsigned i);
const uint8_t* flag_entry(const uint8_t* h, unsigned i);
uint8_t* flag_entry(uint8_t* h, unsigned i);
// User event k (0-5): the three- and two-character short forms.
std::string user_event_short3(const uint8_t* h, unsigned k);
std::string user_event_short2(const uint8_t* h, unsigned k);
}  // namespace header_fields

}  // namespace recstore
