// Pass 2: the FamilyTable, one entry per FAM line in the order of the lines,
// with its husband, its wife and, when the family has a marriage-type tag
// beneath it (or with /M), its Marriage record. Pass 3 finds the k-th FAM
// line's data in entry k - 1.

#include <string>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/tag_table.h"
#include "decoder/xref.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

enum class Role { None, Husband, Wife };

// The family whose record is being read, and whether a CHIL line gave it a
// child.
struct FamilyRecord {
  bool open = false;
  uint16_t index = 0;
  uint16_t level = 0;
  int32_t xref = -1;  // its FAM identifier's position in the XrefTable, -1 for none
  bool child = false;
};

// At the end of a family's record: a couple without a marriage-type line and
// without a child gets its Marriage record, as /M would give it, so that the
// couple is kept. A family with a child keeps its couple through the child's
// parents, as before.
void close_family(Decoder& d, FamilyRecord* record) {
  if (!record->open || d.couple_candidates == 0) return;
  record->open = false;
  FamilyEntry* family = family_entry(d, record->index);
  if (family == nullptr || family->marriage != 0) return;
  if (family->husband == 0 || family->wife == 0) return;
  if (record->child) return;
  if (record->xref >= 0 && d.famc_targets.test(static_cast<uint16_t>(record->xref))) return;
  family->marriage = new_marriage(d);
}

// The family of the parent line, when the parent is a FAM line; else null.
// At level 0 this reports 510.
FamilyEntry* parent_family(Decoder& d) {
  if (!not_level_zero(d)) return nullptr;
  LevelEntry parent = parent_entry(d);
  if (parent.kind != ContextKind::Family) return nullptr;
  return family_entry(d, parent.record);
}

void open_family(Decoder& d, FamilyRecord* record) {
  close_family(d, record);
  uint16_t index = 0;
  FamilyEntry* family = d.families.take_next(&index);
  if (family == nullptr) stop_family_table_full(d);
  family->number = static_cast<uint16_t>(index + 1);
  d.pending.kind = ContextKind::Family;
  d.pending.record = index;
  if (d.options.fam_marriages) family->marriage = new_marriage(d);
  int32_t n = d.xrefs.find(XrefKind::Fam, d.line.xref);
  if (d.line.xref[0] != '\0' && n >= 0) {
    d.xrefs.set_value(XrefKind::Fam, static_cast<uint16_t>(n), index);
  }
  *record = FamilyRecord{true, index, d.line.level, d.line.xref[0] != '\0' ? n : -1, false};
}

// A CHIL line directly under a family that names a child as pass 3 takes it:
// a pointer to an individual of the file, or a name. No message here.
void note_child(Decoder& d, FamilyRecord* record) {
  if (d.line.level == 0) return;
  const LevelEntry parent = parent_entry(d);
  if (parent.kind != ContextKind::Family) return;
  // Only the family being read is still to decide; one child decides, and
  // a family with its Marriage needs none.
  if (!record->open || parent.record != record->index || record->child) return;
  const FamilyEntry* family = family_entry(d, parent.record);
  if (family == nullptr || family->marriage != 0) return;
  record->child = chil_names_child(d);
}

void mark_marriage(Decoder& d) {
  FamilyEntry* family = parent_family(d);
  if (family != nullptr && family->marriage == 0) {
    // new_marriage may move records; the entry is in the FamilyTable, not
    // in the store, so its address holds.
    family->marriage = new_marriage(d);
  }
}

void set_spouse(Decoder& d, Role role) {
  bool named = false;
  std::string id = read_pointer(d, &named);
  uint16_t spouse = 0;
  if (!id.empty()) {
    // A pointer to no record of the file (GEDCOM 7's @VOID@ too) links no one.
    spouse = lookup_xref(d, XrefKind::Indi, id);
    if (spouse == kNoRecord) {
      report(d, msg::kNoReference, d.line.tag);
      return;
    }
  }
  // A HUSB or WIFE line under a family event carries the spouse's age: it
  // names no one (511).
  if (!parent_is(d, ContextKind::Family)) return;
  if (id.empty()) {
    // A spouse given by name is a new individual; a line without a name
    // gives no one.
    if (!named) {
      report(d, msg::kMissingPointer, d.line.tag);
      return;
    }
    spouse = new_subject(d);
    if (role == Role::Wife) {
      recstore::subject_fields::set_female(subject_ptr(d, spouse), true);
    }
  }
  FamilyEntry* family = family_entry(d, parent_entry(d).record);
  if (family == nullptr) return;
  // A second HUSB or WIFE line replaces the first.
  if (role == Role::Husband) {
    family->husband = spouse;
  } else {
    family->wife = spouse;
  }
}

// A family event of today's dialect whose kind got a user event gives its
// family a Marriage as the marriage tags do; one whose kind got none makes
// no Marriage, as before gedimp knew its tag.
bool stored_as_family_user_event(const Decoder& d) {
  const EventRole role = d.line.match.event_role();
  if (d.line.level == 0 || (role != EventRole::Named && role != EventRole::Typed)) return false;
  return d.today.user_event(EventSide::Family, d.today.kind_at(d.line.line_number)) >= 0;
}

void pass2_line(Decoder& d, LineResult result, FamilyRecord* record) {
  Role role = Role::None;
  d.pending = LevelEntry();
  const TagMatch& tag = d.line.match;
  const FamilyRole family = tag.family_role();
  // The family's record ends at the next line not below its FAM line.
  // Without a record pass 1 found shaped as a couple, there is none to make.
  const bool couples = d.couple_candidates != 0;
  if (couples && record->open && d.line.level <= record->level) close_family(d, record);
  if (family == FamilyRole::Husband) {
    role = Role::Husband;
  } else if (family == FamilyRole::Wife) {
    role = Role::Wife;
  } else if (tag.makes_marriage()) {
    mark_marriage(d);
  } else if (family == FamilyRole::Family) {
    open_family(d, record);
  } else if (stored_as_family_user_event(d)) {
    mark_marriage(d);
  }
  store_level(d);  // in pass 2 every line writes its entry, skipped ones too
  // A skipped HUSB or WIFE line was reported as ignored and its value is
  // already read away: it names no spouse and makes no individual.
  if (result == LineResult::Skipped) return;
  if (role != Role::None) {
    set_spouse(d, role);
  } else if (couples && tag.handler() == handle_chil) {
    note_child(d, record);
  } else if (couples && tag.handler() == handle_famc) {
    note_famc_target(d);
  }
}

}  // namespace

void stop_family_table_full(Decoder& d) { fatal_stop(d, msg::kFamilyTablePastEnd); }

void pass2(Decoder& d) {
  if (d.fam_count != 0 && !d.families.allocate(d.fam_count)) {
    fatal_stop(d, msg::kNoFamilyTableMemory);
  }
  FamilyRecord record;
  for (;;) {
    LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // Skipped lines take part as well, so that the k-th FAM line here is the
    // k-th of pass 3, whose FAM ordinal counts skipped lines too.
    pass2_line(d, result, &record);
    skip_rest_of_line(d);
  }
  close_family(d, &record);
  // Pass 3 starts with no parent from pass 2's entries.
  if (d.levels.size() > 0) (void)d.levels.store(0, LevelEntry());
}

}  // namespace decoder
