// The text tags: NOTE and TEXT, whose texts are only listed in pass 3, CONT,
// which continues a text or a submitter's item, and CONC, which continues a
// text on the same line.
#include "decoder/tags/text.h"

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote_join.h"
#include "decoder/tags/tag_table.h"
#include "recstore/accents.h"

namespace decoder {
namespace {

constexpr const char* kContinuationLabel = "        ";

}  // namespace

void stop_no_text_memory(Decoder& d) { fatal_stop(d, msg::kNoTextListMemory); }

void add_text_line(Decoder& d, uint16_t subject) {
  if (!d.texts.add(subject, d.line.line_number)) stop_no_text_memory(d);
  skip_rest_of_line(d);
}

void append_text_value(Decoder& d, std::string* text) {
  for (;;) {
    // The plain characters come in runs; read_char gives each of the others.
    read_plain_run(d, *text);
    const uint16_t c = read_char(d, CharMode::InLine);
    if (c == kCarriageReturn || c == kEndOfInput) return;
    if (c < recstore::kAccentCodeCount) {
      text->push_back(static_cast<char>(recstore::accent_to_cp437(static_cast<uint8_t>(c))));
    } else if (c == kLiteralAt) {
      text->push_back('@');
    } else {
      text->push_back(static_cast<char>(c));
    }
  }
}

void handle_note(Decoder& d) {
  if (d.line.level == 0 && d.line.xref[0] != '\0') {
    open_note_record(d);
    return;
  }
  // GEDCOM 5.5 gives a source its text as a NOTE too: that of the title
  // record the source stands for after its RIN.
  if (d.gedcom55 && d.line.level != 0 && parent_entry(d).kind == ContextKind::Title &&
      !value_is_pointer(d)) {
    add_text_line(d, parent_entry(d).record);
    d.pending.kind = ContextKind::Text;
    return;
  }
  if (!parent_is(d, ContextKind::Individual)) return;
  if (value_is_pointer(d)) {
    point_to_note(d, parent_entry(d).record);
    return;
  }
  add_text_line(d, parent_entry(d).record);
  d.pending.kind = ContextKind::Text;
}

void handle_text(Decoder& d) {
  if (!not_level_zero(d)) return;
  const LevelEntry parent = parent_entry(d);
  switch (parent.kind) {
    case ContextKind::Source:
      take_footnote_text(d, parent.record, true);
      return;
    case ContextKind::Title:
      add_text_line(d, parent.record);
      d.pending.kind = ContextKind::Text;
      return;
    default:
      // Nothing, and no message of its own: the driver reports the value.
      return;
  }
}

void handle_cont(Decoder& d) {
  if (!not_level_zero(d)) return;
  const LevelEntry parent = parent_entry(d);
  switch (parent.kind) {
    case ContextKind::Text:
      // The text-file pass copies it after the line above.
      skip_rest_of_line(d);
      return;
    case ContextKind::NoteRecord:
      add_to_note_record(d, parent, true);
      return;
    case ContextKind::SubmitterItem:
      echo_value(d, kContinuationLabel);
      return;
    default:
      report(d, msg::kContIgnored);
      echo_value(d, kContinuationLabel);
      return;
  }
}

void handle_conc(Decoder& d) {
  if (join_footnote_conc(d)) return;
  const LevelEntry parent = parent_entry(d);
  if (d.line.level != 0) {
    switch (parent.kind) {
      case ContextKind::Text:
        // The text-file pass joins it to the line above, which it writes
        // without a line end.
        if (!d.text_joins.add(d.previous_line)) stop_no_text_memory(d);
        skip_rest_of_line(d);
        return;
      case ContextKind::NoteRecord:
        add_to_note_record(d, parent, false);
        return;
      default:
        break;
    }
  }
  // Under any other line a CONC is what it was before gedimp knew it: a tag
  // without a row of the TagTable.
  report(d, msg::kUnidentifiedTag, d.line.tag);
  skip_rest_of_line(d);
}

}  // namespace decoder
