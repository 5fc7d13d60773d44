#include "decoder/coders/name_coder.h"

#include "decoder/message_table.h"
#include "platform/dcheck.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace decoder {
namespace coders {

using recstore::intern_text;
using recstore::NameWords;
using recstore::pack_name_words;
using recstore::RecordKind;
using recstore::RecordStore;
using recstore::StoreError;
using recstore::surname_form_of;
namespace chunk = recstore::chunk;

namespace {

constexpr int kLineEnd = 13;
constexpr int kEndOfInput = -1;
constexpr int kAtStandIn = 0x7F;  // a literal '@' while a line is read

constexpr unsigned kNameWordsMax = 5;  // name_words[0..4]; [5] is the occupation
constexpr unsigned kWordMax = chunk::kTextMax;
constexpr unsigned kNameTotalMax = 60;  // characters and word ends before 321
constexpr unsigned kOccupationWord = 5;

bool ends_input(int ch) { return ch == kLineEnd || ch == kEndOfInput; }

// The next character of a name's value as its words see it: '@' for the
// stand-in of a literal one, and a blank for a '/', which also enters or
// leaves the surname.
int next_name_char(CoderHost& host, bool* surname) {
  int ch = host.read_char();
  if (ch == kAtStandIn) ch = '@';
  if (ch == '/') {
    *surname = !*surname;
    ch = ' ';
  }
  return ch;
}

// A character after a word's first: /L lowers its capital letters.
unsigned char later_in_word(unsigned char c, bool initial_caps) {
  return initial_caps && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

void code_name(CoderHost& host, RecordStore& store, uint8_t* subject) {
  ORV_DCHECK(store.holds(RecordKind::Subject, subject));
  const bool initial_caps = host.settings().initial_caps;
  NameWords words;
  unsigned n = 0;    // words stored
  uint8_t mask = 0;  // bit k: word k began inside the surname marks
  bool surname = false;
  unsigned total = 0;  // characters kept and word ends so far
  char word[kWordMax + 1];
  unsigned len = 0;      // characters kept of the current word
  bool in_word = false;  // the current word has a character (kept or not)

  while (n < kNameWordsMax) {
    const int ch = next_name_char(host, &surname);
    if (ch != ' ' && !ends_input(ch)) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (!in_word) {
        in_word = true;
        mask = surname ? static_cast<uint8_t>(mask | (1u << n))
                       : static_cast<uint8_t>(mask & ~(1u << n));
      } else {
        c = later_in_word(c, initial_caps);
      }
      if (len < kWordMax) {
        word[len++] = static_cast<char>(c);
        ++total;
      }
      continue;
    }
    if (in_word) {
      if (total > kNameTotalMax) {
        // Once over the limit, every later word repeats the message.
        host.report(msg::kNameTooLong, nullptr);
      } else {
        word[len] = '\0';
        uint16_t number = 0;
        StoreError err = intern_text(store, RecordKind::NameChunk, word, &number);
        if (err != StoreError::kOk) host.fatal_store_error(err);
        words.words[n++] = number;
      }
      ++total;
      len = 0;
      in_word = false;
    }
    if (ends_input(ch)) break;
  }

  if (n == 0) return;
  words.form = surname_form_of(mask);
  pack_name_words(subject, words);  // name_words[5] (the occupation) becomes 0
}

PersonName read_person_name(CoderHost& host) {
  const bool initial_caps = host.settings().initial_caps;
  PersonName name;
  bool surname = false;
  PersonName::Word word;
  word.length = 0;
  bool in_word = false;
  bool word_in_surname = false;
  unsigned position = 0;
  for (;;) {
    const int ch = next_name_char(host, &surname);
    if (ch != ' ' && !ends_input(ch)) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (!in_word) {
        in_word = true;
        word_in_surname = surname;
      } else {
        c = later_in_word(c, initial_caps);
      }
      if (word.length < kWordMax) word.text[word.length++] = static_cast<char>(c);
      continue;
    }
    if (in_word) {
      word.text[word.length] = '\0';
      word.position = position++;
      unsigned& count = word_in_surname ? name.surname_count : name.given_count;
      PersonName::Word* kept = word_in_surname ? name.surname : name.given;
      if (count < kNameWordsMax) {
        kept[count++] = word;
      } else {
        ++name.beyond;
      }
      word.length = 0;
      in_word = false;
    }
    if (ends_input(ch)) break;
  }
  return name;
}

void store_person_name(CoderHost& host, RecordStore& store, uint8_t* subject,
                       const PersonName& name) {
  ORV_DCHECK(store.holds(RecordKind::Subject, subject));
  // A word costs its characters and its end; code_name stops storing once
  // the cost before a word's end passes 60.
  unsigned kept = 0;
  unsigned cost = 0;
  const auto fits = [&](const PersonName::Word& w) {
    return kept < kNameWordsMax && cost + w.length <= kNameTotalMax;
  };
  bool keep_surname[kNameWordsMax] = {};
  bool keep_given[kNameWordsMax] = {};
  for (unsigned i = 0; i < name.surname_count && fits(name.surname[i]); ++i) {
    keep_surname[i] = true;
    cost += name.surname[i].length + 1;
    ++kept;
  }
  for (unsigned i = 0; i < name.given_count && fits(name.given[i]); ++i) {
    keep_given[i] = true;
    cost += name.given[i].length + 1;
    ++kept;
  }
  const unsigned dropped = name.surname_count + name.given_count + name.beyond - kept;
  for (unsigned i = 0; i < dropped; ++i) host.report(msg::kNameTooLong, nullptr);
  if (kept == 0) return;

  // The kept words in the order of the value.
  NameWords words;
  uint8_t mask = 0;
  unsigned n = 0;
  unsigned s = 0, g = 0;
  while (n < kept) {
    while (s < name.surname_count && !keep_surname[s]) ++s;
    while (g < name.given_count && !keep_given[g]) ++g;
    const bool take_surname =
        s < name.surname_count &&
        (g >= name.given_count || name.surname[s].position < name.given[g].position);
    const PersonName::Word& w = take_surname ? name.surname[s++] : name.given[g++];
    uint16_t number = 0;
    StoreError err = intern_text(store, RecordKind::NameChunk, w.text, &number);
    if (err != StoreError::kOk) host.fatal_store_error(err);
    if (take_surname) mask = static_cast<uint8_t>(mask | (1u << n));
    words.words[n++] = number;
  }
  words.form = surname_form_of(mask);
  pack_name_words(subject, words);  // name_words[5] (the occupation) becomes 0
}

void code_person_name(CoderHost& host, RecordStore& store, uint8_t* subject) {
  store_person_name(host, store, subject, read_person_name(host));
}

void code_occupation(CoderHost& host, RecordStore& store, uint8_t* subject) {
  ORV_DCHECK(store.holds(RecordKind::Subject, subject));
  char text[kWordMax + 1];
  unsigned len = 0;
  while (len < kWordMax) {
    int ch = host.read_char();
    if (ends_input(ch)) break;
    if (ch == kAtStandIn) ch = '@';
    if (ch == ' ') ch = '_';  // one chunk text keeps the words together
    text[len++] = static_cast<char>(ch);
  }
  text[len] = '\0';
  uint16_t number = 0;
  if (intern_text(store, RecordKind::NameChunk, text, &number) != StoreError::kOk) {
    host.report(msg::kOccupationNotCoded, host.tag_name());
    return;
  }
  recstore::subject_fields::set_name_word(subject, kOccupationWord, number);
}

void code_sex(CoderHost& host, uint8_t* subject) {
  int last = 0;
  unsigned printed = 0;  // characters other than blanks
  bool x_alone = true;   // they are one X (GEDCOM 7's "does not fit")
  for (int ch = host.read_char(); !ends_input(ch); ch = host.read_char()) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    if (ch == 'M' || ch == 'F' || ch == 'U') last = ch;
    if (ch != ' ') x_alone = ++printed == 1 && ch == 'X';
  }
  if (last == 'F') {
    recstore::subject_fields::set_female(subject, true);
  } else if (last != 'M') {
    // U, X, an empty value and any other code: the sex is unknown.
    recstore::subject_fields::set_status(subject, recstore::SubjectStatus::kBirth,
                                         recstore::kBirthSexUnknown);
    if (last != 'U' && printed != 0 && !x_alone) host.report(msg::kUnrecognizedSex, nullptr);
  }
}

}  // namespace coders
}  // namespace decoder
