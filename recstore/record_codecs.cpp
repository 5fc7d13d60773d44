// The one decode and encode of each record field.
#include "recstore/record_codecs.h"

#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/footnote_words.h"

namespace recstore {
namespace {

// The 2-bit fields and the letter flags live in bits 7-6 of their byte; the
// refn codes in bits 5-0 of the same bytes.
constexpr unsigned kHighShift = 6;
constexpr uint8_t kHighBits = 0xC0;
constexpr uint8_t kRefnBits = 0x3F;
// Code 0 ends the text, so the usable codes 1 to 63 stand for '!' (0x21) to '_' (0x5F): 'A' is
// 0x41 - 0x20 = 0x21, and lower case has no code.
constexpr uint8_t kRefnBase = 0x20;
constexpr unsigned kLetterCount = 8;
constexpr unsigned kMarriageFlagCount = 3;
// Indexed by flag number, 0 for x to 2 for z, which runs against the bit order in the record: flag
// 0 is bit 2.
constexpr uint8_t kMarriageFlagBits[kMarriageFlagCount] = {marriage::kFlagX, marriage::kFlagY,
                                                           marriage::kFlagZ};
// Bits 3-2 of a Subject's changed byte B belong to slot 1's kind code.
constexpr uint8_t kChangedDateBitsB = 0xF3;
constexpr uint16_t kDoubleDateYearBits = 0x0FFF;
// Offsets inside one 24-byte entry: 12 name bytes and 3 blanks put the long form at 15, and its 3
// characters put the short one at 18.
constexpr unsigned kUserEventShort3 = 15;
constexpr unsigned kUserEventShort2 = 18;

static_assert(subject::kRefn + subject::kRefnSize == subject::kSize, "refn ends the Subject");
static_assert(subject::kLetterFlags + kLetterCount / 2 == subject::kSize, "4 letter flag bytes");
static_assert(subject::kAdoptionStatus + 1 == subject::kLetterFlags, "statuses before letters");
static_assert(subject::kBirthStatus == subject::kRefn, "statuses share the refn bytes");
static_assert(subject::kNameWords + 2 * subject::kNameWordCount == subject::kChanged,
              "name words end where changed begins");
static_assert(subject::kCallNumber == subject::kNameWords + 2 * 5, "call number is word 5");
static_assert(subject::kAbbreviation + subject::kAbbreviationSize == subject::kFather - 4,
              "abbreviation fills slots 2 to 5 but the last slot's source");
// A title record keeps its two places in the place fields of slots 0 and 1 (0 + 3 = 3 and 7 + 3 =
// 10), so the generic slot accessors reach the same bytes.
static_assert(subject::kPublication == subject::slot_offset(0) + slot::kPlace, "PUBL place");
static_assert(subject::kSeries == subject::slot_offset(1) + slot::kPlace, "SERS place");
static_assert(subject::slot_offset(subject::kSlotCount) == subject::kFather, "six slots");
static_assert(marriage::slot_offset(marriage::kSlotCount) == marriage::kHusband, "three slots");
static_assert(slot::kSource + 2 == slot::kSize, "slot size");
static_assert(header::kUserEvents + header::kUserEventCount * header::kUserEventSize ==
                  header::kSize,
              "user events end the header");
static_assert(header::kFlagNames + header::kFlagCount * header::kFlagNameSize ==
                  header::kUserEvents,
              "flag names before user events");

// The shift drops the refn code in the low six bits and leaves a value from 0 to 3.
uint8_t high_bits(uint8_t b) { return static_cast<uint8_t>(b >> kHighShift); }
// Replaces bits 7-6 and keeps the refn code below them. Only the low two bits of v are stored, so
// 5 is stored as 1.
void set_high_bits(uint8_t* b, uint8_t v) {
  *b = static_cast<uint8_t>((*b & static_cast<uint8_t>(~kHighBits)) | ((v & 3u) << kHighShift));
}
void set_bit(uint8_t* b, uint8_t bit, bool on) {
  *b = static_cast<uint8_t>(on ? (*b | bit) : (*b & ~bit));
}
// Up to `size` bytes of user event k's entry from `at`, ending at a 0 byte.
std::string user_event_part(const uint8_t* h, unsigned k, unsigned at, unsigned size) {
  // The modulo keeps the read inside the header for a k of 6 or more, which wraps round: 7 reads
  // entry 1.
  const uint8_t* e =
      h + header::kUserEvents + (k % header::kUserEventCount) * header::kUserEventSize;
  std::string text;
  // A form that fills its field has no 0 byte after it, so the size limit is what stops the long
  // form from running on into the short one.
  for (unsigned i = 0; i < size && e[at + i] != 0; ++i)
    text.push_back(static_cast<char>(e[at + i]));
  return text;
}
// Letter flag i: byte 71 + i / 2, bit 6 for the first letter of the pair.
uint8_t letter_bit(unsigned letter) { return static_cast<uint8_t>(0x40u << (letter % 2)); }

}  // namespace

namespace slot_fields {
// The first two of the date's three bytes, byte 0 the more significant; the certainty bits are in
// the third byte and so are not part of this word.
uint16_t date_word(const uint8_t* slot) { return get_be16(slot + slot::kDate); }
uint16_t place(const uint8_t* slot) { return get_be16(slot + slot::kPlace); }
void set_place(uint8_t* slot, uint16_t place) { put_be16(slot + slot::kPlace, place); }
uint16_t source(const uint8_t* slot) { return get_be16(slot + slot::kSource); }
void set_source(uint8_t* slot, uint16_t source) { put_be16(slot + slot::kSource, source); }
}  // namespace slot_fields

// The date bytes are copied as they stand, certainty bits included. What kind of event the slot
// holds is not in its 7 bytes; the record's decode fetches that separately.
EventSlot EventSlot::decode(const uint8_t* slot) {
  EventSlot e;
  for (unsigned i = 0; i < e.date.size(); ++i) e.date[i] = slot_fields::date(slot)[i];
  e.place = slot_fields::place(slot);
  e.source = slot_fields::source(slot);
  return e;
}

void EventSlot::encode(uint8_t* slot) const {
  for (unsigned i = 0; i < date.size(); ++i) slot_fields::date(slot)[i] = date[i];
  slot_fields::set_place(slot, place);
  slot_fields::set_source(slot, source);
}

namespace subject_fields {
uint16_t father(const uint8_t* s) { return get_be16(s + subject::kFather); }
void set_father(uint8_t* s, uint16_t n) { put_be16(s + subject::kFather, n); }
uint16_t mother(const uint8_t* s) { return get_be16(s + subject::kMother); }
void set_mother(uint8_t* s, uint16_t n) { put_be16(s + subject::kMother, n); }
uint16_t parent(const uint8_t* s, bool mother) {
  // The parameter hides the function of the same name, so the call has to be qualified.
  return mother ? subject_fields::mother(s) : father(s);
}
void set_parent(uint8_t* s, bool mother, uint16_t n) {
  if (mother) {
    set_mother(s, n);
  } else {
    set_father(s, n);
  }
}
bool female(const uint8_t* s) { return (s[subject::kFlags] & subject::kFemaleBit) != 0; }
void set_female(uint8_t* s, bool female) {
  set_bit(s + subject::kFlags, subject::kFemaleBit, female);
}
bool star_flag(const uint8_t* s) { return (s[subject::kFlags] & subject::kStarFlagBit) != 0; }
void set_star_flag(uint8_t* s, bool on) { set_bit(s + subject::kFlags, subject::kStarFlagBit, on); }

// Two letters share a byte. Letter 5 (f) is in byte 71 + 5 / 2 = 73 at bit 7, since 5 is odd. The
// range check matters because letter 8 would fall on byte 75, just past the record.
bool letter_flag(const uint8_t* s, unsigned letter) {
  if (letter >= kLetterCount) return false;
  return (s[subject::kLetterFlags + letter / 2] & letter_bit(letter)) != 0;
}
void set_letter_flag(uint8_t* s, unsigned letter, bool on) {
  if (letter >= kLetterCount) return;
  set_bit(s + subject::kLetterFlags + letter / 2, letter_bit(letter), on);
}

// The enumerator's value is added to byte 67, so the enumerators must follow the order of bytes 67
// to 70. There is no range check: a value of 4 would land on the first letter flag byte.
uint8_t status(const uint8_t* s, SubjectStatus field) {
  return high_bits(s[subject::kBirthStatus + static_cast<unsigned>(field)]);
}
// The value is cut to two bits and the refn code in the same byte survives.
void set_status(uint8_t* s, SubjectStatus field, uint8_t value) {
  set_high_bits(s + subject::kBirthStatus + static_cast<unsigned>(field), value);
}

uint8_t refn_code(const uint8_t* s, unsigned i) {
  return i < subject::kRefnSize ? static_cast<uint8_t>(s[subject::kRefn + i] & kRefnBits) : 0;
}
// Bits 7-6 of the byte belong to a status or to two letter flags and are kept. A code above 63
// loses its upper bits.
void set_refn_code(uint8_t* s, unsigned i, uint8_t code) {
  if (i >= subject::kRefnSize) return;
  uint8_t& b = s[subject::kRefn + i];
  b = static_cast<uint8_t>((b & ~kRefnBits) | (code & kRefnBits));
}
// Stops at the first 0 code, so codes after a gap are not returned. With all eight codes in use
// there is no terminator and the count ends the loop.
std::string refn_text(const uint8_t* s) {
  std::string text;
  for (unsigned i = 0; i < subject::kRefnSize && refn_code(s, i) != 0; ++i) {
    text.push_back(static_cast<char>(refn_code(s, i) + kRefnBase));
  }
  return text;
}

uint16_t source(const uint8_t* s) { return get_be16(s + subject::kSource); }
void set_source(uint8_t* s, uint16_t footnote) { put_be16(s + subject::kSource, footnote); }
// Little-endian, unlike the record references around it: read with the big-endian accessor, number
// 1 would come out as 256.
uint16_t number(const uint8_t* s) { return get_le16(s + subject::kNumber); }
void set_number(uint8_t* s, uint16_t number) { put_le16(s + subject::kNumber, number); }

// An index past the last word gives 0 instead of reading into the changed field that follows.
uint16_t name_word(const uint8_t* s, unsigned k) {
  return k < subject::kNameWordCount ? get_be16(s + subject::kNameWords + 2 * k) : 0;
}
void set_name_word(uint8_t* s, unsigned k, uint16_t chunk) {
  if (k < subject::kNameWordCount) put_be16(s + subject::kNameWords + 2 * k, chunk);
}
uint8_t surname_form(const uint8_t* s) {
  return static_cast<uint8_t>(s[subject::kFlags] & subject::kFormMask);
}
// The upper half of this byte holds the sex, the '*' flag and slot 0's kind, so only the low four
// bits are replaced.
void set_surname_form(uint8_t* s, uint8_t form) {
  uint8_t& b = s[subject::kFlags];
  b = static_cast<uint8_t>((b & ~subject::kFormMask) | (form & subject::kFormMask));
}

// The title accessors from here on read bytes that have another meaning in an ordinary Subject:
// author and repository are the father and mother fields. Nothing here checks which sort of record
// s is; the caller must know.
uint16_t author(const uint8_t* s) { return get_be16(s + subject::kAuthor); }
void set_author(uint8_t* s, uint16_t n) { put_be16(s + subject::kAuthor, n); }
uint16_t repository(const uint8_t* s) { return get_be16(s + subject::kRepository); }
void set_repository(uint8_t* s, uint16_t n) { put_be16(s + subject::kRepository, n); }
uint16_t publication(const uint8_t* s) { return get_be16(s + subject::kPublication); }
void set_publication(uint8_t* s, uint16_t place) { put_be16(s + subject::kPublication, place); }
uint16_t series(const uint8_t* s) { return get_be16(s + subject::kSeries); }
void set_series(uint8_t* s, uint16_t place) { put_be16(s + subject::kSeries, place); }
// The same two bytes as name_word(s, 5), so writing name word 5 of a title record replaces its
// call number.
uint16_t call_number(const uint8_t* s) { return get_be16(s + subject::kCallNumber); }
void set_call_number(uint8_t* s, uint16_t chunk) { put_be16(s + subject::kCallNumber, chunk); }

uint8_t abbreviation_byte(const uint8_t* s, unsigned i) {
  return i < kAbbreviationSize ? s[subject::kAbbreviation + i] : 0;
}
// An index past the end is ignored; the bytes after the abbreviation belong to slot 5.
void set_abbreviation_byte(uint8_t* s, unsigned i, uint8_t c) {
  if (i < kAbbreviationSize) s[subject::kAbbreviation + i] = c;
}
// An abbreviation of the full 24 bytes has no 0 after it, so the length bound ends the loop as
// well.
std::string abbreviation(const uint8_t* s) {
  std::string text;
  for (unsigned i = 0; i < kAbbreviationSize && abbreviation_byte(s, i) != 0; ++i) {
    text.push_back(static_cast<char>(abbreviation_byte(s, i)));
  }
  return text;
}
}  // namespace subject_fields

// Reads by the ordinary Subject layout whatever the record is. In a title record the author
// therefore turns up in father, the repository in mother, and the abbreviation spread over the
// later event slots.
Subject Subject::decode(const uint8_t* s) {
  namespace f = subject_fields;
  Subject v;
  for (unsigned i = 0; i < subject::kSlotCount; ++i) {
    v.events[i] = EventSlot::decode(f::slot(s, i));
    // The kind codes are kept in an array of their own because the record stores them outside the
    // slots, in bytes 46, 60 and 61-62.
    v.slot_codes[i] = subject_slot_code(s, i);
  }
  v.father = f::father(s);
  v.mother = f::mother(s);
  v.surname_form = f::surname_form(s);
  v.female = f::female(s);
  v.star = f::star_flag(s);
  for (unsigned i = 0; i < kLetterCount; ++i) {
    // Bit i of letters is letter i, a plainer order than the record's pairs of bits in four bytes:
    // c and e together give 0x14.
    if (f::letter_flag(s, i)) v.letters = static_cast<uint8_t>(v.letters | (1u << i));
  }
  for (unsigned k = 0; k < subject::kNameWordCount; ++k) v.name_words[k] = f::name_word(s, k);
  // Slot 1's kind code is masked out of the second byte, as slot_codes already has it: 0x4A gives
  // 0x42 here, and the bits removed are code 2.
  v.changed = {f::changed(s)[0], static_cast<uint8_t>(f::changed(s)[1] & kChangedDateBitsB)};
  v.source = f::source(s);
  v.number = f::number(s);
  // These are the 6-bit codes, not characters; refn_text adds the 0x20.
  for (unsigned i = 0; i < subject::kRefnSize; ++i) v.refn[i] = f::refn_code(s, i);
  for (unsigned k = 0; k < v.status.size(); ++k) v.status[k] = f::status(s, SubjectStatus(k));
  return v;
}

// Writes over an existing record. Many of the setters merge their bits into a shared byte, so s
// must already hold initialised bytes, zeros for a new record.
void Subject::encode(uint8_t* s) const {
  namespace f = subject_fields;
  for (unsigned i = 0; i < subject::kSlotCount; ++i) events[i].encode(f::slot(s, i));
  // The changed field first: its second byte also holds slot 1's code.
  f::changed(s)[0] = changed[0];
  // Bits 3-2 keep what the record held: with 0x4A there and 0x91 in changed, the byte becomes 0x08
  // | 0x91 = 0x99. The loop below then stores slot 1's code.
  f::changed(s)[1] = static_cast<uint8_t>((f::changed(s)[1] & ~kChangedDateBitsB) |
                                          (changed[1] & kChangedDateBitsB));
  for (unsigned i = 0; i < subject::kSlotCount; ++i) set_subject_slot_code(s, i, slot_codes[i]);
  f::set_father(s, father);
  f::set_mother(s, mother);
  f::set_surname_form(s, surname_form);
  f::set_female(s, female);
  f::set_star_flag(s, star);
  // Clear flags are written too, so a letter dropped from the struct is also cleared in the
  // record.
  for (unsigned i = 0; i < kLetterCount; ++i) f::set_letter_flag(s, i, letter(i));
  for (unsigned k = 0; k < subject::kNameWordCount; ++k) f::set_name_word(s, k, name_words[k]);
  f::set_source(s, source);
  f::set_number(s, number);
  // The refn codes share bytes 67 to 74 with the statuses and the letter flags. Each setter keeps
  // the others' bits, so these loops may run in any order.
  for (unsigned i = 0; i < subject::kRefnSize; ++i) f::set_refn_code(s, i, refn[i]);
  for (unsigned k = 0; k < status.size(); ++k) f::set_status(s, SubjectStatus(k), status[k]);
}

namespace marriage_fields {
uint16_t husband(const uint8_t* m) { return get_be16(m + marriage::kHusband); }
void set_husband(uint8_t* m, uint16_t n) { put_be16(m + marriage::kHusband, n); }
uint16_t wife(const uint8_t* m) { return get_be16(m + marriage::kWife); }
void set_wife(uint8_t* m, uint16_t n) { put_be16(m + marriage::kWife, n); }
// j is 0 for x, 1 for y and 2 for z; any other index reads as not set, and set_flag ignores it.
bool flag(const uint8_t* m, unsigned j) {
  return j < kMarriageFlagCount && (m[marriage::kFlags] & kMarriageFlagBits[j]) != 0;
}
void set_flag(uint8_t* m, unsigned j, bool on) {
  if (j < kMarriageFlagCount) set_bit(m + marriage::kFlags, kMarriageFlagBits[j], on);
}
uint16_t source(const uint8_t* m) { return get_be16(m + marriage::kSource); }
void set_source(uint8_t* m, uint16_t footnote) { put_be16(m + marriage::kSource, footnote); }
uint16_t number(const uint8_t* m) { return get_le16(m + marriage::kNumber); }
void set_number(uint8_t* m, uint16_t number) { put_le16(m + marriage::kNumber, number); }
}  // namespace marriage_fields

Marriage Marriage::decode(const uint8_t* m) {
  namespace f = marriage_fields;
  Marriage v;
  for (unsigned i = 0; i < marriage::kSlotCount; ++i) {
    v.events[i] = EventSlot::decode(f::slot(m, i));
    v.slot_codes[i] = marriage_slot_code(m, i);
  }
  v.husband = f::husband(m);
  v.wife = f::wife(m);
  for (unsigned j = 0; j < kMarriageFlagCount; ++j) {
    // The flags are renumbered: x is 0x04 in the record but bit 0 here, and z goes the other way.
    // Copying the record's byte would swap the two.
    if (f::flag(m, j)) v.flags = static_cast<uint8_t>(v.flags | (1u << j));
  }
  // No mask is needed as in a Subject, because a Marriage keeps its slot codes in bytes 25 and 30,
  // away from this field.
  v.changed = {f::changed(m)[0], f::changed(m)[1]};
  v.source = f::source(m);
  v.number = f::number(m);
  return v;
}

// As with a Subject, m must hold initialised bytes: byte 25 carries two slot codes and the three
// flags, and set_flag changes one bit at a time.
void Marriage::encode(uint8_t* m) const {
  namespace f = marriage_fields;
  for (unsigned i = 0; i < marriage::kSlotCount; ++i) {
    events[i].encode(f::slot(m, i));
    set_marriage_slot_code(m, i, slot_codes[i]);
  }
  f::set_husband(m, husband);
  f::set_wife(m, wife);
  for (unsigned j = 0; j < kMarriageFlagCount; ++j) f::set_flag(m, j, flag(j));
  f::changed(m)[0] = changed[0];
  f::changed(m)[1] = changed[1];
  f::set_source(m, source);
  f::set_number(m, number);
}

// Word k of the record is words[k], with no interpretation: an escape value and the number in the
// word after it stay two separate entries, and the comma bit stays in its word.
Footnote Footnote::decode(const uint8_t* f) {
  Footnote v;
  for (unsigned k = 0; k < footnote::kWords; ++k) v.words[k] = footnote_word(f, k);
  return v;
}

// Rewrites all sixteen words, so nothing of a longer earlier footnote is left behind.
void Footnote::encode(uint8_t* f) const {
  for (unsigned k = 0; k < footnote::kWords; ++k) set_footnote_word(f, k, words[k]);
}

namespace header_fields {
uint16_t magic(const uint8_t* h) { return get_le16(h + header::kMagic); }
void set_magic(uint8_t* h, uint16_t magic) { put_le16(h + header::kMagic, magic); }
uint16_t file_number(const uint8_t* h) { return get_le16(h + header::kFileNumber); }
void set_file_number(uint8_t* h, uint16_t n) { put_le16(h + header::kFileNumber, n); }
uint16_t double_date_year(const uint8_t* h) {
  return get_le16(h + header::kDoubleDateYear) & kDoubleDateYearBits;
}
// The upper four bits of the word are not part of the year and are carried over unchanged.
void set_double_date_year(uint8_t* h, uint16_t year) {
  const uint16_t kept =
      static_cast<uint16_t>(get_le16(h + header::kDoubleDateYear) & ~kDoubleDateYearBits);
  // A year too large for 12 bits is held at 4095. Masking it instead would turn 5000 into 904.
  const uint16_t bits = year > kDoubleDateYearBits ? kDoubleDateYearBits : year;
  put_le16(h + header::kDoubleDateYear, static_cast<uint16_t>(kept | bits));
}
// The kind picks the word: NoteChunk is kind 5, so its count is at 8 + 2 * 4 = 16.
uint16_t count(const uint8_t* h, RecordKind kind) {
  return get_le16(h + header::count_offset(kind));
}
uint16_t numbered_subjects(const uint8_t* h) { return get_le16(h + header::kNumberedSubjects); }
void set_numbered_subjects(uint8_t* h, uint16_t n) { put_le16(h + header::kNumberedSubjects, n); }
uint16_t numbered_marriages(const uint8_t* h) { return get_le16(h + header::kNumberedMarriages); }
void set_numbered_marriages(uint8_t* h, uint16_t n) { put_le16(h + header::kNumberedMarriages, n); }
// The key is the last of the entry's 8 bytes, after the 7 name bytes: for flag 0 it is header byte
// 32 + 7 = 39.
char flag_key(const uint8_t* h, unsigned i) {
  return static_cast<char>(flag_entry(h, i)[header::kFlagNameSize - 1]);
}
// An index of 12 or more wraps round and stays inside the table, so 12 gives entry 0 again; a
// caller looping over the flags must stop at kFlagCount itself.
const uint8_t* flag_entry(const uint8_t* h, unsigned i) {
  return h + header::kFlagNames + (i % header::kFlagCount) * header::kFlagNameSize;
}
uint8_t* flag_entry(uint8_t* h, unsigned i) {
  return h + header::kFlagNames + (i % header::kFlagCount) * header::kFlagNameSize;
}
// For k = 1 this reads from byte 128 + 24 + 15 = 167. The text is shorter than 3 characters when a
// 0 byte comes first.
std::string user_event_short3(const uint8_t* h, unsigned k) {
  return user_event_part(h, k, kUserEventShort3, 3);
}
std::string user_event_short2(const uint8_t* h, unsigned k) {
  return user_event_part(h, k, kUserEventShort2, 2);
}
}  // namespace header_fields

}  // namespace recstore
