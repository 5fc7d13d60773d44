/*
 * Turns packed database fields into the strings the dump prints. Chunk, note and place texts all
 * pass through one 16-byte cleaning step that ends in UTF-8, while dates and footnote words are
 * first classified by recstore and then worded here. A missing chunk, note or subject becomes a
 * mark in the text instead of an error, so the caller can print the result as it is. Bytes found
 * in the store are turned into a string before the next lookup, because a pointer into the store
 * may not outlast it.
 */
#include "tools/dump_text.h"

#include <cstdio>
#include <cstring>

#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/event_tags.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/texts.h"
#include "recstore/unicode.h"

namespace edbtool {
namespace {

using recstore::RecordKind;
namespace fn = recstore::footnote;

// The user events are shown as EVEN with their names.
constexpr const char* kUserEventTag = "EVEN";

std::string number(unsigned v) { return std::to_string(v); }

// A hostile month index beyond DEC is shown as a number.
std::string month_text(unsigned index) {
  // The index counts from 0: 2 gives the third month name, and 12 gives "month12".
  return index < 12 ? recstore::kMonthNames[index] : "month" + number(index);
}

// Up to 16 bytes of text (its last character marked by bit 7), AccentCodes
// as their UTF-8 letters.
std::string cleaned(const uint8_t* bytes) {
  char buf[17];
  // Always reads 16 bytes, however short the text is, so the caller must supply that many. The
  // 17th byte ends a text that fills all 16.
  std::memcpy(buf, bytes, 16);
  buf[16] = 0;
  recstore::clean_text(buf, recstore::kCleanKeep, 16);
  std::string text;
  recstore::append_text_utf8(&text, buf);
  return text;
}

}  // namespace

std::string chunk_text(recstore::RecordStore& store, RecordKind kind, uint16_t n) {
  if (n == 0) return "";
  const uint8_t* t = store.fetch_text16(kind, n);
  if (t == nullptr) return "<missing " + number(n) + ">";
  return cleaned(t);
}

std::string chunk_ref(recstore::RecordStore& store, RecordKind kind, uint16_t n) {
  if (n == 0) return "-";
  return number(n) + " \"" + chunk_text(store, kind, n) + "\"";
}

// The link is spread over bit 7 of the entry's bytes, the first byte giving the highest bit. If
// only the last byte and the third from last have it set, the link is binary 101, or 5.
uint16_t place_entry_link(const uint8_t* entry) {
  uint16_t link = 0;
  for (unsigned i = 0; i < recstore::place::kSize; ++i) {
    link = static_cast<uint16_t>((link << 1) | (entry[i] >> 7));
  }
  return link;
}

std::string place_entry_text(recstore::RecordStore& store, uint16_t n) {
  uint8_t bytes[16] = {};
  std::string raw = recstore::place_part_text(store, n);
  // The part text may be shorter than the 16 bytes cleaned() reads, so it is laid over a zeroed
  // buffer, and anything longer is cut.
  std::memcpy(bytes, raw.data(), raw.size() < 16 ? raw.size() : 16);
  return cleaned(bytes);
}

std::string place_text(recstore::RecordStore& store, uint16_t n) {
  std::string text;
  for (uint16_t part : recstore::place_chain(store, n)) {
    // A 0 in the chain marks its end, not a place.
    if (part == 0) break;
    if (!text.empty()) text += ", ";
    text += place_entry_text(store, part);
  }
  return text;
}

std::string date_text(const uint8_t* date) {
  const recstore::DateClass c = recstore::classify_date(date);
  const recstore::DateParts& d = c.parts;
  recstore::DateForm form = c.form;
  recstore::DateQualifier qualifier = c.qualifier;
  // The dump has always shown a day 31 of year 1 as the mark the same day
  // and month stand for in later years ("BEF 1"); it keeps doing so.
  if (form == recstore::DateForm::kFull && d.day == 31) {
    // Form and qualifier are local copies because the mark replaces them; the switch below then
    // words the date by the new form, while the year stays as stored.
    form = recstore::day31_mark(d.month_index, &qualifier);
  }
  std::string year = number(d.year);
  switch (form) {
    case recstore::DateForm::kEmpty:
      return "no date";
    case recstore::DateForm::kStatus:
      // Status numbers start at 1 and the word table at 0.
      return std::string("status ") + recstore::kStatusWords[c.status - 1];
    case recstore::DateForm::kYearAlone:
      return year;
    case recstore::DateForm::kQualified:
      return std::string(recstore::qualifier_word(qualifier)) + " " + year;
    case recstore::DateForm::kFull:
      break;
  }
  // Only kFull gets this far. Day 0 means the day is not known, so the text is "MAR 1850" instead
  // of "12 MAR 1850".
  std::string text = d.day != 0 ? number(d.day) + " " : "";
  return text + month_text(d.month_index) + " " + year;
}

std::string short_date_text(const uint8_t* field) {
  if (!recstore::short_date_present(field)) return "";
  recstore::ShortDateParts d = recstore::unpack_short_date(field);
  return number(d.day) + " " + month_text(d.month_index) + " " + number(d.year);
}

const char* event_tag(uint16_t type) {
  if (recstore::is_user_event(type)) return kUserEventTag;
  const char* tag = recstore::event_type_tag(type);
  // Never returns null, so print_slot can build a std::string from the result directly.
  return tag != nullptr ? tag : "";
}

namespace {

std::string subject_ref(recstore::RecordStore& store, uint16_t n) {
  const uint8_t* s = store.record_ptr(RecordKind::Subject, n);
  if (s == nullptr) return "[subject " + number(n) + " missing]";
  // Titles are subject records too, so the mark names which of the two the number leads to.
  return std::string(recstore::is_title_record(s) ? "[title " : "[subject ") + number(n) + "]";
}

std::string note_ref(recstore::RecordStore& store, uint16_t n) {
  // Fetches the text itself instead of calling chunk_text, so that a missing note gets a mark in
  // the bracketed style of the other footnote items.
  const uint8_t* t = store.fetch_text16(RecordKind::NoteChunk, n);
  if (t == nullptr) return "[note " + number(n) + " missing]";
  return cleaned(t);
}

std::string word_text(const recstore::TokenDictionary* dict, uint16_t v) {
  // The empty word of two separators in a row is shown as 0.
  if (v == 0) return number(0);
  std::string text;
  // When this fails, the word is a token without a text at hand, and its number is shown instead:
  // kTokenBase + 7 gives "token 7". The added remark appears only if a dictionary was loaded and
  // still lacks the word.
  if (recstore::footnote_word_text(v, dict, &text)) return text;
  const uint16_t k = static_cast<uint16_t>(v - fn::kTokenBase);
  return "token " + number(k) + (dict != nullptr ? " (beyond the dictionary)" : "");
}

}  // namespace

std::string footnote_text(recstore::RecordStore& store, const recstore::TokenDictionary* dict,
                          const uint8_t* footnote) {
  std::string out;
  // Carries an escape from one word to the next, so the words have to be read in order and each
  // exactly once.
  recstore::FootnoteEscape state;
  // Zero words at the end are padding and are cut off; those before the last used word stay. The
  // words A, 0, B and then zeros leave last at 3 and print as "A | B".
  unsigned last = fn::kWords;
  while (last > 0 && recstore::footnote_word(footnote, last - 1) == 0) --last;
  for (unsigned i = 0; i < last; ++i) {
    const uint16_t w = recstore::footnote_word(footnote, i);
    std::string item;
    bool comma = false;
    // After an escape, a zero is the number the escape was waiting for and not a line break, hence
    // the test of the state.
    if (w == 0 && state.escape == 0) {
      item = "|";  // a zero word inside the footnote only breaks the line
    } else {
      const recstore::FootnoteItem it = recstore::read_footnote_item(w, &state);
      switch (it.kind) {
        case recstore::FootnoteItemKind::kEscape:
          // The escape itself prints nothing, not even a space; the word after it completes the
          // item.
          continue;
        case recstore::FootnoteItemKind::kText:
          item = word_text(dict, it.number);
          comma = it.comma;
          break;
        case recstore::FootnoteItemKind::kNote:
          item = note_ref(store, it.number);
          comma = it.comma;
          break;
        case recstore::FootnoteItemKind::kSubject:
          item = subject_ref(store, it.number);
          comma = it.comma;
          break;
        case recstore::FootnoteItemKind::kNothing:
          item = "[skip " + number(recstore::word_value(w)) + "]";
          break;
      }
    }
    if (!out.empty()) out += ' ';
    out += item;
    if (comma) out += ',';
  }
  // Reached when the last used word is an escape. Zeros after it do not count as its number, since
  // they were already cut off as padding.
  if (state.escape != 0) out += (out.empty() ? "" : " ") + std::string("[escape without a number]");
  return out;
}

}  // namespace edbtool
