// Claiming event slots.
#include "decoder/tags/event_slots.h"

#include "platform/dcheck.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

// Slot 0 has no "unassigned" code: it is free while its kind is the first
// (birth, marriage) and it holds neither date nor place. The source bytes do
// not count; nor does the no-date marker of a new Subject's slot 0 (bits 4-3
// of the date's second byte).
bool slot0_empty(const uint8_t* slot) {
  return recstore::date_bits_clear(recstore::slot_fields::date(slot)) &&
         recstore::slot_fields::place(slot) == 0;
}

bool subject_slot_free(const uint8_t* subject, unsigned slot) {
  uint8_t code = recstore::subject_slot_code(subject, slot);
  if (slot == 0) return code == 0 && slot0_empty(recstore::subject_fields::slot(subject, 0));
  if (slot == 1) return code == 3;  // slot 1's codes are two bits: 3 is unassigned
  return code == recstore::kUnassignedKind;
}

bool marriage_slot_free(const uint8_t* marriage, unsigned slot) {
  uint8_t code = recstore::marriage_slot_code(marriage, slot);
  if (slot == 0) return code == 0 && slot0_empty(recstore::marriage_fields::slot(marriage, 0));
  return code == recstore::kUnassignedKind;
}

}  // namespace

int subject_slot(uint16_t type, uint8_t* subject) {
  ORV_DCHECK(subject != nullptr);
  for (const SlotRow& row : kSubjectSlotTable) {
    if (row.type != type || !subject_slot_free(subject, row.slot)) continue;
    recstore::set_subject_slot_code(subject, row.slot, row.code);
    return row.slot;
  }
  return -1;
}

int marriage_slot(uint16_t type, uint8_t* marriage) {
  ORV_DCHECK(marriage != nullptr);
  for (const SlotRow& row : kMarriageSlotTable) {
    if (row.type != type || !marriage_slot_free(marriage, row.slot)) continue;
    recstore::set_marriage_slot_code(marriage, row.slot, row.code);
    return row.slot;
  }
  return -1;
}

bool holds_bare_living_mark(const uint8_t* subject) {
  if (recstore::subject_slot_code(subject, 1) != 0) return false;
  return recstore::EventSlot::decode(recstore::subject_fields::slot(subject, 1)) ==
         recstore::EventSlot{};
}

}  // namespace decoder
