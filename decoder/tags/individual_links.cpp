// An individual's links: the families it is a spouse (FAMS) or a child
// (FAMC) in, and parents given directly (FATH, MOTH). Links are set only
// while empty; a different value already there is reported and kept.
#include "decoder/coders/name_coder.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "decoder/xref.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using tag_access::subject_or_null;

// FAMC: the child's father or mother becomes the family's spouse when it has
// none yet; a family without that spouse changes nothing.
void take_family_parent(Decoder& d, uint8_t* subject, bool mother, uint16_t parent,
                        msg::Id conflict) {
  if (parent == 0) return;
  uint16_t current = recstore::subject_fields::parent(subject, mother);
  if (current == 0) {
    recstore::subject_fields::set_parent(subject, mother, parent);
  } else if (current != parent) {
    report(d, conflict, d.line.tag);
  }
}

// FATH and MOTH: a pointer names the parent; any other value (an empty one
// too) is the name of a new individual.
void handle_parent(Decoder& d, bool mother) {
  d.pending.record = 0;
  if (!parent_is(d, ContextKind::Individual)) return;
  const uint16_t child = parent_entry(d).record;
  uint16_t parent = 0;
  if (value_is_pointer(d)) {
    parent = find_xref(d, XrefKind::Indi, XrefKind::None, read_pointer(d));
    if (parent == kNoRecord) parent = 0;
  } else {
    parent = new_subject(d);
    uint8_t* person = subject_ptr(d, parent);
    if (mother) recstore::subject_fields::set_female(person, true);
    coders::code_person_name(d.coder_host, d.store, person);
  }
  d.pending.record = parent;
  if (parent == 0) return;
  uint8_t* subject = subject_or_null(d, child);
  if (subject == nullptr) return;
  if (recstore::subject_fields::parent(subject, mother) != 0) {
    // A parent made from a name above stays in the database, unlinked.
    report(d, msg::kParentConflict, d.line.tag);
    return;
  }
  recstore::subject_fields::set_parent(subject, mother, parent);
  // The lines below describe the parent.
  d.pending.kind = ContextKind::Individual;
}

}  // namespace

void handle_fams(Decoder& d) {
  if (!parent_is(d, ContextKind::Individual)) return;
  const uint16_t spouse = parent_entry(d).record;
  d.pending.record = spouse;
  uint8_t* subject = subject_or_null(d, spouse);
  if (subject == nullptr) return;
  // Pass 1 applied the SEX line already, so the sex is known here even when
  // the SEX line comes after this one.
  const bool female = recstore::subject_fields::female(subject);
  uint16_t index = find_xref(d, XrefKind::Fam, XrefKind::None, read_pointer(d));
  if (index == kNoRecord) return;
  FamilyEntry* family = family_entry(d, index);
  if (family == nullptr) return;
  // Only the FamilyEntry changes: a Marriage took its spouses at its FAM line.
  uint16_t& field = female ? family->wife : family->husband;
  if (field == 0) {
    field = spouse;
  } else if (field != spouse) {
    report(d, msg::kSpouseConflict, d.line.tag);
  }
}

void handle_famc(Decoder& d) {
  // GEDCOM 5.5 names the adopting family under the adoption event: the child
  // is adopted (its parents come from its own FAMC line).
  const LevelEntry event = parent_entry(d);
  if (d.gedcom55 && event.kind == ContextKind::IndividualEvent && event.slot >= 0 &&
      event.slot < static_cast<int16_t>(recstore::subject::kSlotCount)) {
    uint8_t* subject = subject_or_null(d, event.record);
    if (subject != nullptr &&
        recstore::slot_event_types(subject)[static_cast<size_t>(event.slot)] ==
            recstore::event::kAdop) {
      recstore::subject_fields::set_status(subject, recstore::SubjectStatus::kAdoption,
                                           recstore::kAdopted);
      skip_rest_of_line(d);
      return;
    }
  }
  if (!parent_is(d, ContextKind::Individual)) return;
  const uint16_t child = parent_entry(d).record;
  uint16_t index = find_xref(d, XrefKind::Fam, XrefKind::None, read_pointer(d));
  if (index == kNoRecord) return;
  d.pending.record = index;
  FamilyEntry* family = family_entry(d, index);
  uint8_t* subject = subject_or_null(d, child);
  if (family == nullptr || subject == nullptr) return;
  take_family_parent(d, subject, false, family->husband, msg::kFatherConflict);
  take_family_parent(d, subject, true, family->wife, msg::kMotherConflict);
}

void handle_fath(Decoder& d) { handle_parent(d, false); }
void handle_moth(Decoder& d) { handle_parent(d, true); }

}  // namespace decoder
