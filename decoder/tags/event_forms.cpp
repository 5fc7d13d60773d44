// The event forms shared by the event tags' handlers.
#include "decoder/tags/event_forms.h"

#include "decoder/coders/date_parser.h"
#include "decoder/coders/place_coder.h"
#include "decoder/messages.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/event_slots.h"
#include "decoder/tags/individual_access.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace events {
namespace {

namespace fmt = recstore;
using SlotClaim = int (*)(uint16_t type, uint8_t* record);

// The status date BIC: year 1, month index 0, day 1 (status word 1).
constexpr fmt::DateParts kBicDate{1, 0, 1, 0};
// Slot 1's kind code when no event holds it.
constexpr uint8_t kSlot1Unassigned = 3;

// A slot just claimed gets the default certainty, and nothing else, in its
// date's third byte: that byte is what keeps a claimed slot 0 taken.
void write_default_sure(const Decoder& d, uint8_t* slot) {
  fmt::reset_date_byte2(fmt::slot_fields::date(slot), static_cast<uint8_t>(d.options.default_sure));
}

int claim(const EventRule& rule, SlotClaim claim_slot, uint8_t* record) {
  for (uint16_t type : rule.types) {
    if (type == 0) break;
    int slot = claim_slot(type, record);
    if (slot >= 0) return slot;
  }
  return -1;
}

// Claims a slot of the parent individual's Subject and opens the event;
// the slot's address, or null (after the rule's message when no slot was
// free). The caller has checked the parent.
uint8_t* open_individual_event(Decoder& d, const EventRule& rule) {
  LevelEntry parent = parent_entry(d);
  d.pending.record = parent.record;
  uint8_t* subject = tag_access::subject_or_null(d, parent.record);
  if (subject == nullptr) return nullptr;
  int slot = claim(rule, &subject_slot, subject);
  if (slot < 0) {
    if (rule.no_slot) report(d, *rule.no_slot, d.line.tag);
    return nullptr;
  }
  uint8_t* at = fmt::subject_fields::slot(subject, static_cast<unsigned>(slot));
  write_default_sure(d, at);
  d.pending.kind = ContextKind::IndividualEvent;
  d.pending.slot = static_cast<int16_t>(slot);
  return at;
}

// The date on the event line itself; what follows the date is the place.
void read_date_and_place(Decoder& d, uint8_t* slot) {
  const char* rest = coders::parse_date(d.coder_host, slot);
  if (rest != nullptr && *rest != '\0') coders::place_code(d.coder_host, d.store, slot, rest);
}

}  // namespace

void dated_event(Decoder& d, const EventRule& rule) {
  if (!parent_is(d, ContextKind::Individual)) return;
  uint8_t* slot = open_individual_event(d, rule);
  if (slot != nullptr) read_date_and_place(d, slot);
}

bool plain_event(Decoder& d, const EventRule& rule) {
  expect_no_value(d);
  if (!parent_is(d, ContextKind::Individual)) return false;
  return open_individual_event(d, rule) != nullptr;
}

void residence_event(Decoder& d, const EventRule& rule) {
  expect_no_value(d);
  if (!parent_is(d, ContextKind::Individual)) return;
  // Only the living mark of an LVG line gives way. A residence holds the same
  // kind code, but a second residence must not take its slot and overwrite
  // its date and place: it finds no slot, like any other event.
  uint8_t* subject = tag_access::subject_or_null(d, parent_entry(d).record);
  if (subject != nullptr && holds_bare_living_mark(subject)) {
    fmt::set_subject_slot_code(subject, 1, kSlot1Unassigned);
  }
  open_individual_event(d, rule);
}

void covenant_event(Decoder& d, const EventRule& rule) {
  expect_no_value(d);
  if (!parent_is(d, ContextKind::Individual)) return;
  uint8_t* slot = open_individual_event(d, rule);
  if (slot == nullptr) return;
  fmt::DateParts date = kBicDate;
  date.sure = static_cast<uint8_t>(d.options.default_sure);
  fmt::pack_date(fmt::slot_fields::date(slot), date);
}

void family_event(Decoder& d, FamilyForm form, const EventRule& rule) {
  if (form == FamilyForm::Plain) expect_no_value(d);
  if (!parent_is(d, ContextKind::Family)) return;
  LevelEntry parent = parent_entry(d);
  d.pending.record = parent.record;
  uint8_t* marriage = tag_access::family_marriage(d, parent.record);
  if (marriage == nullptr) {
    if (rule.non_married) report(d, *rule.non_married, d.line.tag);
    return;
  }
  int slot = claim(rule, &marriage_slot, marriage);
  if (slot < 0) {
    if (rule.no_slot) report(d, *rule.no_slot, d.line.tag);
    return;
  }
  uint8_t* at = fmt::marriage_fields::slot(marriage, static_cast<unsigned>(slot));
  write_default_sure(d, at);
  d.pending.kind = ContextKind::FamilyEvent;
  d.pending.slot = static_cast<int16_t>(slot);
  if (form == FamilyForm::Dated) read_date_and_place(d, at);
}

uint8_t* opened_slot(Decoder& d, const LevelEntry& entry) {
  if (entry.slot < 0) return nullptr;
  unsigned slot = static_cast<unsigned>(entry.slot);
  if (entry.kind == ContextKind::IndividualEvent) {
    if (slot >= fmt::subject::kSlotCount) return nullptr;
    uint8_t* subject = tag_access::subject_or_null(d, entry.record);
    return subject != nullptr ? fmt::subject_fields::slot(subject, slot) : nullptr;
  }
  if (entry.kind == ContextKind::FamilyEvent) {
    if (slot >= fmt::marriage::kSlotCount) return nullptr;
    uint8_t* marriage = tag_access::family_marriage(d, entry.record);
    return marriage != nullptr ? fmt::marriage_fields::slot(marriage, slot) : nullptr;
  }
  return nullptr;
}

}  // namespace events
}  // namespace decoder
