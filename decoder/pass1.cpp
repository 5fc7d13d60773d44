// Pass 1: every cross-reference identifier is registered, and the record
// behind it made at once, so that pass 3 can resolve pointers to records
// whose lines come later. The FAM lines and the footnote-making SOUR lines
// are counted, and the sex and living marks and the flag labels are taken.
#include <string>

#include "decoder/coders/name_coder.h"
#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/tag_key.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "decoder/xref.h"
#include "recstore/dbfile.h"

namespace decoder {
namespace {

constexpr uint16_t kCountMax = 0xFFFF;

// Over at most four characters, as the TagTable compares (SEXX is not SEX,
// ATTRIBUTE is ATTR), so that pass 1 takes exactly the lines that pass 3
// hands to the same handlers.
constexpr bool tag_is(uint32_t tag4, const char* row_tag) { return tag4 == tag_key4(row_tag); }

void count_fam_line(Decoder& d) {
  // The count is 16 bits wide, like the FAM ordinal of pass 3 and the
  // FamilyEntry indexes; a 65536th family cannot be kept apart.
  if (d.fam_count == kCountMax) stop_family_table_full(d);
  ++d.fam_count;
}

void count_source_line(Decoder& d) {
  // The SourceCounters are indexed by a 16-bit Footnote number.
  if (d.source_count == kCountMax) {
    fatal_stop(d, msg::kNoSourceCounterMemory);
  }
  ++d.source_count;
}

// The Subject of the parent line, when it is an individual; 0 otherwise.
// At level 0 this reports 510, as the pass-3 handlers do.
uint16_t parent_individual(Decoder& d) {
  if (!not_level_zero(d)) return 0;
  LevelEntry parent = parent_entry(d);
  return parent.kind == ContextKind::Individual ? parent.record : 0;
}

// SEX, LVG and ATTR are taken in pass 1, for they matter to lines before
// them in pass 3 (ATTR labels) or to the encoder's view of every record; a
// FAMC line, for pass 2 must know at the end of each family's record whether
// it has a child.
void take_early_value(Decoder& d, uint32_t tag) {
  if (tag_is(tag, "SEX")) {
    uint16_t subject = parent_individual(d);
    if (subject != 0) {
      coders::code_sex(d.coder_host, subject_ptr(d, subject));
      d.sex_missing.set(subject, false);
    }
  } else if (tag_is(tag, "LVG")) {
    uint16_t subject = parent_individual(d);
    if (subject != 0) recstore::set_subject_slot_code(subject_ptr(d, subject), 1, 0);
  } else if (tag_is(tag, "FAMC")) {
    // A child of a family whose record came already; pass 2 sees the
    // others. Only a record shaped as a couple needs to know.
    if (d.couple_candidates != 0) note_famc_target(d);
  } else if (tag_is(tag, "ATTR")) {
    if (!not_level_zero(d)) return;
    ContextKind kind = parent_entry(d).kind;
    if (kind == ContextKind::Individual || kind == ContextKind::Family) {
      read_flag_names(d, static_cast<unsigned>(kind));
    }
  }
}

// The kinds that a tag names by beginning with the kind's name.
constexpr XrefKind kKindsByName[] = {XrefKind::Indi, XrefKind::Fam, XrefKind::Sour, XrefKind::Titl,
                                     XrefKind::Subm};

// The first kind whose name is the beginning of the tag (INDIVID is INDI,
// FAMS is FAM, SOURCE is SOUR); a NOTE or SNOTE line at level 0 is a shared
// note's record; None when there is none.
XrefKind kind_of_tag(uint32_t tag4, uint16_t level) {
  for (XrefKind kind : kKindsByName) {
    if (tag_begins_with(tag4, XrefTable::name(kind))) return kind;
  }
  if (level == 0 && (tag_is(tag4, "NOTE") || tag_is(tag4, "SNOTE"))) return XrefKind::Note;
  return XrefKind::None;
}

// Also when a kind already holds 65535 identifiers: its 16-bit count, and
// the entry positions, must not wrap.
[[noreturn]] void stop_no_far_memory(Decoder& d) { fatal_stop(d, msg::kNoFarXrefMemory); }

void register_identifier(Decoder& d, uint32_t tag4) {
  const char* id = d.line.xref;
  XrefKind kind = kind_of_tag(tag4, d.line.level);
  if (kind == XrefKind::None) {
    report(d, msg::kIdentifierNotAllowed, d.line.tag);
    return;
  }
  if (d.xrefs.find(kind, id) >= 0) {
    report(d, msg::kDuplicateIdentifier, id);
    return;
  }
  // Checked before the record is made, so no record stands without an entry.
  if (d.xrefs.count(kind) == kCountMax) stop_no_far_memory(d);
  uint16_t value = 0;
  switch (kind) {
    case XrefKind::Indi:
      value = new_subject(d);
      // A father, mother or author named by an identifier is no INDI record.
      if (tag_begins_with(tag_key4(d.line.tag), "INDI")) d.sex_missing.set(value);
      d.pending.kind = ContextKind::Individual;
      d.pending.record = value;
      break;
    case XrefKind::Fam:
      value = kNoRecord;  // the FamilyEntry index comes in pass 2
      d.pending.kind = ContextKind::Family;
      break;
    case XrefKind::Sour:
      value = new_footnote(d);
      break;
    case XrefKind::Titl:
      value = new_blank_subject(d);
      break;
    case XrefKind::Note:
      // Pass 3 keeps the text of the record on this line.
      if (!d.notes.add(d.line.line_number)) stop_no_text_memory(d);
      value = static_cast<uint16_t>(d.xrefs.count(kind) + 1);
      break;
    case XrefKind::Subm:
    case XrefKind::None:
      break;
  }
  switch (d.xrefs.add(kind, id, value)) {
    case XrefAddResult::Added:
      break;
    case XrefAddResult::NoNearMemory:
      fatal_stop(d, msg::kNoNearXrefMemory);
    case XrefAddResult::NoFarMemory:
    case XrefAddResult::Full:
      stop_no_far_memory(d);
  }
}

// The shape of the family record being read, for pass 2's couples: its
// HUSB and WIFE lines, a marriage-type line, and a CHIL line that surely
// names a child (a name, or an individual registered already). A record
// with both spouses and neither of the others may be a couple without child
// or marriage; pass 2 makes sure.
struct FamilyShape {
  bool open = false;
  uint16_t level = 0;
  bool husband = false, wife = false, married = false, child = false;
};

void close_family_shape(Decoder& d, FamilyShape* shape) {
  if (shape->open && shape->husband && shape->wife && !shape->married && !shape->child &&
      d.couple_candidates != kCountMax) {
    ++d.couple_candidates;
  }
  shape->open = false;
}

// `whole_tag`: the line's tag_key_full.
void note_family_shape(Decoder& d, LineResult result, uint64_t whole_tag, FamilyShape* shape) {
  const uint16_t level = d.line.level;
  if (shape->open && level <= shape->level) close_family_shape(d, shape);
  if (whole_tag == tag_key_full("FAM")) {
    close_family_shape(d, shape);
    *shape = FamilyShape{true, level};
    return;
  }
  if (!shape->open || level != shape->level + 1 || result == LineResult::Skipped) return;
  if (whole_tag == tag_key_full("HUSB")) {
    shape->husband = true;
  } else if (whole_tag == tag_key_full("WIFE")) {
    shape->wife = true;
  } else if (tag_makes_marriage(d.line.tag)) {
    shape->married = true;
  } else if (!shape->child && tag_is(tag_key4(d.line.tag), "CHIL")) {
    const bool pointer = value_is_pointer(d);
    bool named = false;
    const std::string id = read_pointer(d, &named);
    shape->child = pointer ? d.xrefs.find(XrefKind::Indi, id) >= 0 : named;
  }
}

// The line before a CONC is continued by it when the CONC stands one level
// below it, or beside it when that line is itself a CONT or CONC.
struct PreviousLine {
  bool seen = false;
  uint32_t number = 0;
  uint16_t level = 0;
  bool continuation = false;  // a CONT or CONC line
};

void note_continuation(Decoder& d, PreviousLine* previous) {
  const uint32_t tag4 = tag_key4(d.line.tag);
  const bool conc = tag_is(tag4, "CONC");
  if (conc && previous->seen) {
    const uint16_t level = d.line.level;
    const bool placed =
        level == previous->level + 1 || (previous->continuation && level == previous->level);
    if (placed && !d.conc_continued.add(previous->number)) stop_no_text_memory(d);
  }
  *previous = PreviousLine{true, d.line.line_number, d.line.level, conc || tag_is(tag4, "CONT")};
}

void pass1_line(Decoder& d, LineResult result, FamilyShape* family) {
  d.pending.kind = ContextKind::None;
  d.pending.record = 0;  // the slot word is left alone
  const uint64_t whole_tag = tag_key_full(d.line.tag);
  note_family_shape(d, result, whole_tag, family);
  if (whole_tag == tag_key_full("FAM")) count_fam_line(d);
  // A SOUR line makes a footnote unless its value is a pointer; a line
  // without a value counts, and so does one beginning with a doubled '@'.
  if (whole_tag == tag_key_full("SOUR") && read_char(d, CharMode::Peek) != '@') {
    count_source_line(d);
  }
  const uint32_t tag4 = tag_key4(d.line.tag);
  if (result == LineResult::HasValue) take_early_value(d, tag4);
  if (result == LineResult::Skipped) return;  // already read away; the stack stays
  if (d.line.xref[0] != '\0') {
    // An identifier on an author's, father's or mother's line names a person.
    const bool names_person = tag_is(tag4, "AUTH") || tag_is(tag4, "FATH") || tag_is(tag4, "MOTH");
    register_identifier(d, names_person ? tag_key4("INDI") : tag4);
  }
  // Every accepted line writes its entry, kind None unless it registered an
  // individual or a family: so a SEX, LVG or ATTR line under a record without
  // an identifier finds no individual here (pass 3 applies it), instead of
  // the last identified one at that level.
  store_level(d);
}

}  // namespace

void pass1(Decoder& d) {
  d.xrefs.set_page_size(d.store.page_size());
  PreviousLine previous;
  FamilyShape family;
  for (;;) {
    LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // A skipped line is passed over by every pass: the line before it is
    // the one a CONC after it continues.
    if (result != LineResult::Skipped) note_continuation(d, &previous);
    pass1_line(d, result, &family);
    skip_rest_of_line(d);
  }
  close_family_shape(d, &family);
  // Pass 2 starts with no parent from pass 1's entries, whose records mean
  // something else there (a Family entry of pass 1 holds no index).
  if (d.levels.size() > 0) (void)d.levels.store(0, LevelEntry());
}

}  // namespace decoder
