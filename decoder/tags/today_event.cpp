// The events of today's dialect without a slot kind of their own: each is
// stored in the user event its kind got after pass 1 (decoder/today_events.h),
// in that user event's one slot, with its date, place, source and certainty
// as every event.
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/summary.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/event_forms.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "decoder/today_events.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

namespace fmt = recstore;

// The kind code of a user event in its slot.
constexpr uint8_t kUserEventCode = 7;

// Claims user event k's slot in `record` and opens the event; false when an
// event holds the slot or one of the old dialect claims it later.
bool open_user_event(Decoder& d, EventSide side, uint16_t number, uint8_t* record, unsigned k) {
  const bool family = side == EventSide::Family;
  const unsigned slot = user_event_slot(k);
  if (!event_slot_free(record, family, slot) || d.today.reserved(side, number, slot)) return false;
  uint8_t* at;
  if (family) {
    fmt::set_marriage_slot_code(record, slot, kUserEventCode);
    at = fmt::marriage_fields::slot(record, slot);
  } else {
    fmt::set_subject_slot_code(record, slot, kUserEventCode);
    at = fmt::subject_fields::slot(record, slot);
  }
  fmt::reset_date_byte2(fmt::slot_fields::date(at), static_cast<uint8_t>(d.options.default_sure));
  d.pending.kind = family ? ContextKind::FamilyEvent : ContextKind::IndividualEvent;
  d.pending.slot = static_cast<int16_t>(slot);
  return true;
}

// An event not kept for want of a user event or a free slot: the message
// names its kind, and so does the summary.
void not_kept(Decoder& d, msg::Id id, uint16_t kind) {
  const char* name = kind != kNoKind ? d.today.kind_name(kind).c_str() : d.line.tag;
  report(d, id, name);
  if (d.summary != nullptr) d.summary->event_not_kept(id, name);
}

}  // namespace

void handle_today_event(Decoder& d) {
  expect_no_value(d);
  if (!not_level_zero(d)) return;
  const LevelEntry parent = parent_entry(d);
  EventSide side;
  if (parent.kind == ContextKind::Individual) {
    side = EventSide::Individual;
  } else if (parent.kind == ContextKind::Family) {
    side = EventSide::Family;
  } else {
    report(d, msg::kWrongParent, d.line.tag);
    return;
  }
  d.pending.record = parent.record;
  const uint16_t kind = d.today.kind_at(d.line.line_number);
  const int k = d.today.user_event(side, kind);
  if (k < 0) {
    not_kept(d, msg::kNoUserEvent, kind);
    return;
  }
  if (side == EventSide::Individual) {
    uint8_t* subject = tag_access::subject_or_null(d, parent.record);
    if (subject == nullptr) return;
    if (!open_user_event(d, side, parent.record, subject, static_cast<unsigned>(k))) {
      not_kept(d, msg::kIndividualEventConflict, kind);
    }
    return;
  }
  uint8_t* marriage = tag_access::family_marriage(d, parent.record);
  if (marriage == nullptr) {
    report(d, msg::kFamilyEventNotMarried, d.line.tag);
    return;
  }
  if (!open_user_event(d, side, parent.record, marriage, static_cast<unsigned>(k))) {
    not_kept(d, msg::kFamilyEventConflict, kind);
  }
}

// A TYPE line below an event of today's dialect named its kind in pass 1:
// nothing is left to read. Below a later NAME it is the kind of name.
// Anywhere else the tag is unknown, as before gedimp read it.
void handle_type(Decoder& d) {
  if (!d.today.names_a_kind(d.line.line_number) && !take_name_type(d)) {
    report(d, msg::kUnidentifiedTag, d.line.tag);
  }
  skip_rest_of_line(d);
}

}  // namespace decoder
