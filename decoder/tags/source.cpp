// SOUR: the header's source (echoed), a source record, or a citation under
// an individual, a family or an event. A citation is a Footnote, new or
// pointed to, that becomes the `source` of what it stands under; a text
// directly under an individual is a line of its external source text.
#include <string>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/footnote_join.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "decoder/xref.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

namespace subj = recstore::subject;
namespace marr = recstore::marriage;
using tag_access::family_marriage;
using tag_access::subject_or_null;

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

bool can_cite(ContextKind kind) {
  return kind == ContextKind::Individual || kind == ContextKind::Family ||
         kind == ContextKind::IndividualEvent || kind == ContextKind::FamilyEvent;
}

// Writes `footnote` into the `source` field of what the parent stands for;
// a later citation replaces an earlier one. Slots outside the record are
// never written.
void attach(Decoder& d, const LevelEntry& parent, uint16_t footnote) {
  uint8_t* record = nullptr;
  switch (parent.kind) {
    case ContextKind::Individual:
      record = subject_or_null(d, parent.record);
      if (record != nullptr) recstore::subject_fields::set_source(record, footnote);
      break;
    case ContextKind::Family:
      record = family_marriage(d, parent.record);
      if (record != nullptr) recstore::marriage_fields::set_source(record, footnote);
      break;
    case ContextKind::IndividualEvent:
      if (parent.slot < 0 || parent.slot >= static_cast<int>(subj::kSlotCount)) return;
      record = subject_or_null(d, parent.record);
      if (record == nullptr) return;
      recstore::slot_fields::set_source(
          recstore::subject_fields::slot(record, static_cast<unsigned>(parent.slot)), footnote);
      break;
    case ContextKind::FamilyEvent:
      if (parent.slot < 0 || parent.slot >= static_cast<int>(marr::kSlotCount)) return;
      record = family_marriage(d, parent.record);
      if (record == nullptr) return;
      recstore::slot_fields::set_source(
          recstore::marriage_fields::slot(record, static_cast<unsigned>(parent.slot)), footnote);
      break;
    default:
      return;
  }
}

// The citation's Footnote, or none (the pending kind then stays None). May
// instead list the line as an individual's source text (kind Text).
void find_or_make_footnote(Decoder& d, const LevelEntry& parent, bool* pointer) {
  *pointer = value_is_pointer(d);
  if (*pointer) {
    const std::string id = read_pointer(d);
    const uint16_t footnote = lookup_xref(d, XrefKind::Sour, id);
    if (footnote == kNoRecord) {
      report(d, msg::kUnreferencedSource, id.c_str());
      return;
    }
    d.pending.record = footnote;
    d.pending.kind = ContextKind::Source;
    return;
  }
  if (d.line.xref[0] == '\0') {
    if (parent.kind == ContextKind::Individual && !is_line_end(read_char(d, CharMode::Peek))) {
      add_text_line(d, parent.record);
      d.pending.kind = ContextKind::Text;
      return;
    }
    // Under a family or an event, an empty one under an individual, and a
    // level-0 source without an identifier (which stays unattached).
    d.pending.record = new_footnote(d);
    d.pending.kind = ContextKind::Source;
    return;
  }
  const uint16_t footnote = lookup_xref(d, XrefKind::Sour, d.line.xref);
  if (footnote == kNoRecord) {
    report(d, msg::kSourceNotInTable);
    return;
  }
  d.pending.record = footnote;
  d.pending.kind = ContextKind::Source;
}

}  // namespace

void handle_sour(Decoder& d) {
  const bool top = d.line.level == 0;
  if (top && d.line.xref[0] == '\0') {
    report(d, msg::kSourceWithoutIdentifier, d.line.tag);
  }
  const LevelEntry parent = parent_entry(d);
  if (parent.kind == ContextKind::Header) {
    echo_value(d, "Source is ");
    return;
  }
  // A family without a Marriage record has no `source` to take a citation:
  // like its events, the citation is reported and dropped, and no Footnote
  // is made for it.
  const bool family_without_marriage =
      parent.kind == ContextKind::Family && family_marriage(d, parent.record) == nullptr;
  if (!top && (!can_cite(parent.kind) || family_without_marriage)) {
    report(d, msg::kCitationMisplaced, d.line.tag);
    skip_rest_of_line(d);
    return;
  }

  d.pending.kind = ContextKind::None;
  bool pointer = false;
  find_or_make_footnote(d, parent, &pointer);
  if (d.pending.kind != ContextKind::Source) return;
  const uint16_t footnote = d.pending.record;
  if (!pointer) take_footnote_text(d, footnote, false);
  if (!top) attach(d, parent, footnote);
}

}  // namespace decoder
