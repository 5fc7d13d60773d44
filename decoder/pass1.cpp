// Pass 1: every cross-reference identifier is registered, and the record
// behind it made at once, so that pass 3 can resolve pointers to records
// whose lines come later. The FAM lines and the footnote-making SOUR lines
// are counted, and the sex and living marks and the flag labels are taken.
#include <string>

#include "decoder/coders/date_parser.h"
#include "decoder/coders/name_coder.h"
#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/event_forms.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "decoder/today_events.h"
#include "decoder/xref.h"
#include "recstore/dbfile.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

constexpr uint16_t kCountMax = 0xFFFF;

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

// The sex and living marks and the flag labels are taken in pass 1, for they
// matter to lines before them in pass 3 (ATTR labels) or to the encoder's
// view of every record.
void take_early_value(Decoder& d, Pass1Take take) {
  if (take == Pass1Take::Sex) {
    uint16_t subject = parent_individual(d);
    if (subject != 0) {
      coders::code_sex(d.coder_host, subject_ptr(d, subject));
      d.sex_missing.set(subject, false);
    }
  } else if (take == Pass1Take::Living) {
    uint16_t subject = parent_individual(d);
    if (subject != 0) recstore::set_subject_slot_code(subject_ptr(d, subject), 1, 0);
  } else if (take == Pass1Take::FlagLabels) {
    if (!not_level_zero(d)) return;
    ContextKind kind = parent_entry(d).kind;
    if (kind == ContextKind::Individual || kind == ContextKind::Family) {
      read_flag_names(d, static_cast<unsigned>(kind));
    }
  }
}

// Also when a kind already holds 65535 identifiers: its 16-bit count, and
// the entry positions, must not wrap.
[[noreturn]] void stop_no_far_memory(Decoder& d) { fatal_stop(d, msg::kNoFarXrefMemory); }

void register_identifier(Decoder& d) {
  const char* id = d.line.xref;
  const XrefKind kind = d.line.match.identifier_kind(d.line.level);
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
      if (d.line.match.handler() == handle_indi) d.sex_missing.set(value);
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

void note_family_shape(Decoder& d, LineResult result, FamilyShape* shape) {
  const uint16_t level = d.line.level;
  const TagMatch& tag = d.line.match;
  if (shape->open && level <= shape->level) close_family_shape(d, shape);
  const FamilyRole role = tag.family_role();
  if (role == FamilyRole::Family) {
    close_family_shape(d, shape);
    *shape = FamilyShape{true, level};
    return;
  }
  if (!shape->open || level != shape->level + 1 || result == LineResult::Skipped) return;
  if (role == FamilyRole::Husband) {
    shape->husband = true;
  } else if (role == FamilyRole::Wife) {
    shape->wife = true;
  } else if (tag.makes_marriage()) {
    shape->married = true;
  } else if (!shape->child && tag.handler() == handle_chil) {
    shape->child = chil_names_child(d);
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
  const TextRole text = d.line.match.text_role();
  const bool conc = text == TextRole::Joins;
  if (conc && previous->seen) {
    const uint16_t level = d.line.level;
    const bool placed =
        level == previous->level + 1 || (previous->continuation && level == previous->level);
    if (placed && !d.conc_continued.add(previous->number)) stop_no_text_memory(d);
  }
  *previous =
      PreviousLine{true, d.line.line_number, d.line.level, conc || text == TextRole::Continues};
}

// A date's plain characters (a date has no others) are enough to tell a
// second year and a plain date of the double-date period; the rest of the
// line is read away by the caller.
void note_date_evidence(Decoder& d, std::string& text) {
  constexpr size_t kDateTextMax = 80;
  text.clear();
  read_plain_run(d, text, kDateTextMax);
  const coders::DateEvidence e = coders::date_evidence(text.c_str());
  d.dual_year_seen = d.dual_year_seen || e.dual_year;
  d.plain_double_period_seen = d.plain_double_period_seen || e.plain_in_double_period;
}

// Today's programs write 10 FEB 1700 for that day, with no second year; old
// style files double-date every such day. A file with such dates and no
// second year anywhere is read as given (double dates off); /D decides
// alone when given. The year in force goes into the header, so that gedexp
// double-dates exactly what was read as double-dated.
void settle_double_dates(Decoder& d) {
  DecoderOptions& o = d.options;
  if (!o.double_date_given && d.plain_double_period_seen && !d.dual_year_seen) o.double_date = 0;
  recstore::header_fields::set_double_date_year(d.store.header(), o.double_date);
}

// A TYPE value, in the database's characters, as a kind's name: its first
// 12 characters, without the blanks around them.
std::string read_kind_name(Decoder& d) {
  std::string name;
  for (uint16_t c = read_char(d, CharMode::InLine); c != kCarriageReturn && c != kEndOfInput;
       c = read_char(d, CharMode::InLine)) {
    if (name.size() == kUserEventNameMax || (name.empty() && c == kBlank)) continue;
    // A doubled '@' comes as 127; '$' would end the name in the header.
    if (c == kLiteralAt) c = '@';
    if (c > kLiteralAt || c == '$') c = '?';
    name.push_back(static_cast<char>(c));
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Today's events: the kind of every event line, and for the records at
// level 0 the slots the old dialect's events directly below them claim.
void note_today_events(Decoder& d, LineResult result) {
  TodayEvents& today = d.today;
  const uint16_t level = d.line.level;
  const TagMatch& tag = d.line.match;
  today.close_events(level);
  if (today.event_open_above(level)) {
    if (tag.event_role() == EventRole::Type) {
      today.name_event(d.line.line_number, read_kind_name(d));
      return;
    }
    if (result == LineResult::HasValue &&
        (tag.handler() == handle_date || tag.handler() == handle_plac)) {
      today.date_or_place();
    }
  }
  if (level == 0) {
    if (tag.handler() == handle_indi) {
      today.start_individual(d.pending.kind == ContextKind::Individual ? d.pending.record : 0);
    } else if (tag.family_role() == FamilyRole::Family && d.fam_count != 0) {
      today.start_family(static_cast<uint16_t>(d.fam_count - 1));
    } else {
      today.start_other();
    }
    return;
  }
  const EventRole role = tag.event_role();
  if (role == EventRole::Named || role == EventRole::Typed) {
    today.open_event(d.line.line_number, level, tag.row->event_name, role == EventRole::Typed);
    return;
  }
  uint8_t* scratch = today.scratch();
  if (level != 1 || scratch == nullptr) return;
  if (tag.pass1_take() == Pass1Take::Living) {
    if (result == LineResult::HasValue && !today.in_family()) {
      recstore::set_subject_slot_code(scratch, 1, 0);
    }
    return;
  }
  events::rehearse_event(tag.handler(), today.in_family(), scratch);
}

void pass1_line(Decoder& d, LineResult result, std::string& date_text, FamilyShape* family) {
  d.pending.kind = ContextKind::None;
  d.pending.record = 0;  // the slot word is left alone
  const TagMatch& tag = d.line.match;
  note_family_shape(d, result, family);
  if (tag.family_role() == FamilyRole::Family) count_fam_line(d);
  const Pass1Take take = tag.pass1_take();
  // A SOUR line makes a footnote unless its value is a pointer; a line
  // without a value counts, and so does one beginning with a doubled '@'.
  if (take == Pass1Take::Footnote && read_char(d, CharMode::Peek) != '@') count_source_line(d);
  if (result == LineResult::HasValue) {
    take_early_value(d, take);
    // A child of a family whose record came already; pass 2 sees the
    // others. Only a record shaped as a couple needs to know.
    if (tag.handler() == handle_famc && d.couple_candidates != 0) note_famc_target(d);
    // One second year settles it: the file is old style.
    if (!d.options.double_date_given && !d.dual_year_seen && take == Pass1Take::Date) {
      note_date_evidence(d, date_text);
    }
  }
  if (result == LineResult::Skipped) return;  // already read away; the stack stays
  if (d.line.xref[0] != '\0') register_identifier(d);
  note_today_events(d, result);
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
  std::string date_text;  // one buffer for every date's characters
  FamilyShape family;
  for (;;) {
    LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // A skipped line is passed over by every pass: the line before it is
    // the one a CONC after it continues.
    if (result != LineResult::Skipped) note_continuation(d, &previous);
    pass1_line(d, result, date_text, &family);
    skip_rest_of_line(d);
  }
  close_family_shape(d, &family);
  d.today.finish(d.store.header());
  // Pass 2 starts with no parent from pass 1's entries, whose records mean
  // something else there (a Family entry of pass 1 holds no index).
  if (d.levels.size() > 0) (void)d.levels.store(0, LevelEntry());
  settle_double_dates(d);
}

}  // namespace decoder
