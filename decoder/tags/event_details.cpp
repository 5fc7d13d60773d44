// The lines that complete an event: DATE (also the date of a change and the
// header's creation date), PLAC and TEMP (a temple is kept as the place), and
// QUAY, the certainty of the event's date (under the event, or under its
// source citation as GEDCOM 5.5 has it).
#include "decoder/coders/date_parser.h"
#include "decoder/coders/place_coder.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/event_forms.h"
#include "decoder/tags/individual.h"
#include "decoder/tags/tag_table.h"
#include "recstore/dates.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

constexpr const char* kFileCreated = "File created: ";

// A place is taken from the first 79 characters of its line.
constexpr size_t kPlaceMax = 79;

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

}  // namespace

void handle_date(Decoder& d) {
  if (!not_level_zero(d)) {
    d.pending.kind = ContextKind::None;
    return;
  }
  LevelEntry parent = parent_entry(d);
  d.pending.record = parent.record;
  uint8_t* slot = events::opened_slot(d, parent);
  if (slot != nullptr) {
    // A date below the event replaces one its line gave; the certainty in the
    // slot (a QUAY line above, or the default) is where the parser starts.
    const char* rest = coders::parse_date(d.coder_host, slot);
    if (rest != nullptr && *rest != '\0') report(d, msg::kCharactersAfterDate, rest);
  } else if (parent.kind == ContextKind::Header) {
    echo_value(d, kFileCreated);
  } else if (parent.kind == ContextKind::RecordChange || parent.kind == ContextKind::FamilyChange) {
    change_date(d, parent);
  } else {
    report(d, msg::kDateMisplaced, d.line.tag);
    skip_rest_of_line(d);
  }
  d.pending.kind = ContextKind::None;
}

void handle_plac(Decoder& d) {
  if (!not_level_zero(d)) return;
  LevelEntry parent = parent_entry(d);
  d.pending.record = parent.record;
  uint8_t* slot = events::opened_slot(d, parent);
  if (slot == nullptr) {
    report(d, msg::kPlaceMisplaced, d.line.tag);
    skip_rest_of_line(d);
    return;
  }
  char text[kPlaceMax + 1];
  size_t length = 0;
  for (uint16_t c = read_char(d, CharMode::InLine); !is_line_end(c);
       c = read_char(d, CharMode::InLine)) {
    if (length < kPlaceMax) text[length++] = static_cast<char>(c);
  }
  text[length] = '\0';
  coders::place_code(d.coder_host, d.store, slot, text);
}

void handle_quay(Decoder& d) {
  uint16_t c = read_char(d, CharMode::InLine);
  while (!is_line_end(c) && (c < '0' || c > '9')) c = read_char(d, CharMode::InLine);
  if (c < '0' || c > '3') {
    report(d, msg::kBadQuay, d.line.tag);
    return;
  }
  uint8_t* slot = not_level_zero(d) ? events::opened_slot(d, parent_entry(d)) : nullptr;
  // GEDCOM 5.5 keeps the certainty under the event's source citation.
  if (slot == nullptr && d.line.level >= 2 && parent_entry(d).kind == ContextKind::Source) {
    slot = events::opened_slot(d, d.levels.at(d.line.level - 2u));
  }
  if (slot == nullptr) {
    report(d, msg::kQuayMisplaced, d.line.tag);
    return;
  }
  recstore::set_date_sure(recstore::slot_fields::date(slot), static_cast<uint8_t>(c - '0'));
}

}  // namespace decoder
