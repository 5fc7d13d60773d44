// The text tags: NOTE and TEXT, whose texts are only listed in pass 3, and
// CONT, which continues a text or a submitter's item.
#include "decoder/tags/text.h"

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/tag_table.h"

namespace decoder {
namespace {

constexpr const char* kContinuationLabel = "        ";

}  // namespace

void add_text_line(Decoder& d, uint16_t subject) {
  if (!d.texts.add(subject, d.line.line_number)) {
    fatal_stop(d, kSeverityMemory, "No memory for text list");
  }
  skip_rest_of_line(d);
}

void handle_note(Decoder& d) {
  if (!parent_is(d, ContextKind::Individual)) return;
  add_text_line(d, parent_entry(d).record);
  d.pending.kind = ContextKind::Text;
}

void handle_text(Decoder& d) {
  if (!not_level_zero(d)) return;
  const LevelEntry parent = parent_entry(d);
  switch (parent.kind) {
    case ContextKind::Source:
      append_footnote_text(d, parent.record);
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
  switch (parent_entry(d).kind) {
    case ContextKind::Text:
      // The text-file pass copies it after the line above.
      skip_rest_of_line(d);
      return;
    case ContextKind::SubmitterItem:
      echo_value(d, kContinuationLabel);
      return;
    default:
      report_message(d, 0, msg::text(msg::kContIgnored));
      echo_value(d, kContinuationLabel);
      return;
  }
}

}  // namespace decoder
