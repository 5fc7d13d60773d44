/*
 * Turns stored records and packed fields into short readable texts. Record numbers go through the
 * store's lookups, 16-byte texts through cleaned(), and packed dates through the recstore
 * unpackers before they are worded here. Chunks, notes and subjects that cannot be fetched become
 * a notice inside the text instead of an error to the caller. Footnotes take the longest path:
 * footnote_text walks the words in order and passes them to word_text, note_ref or subject_ref by
 * value range, carrying an escape and its comma over to the following word.
 */
#include "tools/dump_text.h"

#include <cstdio>
#include <cstring>

#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/places.h"
#include "recstore/texts.h"

namespace edbtool {
namespace {

using recstore::RecordKind;
namespace fn = recstore::footnote;

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// GEDCOM tags of EventTypes 1 to 45 (39-44 are the user events); "" = none.
constexpr const char* kEventTags[46] = {
    "",     "ADOP", "ANUL", "BAPM", "BIRT", "BIRT", "BAPL", "BURI", "BARM", "CENS", "CHR", "CONF",
    "FCOM", "DEAT", "DEAT", "DIVF", "DIV",  "EMPL", "ENGA", "ENDL", "",     "",     "",    "",
    "DIV",  "GRAD", "IMMI", "MARR", "MARR", "MARB", "MARC", "MARL", "PASL", "PROB", "LVG", "RETI",
    "SLGC", "MARS", "SLGS", "EVEN", "EVEN", "EVEN", "EVEN", "EVEN", "EVEN", "BIC"};

std::string number(unsigned v) { return std::to_string(v); }

// Up to 16 bytes of text, accents as plain letters.
std::string cleaned(const uint8_t* bytes) {
  // The extra byte ends a text that fills all 16 and so has no 0 of its own. The copy always reads
  // 16 bytes, so callers must supply that many; clean_text then works on the copy, not on the
  // caller's bytes.
  char buf[17];
  std::memcpy(buf, bytes, 16);
  buf[16] = 0;
  recstore::clean_text(buf, recstore::kCleanAscii, 16);
  return buf;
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

// Collects the top bit of each byte, the first byte giving the most significant bit. With bit 7
// set only in the last and third last bytes, the link is 5.
uint16_t place_entry_link(const uint8_t* entry) {
  uint16_t link = 0;
  for (unsigned i = 0; i < recstore::place::kSize; ++i) {
    link = static_cast<uint16_t>((link << 1) | (entry[i] >> 7));
  }
  return link;
}

std::string place_entry_text(recstore::RecordStore& store, uint16_t n) {
  // The zeroed array pads a short part to the 16 bytes that cleaned() reads; a longer part is cut.
  uint8_t bytes[16] = {};
  std::string raw = recstore::place_part_text(store, n);
  std::memcpy(bytes, raw.data(), raw.size() < 16 ? raw.size() : 16);
  return cleaned(bytes);
}

std::string place_text(recstore::RecordStore& store, uint16_t n) {
  std::string text;
  for (uint16_t part : recstore::place_chain(store, n)) {
    if (part == 0) break;
    if (!text.empty()) text += ", ";
    text += place_entry_text(store, part);
  }
  return text;
}

std::string date_text(const uint8_t* date) {
  if (recstore::date_is_empty(date)) return "no date";
  // Status 0 means none; the others count from 1, hence s - 1. Testing it before unpacking keeps
  // status dates out of the day and month wording.
  if (unsigned s = recstore::date_status(date))
    return std::string("status ") + recstore::kStatusWords[s - 1];
  recstore::DateParts d = recstore::unpack_date(date);
  std::string year = number(d.year);
  // Day 31 is special only together with one of these month indexes; with any other index the
  // switch is left and the day is printed as it stands.
  if (d.day == 31) {
    switch (d.month_index) {
      case recstore::kYearOnlyMonth:
        return year;
      case recstore::kBefMonth:
        return "BEF " + year;
      case recstore::kAbtMonth:
        return "ABT " + year;
      case recstore::kAftMonth:
        return "AFT " + year;
      case recstore::kEstMonth:
        return "EST " + year;
      default:
        break;
    }
  }
  // Day 0 is left out: day 0, month index 2 and year 1850 give "MAR 1850".
  std::string text = d.day != 0 ? number(d.day) + " " : "";
  // A hostile month index beyond DEC is shown as a number.
  text += d.month_index < 12 ? kMonths[d.month_index] : "month" + number(d.month_index);
  return text + " " + year;
}

std::string short_date_text(const uint8_t* field) {
  if (!recstore::short_date_present(field)) return "";
  recstore::ShortDateParts d = recstore::unpack_short_date(field);
  std::string month = d.month_index < 12 ? kMonths[d.month_index] : "month" + number(d.month_index);
  return number(d.day) + " " + month + " " + number(d.year);
}

// Types from 46 up get the same "" as types without a tag, which keeps the index inside the table.
const char* event_tag(uint16_t type) { return type < 46 ? kEventTags[type] : ""; }

// Works from hundreds to units, taking the largest pieces first. 1994 gives "m" (994 left), "cm"
// (94 left), "xc" (4 left) and "iv", so "mcmxciv".
std::string roman(unsigned n, bool upper) {
  struct Step {
    char ten, five, one;
    unsigned unit;
  };
  constexpr Step kSteps[3] = {{'m', 'd', 'c', 100}, {'c', 'l', 'x', 10}, {'x', 'v', 'i', 1}};
  std::string out;
  for (const Step& s : kSteps) {
    while (n >= 10 * s.unit) {
      out += s.ten;
      n -= 10 * s.unit;
    }
    if (n >= 9 * s.unit) {
      out += s.one;
      out += s.ten;
      n -= 9 * s.unit;
    }
    if (n >= 5 * s.unit) {
      out += s.five;
      n -= 5 * s.unit;
    }
    if (n >= 4 * s.unit) {
      out += s.one;
      out += s.five;
      n -= 4 * s.unit;
    }
  }
  // At most 3 is left here. In the earlier steps such a rest is written by the next step's loop,
  // as the three c's of 300.
  out.append(n, 'i');
  if (upper) {
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

namespace {

std::string subject_ref(recstore::RecordStore& store, uint16_t n) {
  const uint8_t* s = store.record_ptr(RecordKind::Subject, n);
  if (s == nullptr) return "[subject " + number(n) + " missing]";
  return std::string(recstore::is_title_record(s) ? "[title " : "[subject ") + number(n) + "]";
}

std::string note_ref(recstore::RecordStore& store, uint16_t n) {
  const uint8_t* t = store.fetch_text16(RecordKind::NoteChunk, n);
  if (t == nullptr) return "[note " + number(n) + " missing]";
  return cleaned(t);
}

// The tests climb through the value ranges, so their order matters: each relies on smaller values
// having returned already. Subtracting the range's base gives the number, so kRomanUpper + 4
// becomes "IV".
std::string word_text(const recstore::TokenDictionary* dict, uint16_t v) {
  if (v <= fn::kNumberMax) return number(v);
  if (v < fn::kRomanLower) return roman(v - fn::kRomanUpper, true);
  if (v <= fn::kRomanLowerEnd) return roman(v - fn::kRomanLower, false);
  if (v <= fn::kTokenEnd) {
    uint16_t k = static_cast<uint16_t>(v - fn::kTokenBase);
    const char* t = dict != nullptr ? dict->token_text(k) : nullptr;
    if (t != nullptr) return t;
    // Only a loaded dictionary can show that a token lies beyond it; without one the bare number
    // is printed.
    return "token " + number(k) + (dict != nullptr ? " (beyond the dictionary)" : "");
  }
  return "[DEL]";  // 16381
}

}  // namespace

std::string footnote_text(recstore::RecordStore& store, const recstore::TokenDictionary* dict,
                          const uint8_t* footnote) {
  std::string out;
  uint16_t escape = 0;
  bool comma = false;  // the escape word's comma bit belongs to the escaped item
  // Zero words at the end are dropped, so an all-zero footnote gives "" rather than a row of line
  // break marks.
  unsigned last = fn::kWords;
  while (last > 0 && recstore::footnote_word(footnote, last - 1) == 0) --last;
  for (unsigned i = 0; i < last; ++i) {
    uint16_t w = recstore::footnote_word(footnote, i);
    uint16_t v = w & fn::kValueMask;
    std::string item;
    // A pending escape is tested first, so the word after it is never taken for a line break or a
    // range value: after a note escape, 40000 means note 40000.
    if (escape != 0) {
      // The escaped number is the whole word, bit 15 included.
      item = escape == fn::kEscapeNote ? note_ref(store, w) : subject_ref(store, w);
      escape = 0;
    } else if (w == 0) {
      item = "|";  // a zero word inside the footnote only breaks the line
    } else if (v == fn::kEscapeNote || v == fn::kEscapeSubject) {
      escape = v;
      comma = (w & fn::kCommaBit) != 0;
      // Skipping the rest of the loop keeps the comma flag, which the reset at the loop's end
      // would clear, until the escaped item is written.
      continue;
    } else if (v < fn::kEscapeNote) {
      item = word_text(dict, v);
      comma = (w & fn::kCommaBit) != 0;
    } else if (v <= fn::kNoteEnd) {
      item = note_ref(store, static_cast<uint16_t>(v - fn::kNoteBase));
      comma = (w & fn::kCommaBit) != 0;
    } else if (v <= fn::kSubjectEnd) {
      item = subject_ref(store, static_cast<uint16_t>(v - fn::kSubjectBase));
      comma = (w & fn::kCommaBit) != 0;
    } else {
      item = "[skip " + number(v) + "]";
      comma = false;
    }
    if (!out.empty()) out += ' ';
    out += item;
    if (comma) out += ',';
    comma = false;
  }
  // The escape was the last nonzero word, so no item was written for it.
  if (escape != 0) out += (out.empty() ? "" : " ") + std::string("[escape without a number]");
  return out;
}

}  // namespace edbtool
