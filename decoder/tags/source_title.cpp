// Title records: the title of a source (TITL at level 0 or under a source)
// is a blank Subject that holds the title as its name, and AUTH, REPO,
// PUBL, SERS, CALN and ABBR fill the fields that a title record does not
// otherwise use. Under an individual or its NAME a TITL line is a personal
// title instead (decoder/tags/individual.h).
#include <string>

#include "decoder/coders/name_coder.h"
#include "decoder/coders/place_coder.h"
#include "decoder/message_table.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/footnote_join.h"
#include "decoder/tags/individual.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "decoder/xref.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using tag_access::subject_or_null;

constexpr size_t kPlaceTextMax = 79;  // characters of a PUBL or SERS value

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

void code_name_into(Decoder& d, uint16_t subject) {
  coders::code_name(d.coder_host, d.store, subject_ptr(d, subject));
}

// The title record a TITL line names: by pointer, by the line's own
// identifier, or a new one with the value as its title.
uint16_t title_record(Decoder& d) {
  if (value_is_pointer(d)) {
    const uint16_t found = find_xref(d, XrefKind::Titl, XrefKind::None, read_pointer(d));
    if (found != kNoRecord) return found;
  }
  uint16_t record = kNoRecord;
  if (d.line.xref[0] != '\0') record = find_xref(d, XrefKind::Titl, XrefKind::None, d.line.xref);
  if (record == kNoRecord) record = new_blank_subject(d);
  code_name_into(d, record);
  return record;
}

// The title record the line stands under, after parent_is(Title); null
// when the check fails.
uint8_t* parent_title(Decoder& d) {
  if (!parent_is(d, ContextKind::Title)) return nullptr;
  return subject_or_null(d, parent_entry(d).record);
}

// AUTH and REPO: an individual (or, by pointer, a title record) linked from
// the title record's `father` or `mother` field.
void title_person(Decoder& d, void (*set_field)(uint8_t*, uint16_t)) {
  d.pending.record = 0;
  if (!parent_is(d, ContextKind::Title)) return;
  const uint16_t title = parent_entry(d).record;
  // GEDCOM 5.5's REPO may have no value: its CALN lines below it belong to
  // the title record.
  if (d.gedcom55 && set_field == recstore::subject_fields::set_repository &&
      is_line_end(read_char(d, CharMode::Peek))) {
    d.pending = parent_entry(d);
    return;
  }
  uint16_t person = 0;
  if (value_is_pointer(d)) {
    person = find_xref(d, XrefKind::Indi, XrefKind::Titl, read_pointer(d));
    if (person == kNoRecord) person = 0;
  } else {
    person = new_subject(d);
    code_name_into(d, person);
  }
  d.pending.record = person;
  if (person == 0) return;
  // Fetched after the new Subject is made: making one may move the page.
  uint8_t* record = subject_or_null(d, title);
  if (record == nullptr) return;
  set_field(record, person);
  d.pending.kind = ContextKind::Individual;
}

// PUBL and SERS: the value as a place, in the given event slot's `place`.
void title_place(Decoder& d, unsigned slot) {
  if (!parent_is(d, ContextKind::Title)) return;
  std::string text;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (text.size() < kPlaceTextMax) text.push_back(static_cast<char>(c));
  }
  uint8_t* record = subject_or_null(d, parent_entry(d).record);
  if (record == nullptr) return;
  coders::place_code(d.coder_host, d.store, recstore::subject_fields::slot(record, slot),
                     text.c_str());
}

}  // namespace

void handle_titl(Decoder& d) {
  const LevelEntry parent = parent_entry(d);
  if (parent.kind == ContextKind::Individual || parent.kind == ContextKind::Name) {
    personal_title(d);
    return;
  }
  const bool top = d.line.level == 0;
  if (d.gedcom55 && !top && !value_is_pointer(d)) {
    // GEDCOM 5.5 gives a source record its title in TITL: the footnote's
    // text, as the source line's value is in the old dialect. After a RIN
    // the source stands for a title record, and TITL is that one's title.
    if (parent.kind == ContextKind::Title) {
      // A later source naming the same title record repeats its title; the
      // name coder would clear the call number that shares its words.
      uint8_t* record = subject_or_null(d, parent.record);
      if (record != nullptr && recstore::subject_fields::name_word(record, 0) == 0) {
        code_name_into(d, parent.record);
      } else {
        skip_rest_of_line(d);
      }
      d.pending = parent;
      return;
    }
    if (parent.kind == ContextKind::Source && d.line.level == 1) {
      take_footnote_text(d, parent.record, true);
      d.titled_source = parent.record;
      return;
    }
  }
  if (!top && parent.kind != ContextKind::Source) return;
  const uint16_t record = title_record(d);
  d.pending.kind = ContextKind::Title;
  d.pending.record = record;
  if (!top) {
    add_footnote_reference(d, parent.record, record, msg::kTitleReferenceTooLong);
  }
}

void handle_auth(Decoder& d) { title_person(d, recstore::subject_fields::set_author); }
void handle_repo(Decoder& d) { title_person(d, recstore::subject_fields::set_repository); }

void handle_publ(Decoder& d) { title_place(d, 0); }
void handle_sers(Decoder& d) { title_place(d, 1); }

void handle_caln(Decoder& d) {
  uint8_t* record = parent_title(d);
  if (record != nullptr) coders::code_occupation(d.coder_host, d.store, record);
}

void handle_abbr(Decoder& d) {
  uint8_t* record = parent_title(d);
  if (record == nullptr) return;
  // OR-ed in, so that a second ABBR line mixes its bits with the first's;
  // characters after the 24th stay on the line.
  for (unsigned i = 0; i < recstore::subject_fields::kAbbreviationSize; ++i) {
    const uint16_t c = read_char(d, CharMode::InLine);
    if (is_line_end(c)) return;
    const uint8_t before = recstore::subject_fields::abbreviation_byte(record, i);
    recstore::subject_fields::set_abbreviation_byte(record, i, static_cast<uint8_t>(before | c));
  }
}

}  // namespace decoder
