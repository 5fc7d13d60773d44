// The decoder's coders of NAME-like values, occupations and sex codes: they
// read the rest of the current line through the host and store into a
// Subject.
//
// Address rule: a Subject's address (physical page 0) stays valid while
// NameChunk texts are interned, so `subject` may be held across the calls
// below; chunk addresses are never held.
#pragma once

#include <cstdint>

#include "decoder/coders/coder_host.h"
#include "recstore/store.h"
#include "recstore/texts.h"

namespace decoder {
namespace coders {

// A name: up to five words, those between "/" marks the surname. Stores the
// words' NameChunk numbers and the surname form; the occupation
// (name_words[5]) is cleared. A value without words leaves the Subject as it
// was. Characters after the fifth word stay unread. Words beyond 60
// characters in all report 321 and are dropped. A record store failure is a
// fatal stop (severity 4).
// REQUIRES: `subject` is the address of a Subject record.
void code_name(CoderHost& host, recstore::RecordStore& store, uint8_t* subject);

// The words of a person's name as read to the end of the value: each word's
// first 16 characters and whether it began inside the surname marks. Only
// the first five surname words and the first five given-name words can be
// kept; the others are counted.
struct PersonName {
  struct Word {
    char text[recstore::chunk::kTextMax + 1];
    unsigned length;
    unsigned position;  // among all the words of the value
  };
  Word surname[5];
  Word given[5];
  unsigned surname_count = 0;
  unsigned given_count = 0;
  unsigned beyond = 0;  // words past those, dropped in any case
  bool empty() const { return surname_count + given_count + beyond == 0; }
};

// Reads the rest of the value as a person's name, words as code_name takes
// them (with /L's initial capitals), all of them.
PersonName read_person_name(CoderHost& host);

// Stores a person's name like code_name, but a name with more words than fit
// (five, of 60 characters and word ends in all) keeps its surname: the
// surname words are kept first, then the given names in order while they
// fit; each word dropped reports 321. A name that fits is stored exactly as
// code_name stores it. A name without words leaves the Subject as it was.
// REQUIRES: `subject` is the address of a Subject record.
void store_person_name(CoderHost& host, recstore::RecordStore& store, uint8_t* subject,
                       const PersonName& name);

// read_person_name, then store_person_name: for NAME lines and the names
// given on INDI, HUSB, WIFE, CHIL, FATH and MOTH lines. Titles and
// submitters keep code_name.
void code_person_name(CoderHost& host, recstore::RecordStore& store, uint8_t* subject);

// An occupation: up to 16 characters (blanks become "_"; the rest stays on
// the line) into name_words[5]; an empty value stores 0. A record store
// failure reports 351 and stores nothing.
// REQUIRES: `subject` is the Subject the caller resolved (the parent line's).
void code_occupation(CoderHost& host, recstore::RecordStore& store, uint8_t* subject);

// A sex code: the last M, F or U of the value wins; F sets `female`, M
// changes nothing; U, and a value without any of them, set birth_status 3
// (the sex is unknown); such a value reports 301 unless it is empty or
// GEDCOM 7's X. Bits are only ever set.
void code_sex(CoderHost& host, uint8_t* subject);

}  // namespace coders
}  // namespace decoder
