// The family record: FAM opens the family's FamilyEntry (made in pass 2) and
// gives its Marriage the spouses; HUSB and WIFE name spouses given inline;
// CHIL links a child to the family's parents.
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
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using tag_access::subject_or_null;

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

// A pointer that pass 2 resolved already: one character, then up to and
// including the next '@' (or the line's end).
void skip_pointer(Decoder& d) {
  uint16_t c = read_char(d, CharMode::InLine);
  while (!is_line_end(c)) {
    c = read_char(d, CharMode::InLine);
    if (c == '@') return;
  }
}

// HUSB and WIFE. Lines below describe the spouse the family's entry records:
// the individual given inline, or the one a pointer named in pass 2 (or
// whoever a later HUSB or WIFE line of the family made its spouse). Without
// a family, or when the entry has no such spouse, they describe no one.
void handle_spouse(Decoder& d, bool wife) {
  const bool in_family = parent_is(d, ContextKind::Family);
  FamilyEntry* family = in_family ? family_entry(d, parent_entry(d).record) : nullptr;
  const uint16_t spouse = family == nullptr ? 0 : wife ? family->wife : family->husband;
  const bool known = subject_or_null(d, spouse) != nullptr;
  if (in_family && !value_is_pointer(d)) {
    // Pass 2 made the inline spouse (female for WIFE); the value is its name.
    if (!known) return;  // passes 2 and 3 disagree: the driver reports the value
    d.pending.record = spouse;
    coders::code_person_name(d.coder_host, d.store, subject_ptr(d, spouse));
    d.pending.kind = ContextKind::Individual;
    return;
  }
  skip_pointer(d);
  if (!known) return;
  d.pending.record = spouse;
  d.pending.kind = ContextKind::Individual;
}

// CHIL: the child's parent becomes the family's spouse (0 included) while
// the child has none; another parent already there is reported and kept.
void take_parent(Decoder& d, uint8_t* subject, bool mother, uint16_t parent, msg::Id mismatch) {
  uint16_t current = recstore::subject_fields::parent(subject, mother);
  if (current == 0) {
    recstore::subject_fields::set_parent(subject, mother, parent);
  } else if (current != parent) {
    report(d, mismatch, d.line.tag);
  }
}

}  // namespace

void handle_fam(Decoder& d) {
  d.pending.kind = ContextKind::None;
  expect_no_value(d);
  // Pass 2 made entry k - 1 for the k-th FAM line and numbered it k; the
  // search of the table from its start stops there.
  const uint16_t ordinal = d.fam_ordinal;
  const uint16_t index = static_cast<uint16_t>(ordinal - 1);
  FamilyEntry* family = ordinal == 0 ? nullptr : family_entry(d, index);
  if (family == nullptr || family->number != ordinal) {
    fatal_stop(d, msg::kNoFamilyLine);
  }
  // The Marriage takes its spouses once, here; FAMS lines after this one
  // change the entry only.
  uint8_t* marriage = tag_access::family_marriage(d, index);
  if (marriage != nullptr) {
    recstore::marriage_fields::set_husband(marriage, family->husband);
    recstore::marriage_fields::set_wife(marriage, family->wife);
  }
  d.pending.record = index;
  d.pending.kind = ContextKind::Family;
}

void handle_husb(Decoder& d) { handle_spouse(d, false); }
void handle_wife(Decoder& d) { handle_spouse(d, true); }

void handle_chil(Decoder& d) {
  if (!parent_is(d, ContextKind::Family)) return;
  const uint16_t index = parent_entry(d).record;
  uint16_t child = kNoRecord;
  if (value_is_pointer(d)) {
    // A pointer that names no one (348; GEDCOM 7's @VOID@ too) links nothing.
    child = find_xref(d, XrefKind::Indi, XrefKind::None, read_pointer(d));
    if (child == kNoRecord) return;
  } else {
    // A child given by name is a new individual; a line without a name
    // gives no one.
    const coders::PersonName name = coders::read_person_name(d.coder_host);
    if (name.empty()) {
      report(d, msg::kMissingPointer, d.line.tag);
      return;
    }
    child = new_subject(d);
    d.sex_missing.set(child);
    coders::store_person_name(d.coder_host, d.store, subject_ptr(d, child), name);
  }
  // The lines below describe the child.
  d.pending.record = child;
  d.pending.kind = ContextKind::Individual;
  FamilyEntry* family = family_entry(d, index);
  uint8_t* subject = subject_or_null(d, child);
  if (family == nullptr || subject == nullptr) return;
  take_parent(d, subject, false, family->husband, msg::kFatherMismatch);
  take_parent(d, subject, true, family->wife, msg::kMotherMismatch);
}

}  // namespace decoder
