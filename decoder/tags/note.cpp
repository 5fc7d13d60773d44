// Shared notes: the records that hold a note's text (`0 @N1@ NOTE text`,
// `0 @N1@ SNOTE text`, with CONT and CONC lines under them) and the
// pointers to them under individuals (`1 NOTE @N1@`, `1 SNOTE @N1@`).
//
// Pass 1 registered every record; here pass 3 keeps each record's text, in
// the form the text files get, and lists each pointer in the TextList with
// its note. The text-file pass then writes the note's whole text where the
// pointer stands among the individual's notes, exactly as if it had been
// given there, however many individuals point to it.
#include <string>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/text.h"
#include "decoder/xref.h"

namespace decoder {
namespace {

// Adds the rest of the line, after a line end when `new_line`, to note n.
void take_note_value(Decoder& d, size_t note, bool new_line) {
  std::string text(new_line ? "\r\n" : "");
  append_text_value(d, &text);
  if (!d.notes.append(note, text.data(), text.size())) stop_no_text_memory(d);
}

}  // namespace

void open_note_record(Decoder& d) {
  d.pending.kind = ContextKind::NoteRecord;
  d.pending.record = 0;
  const int32_t note = d.xrefs.find(XrefKind::Note, d.line.xref);
  // Only the record that registered the identifier keeps its text: a second
  // one (009 in pass 1) is read away with its lines.
  if (note < 0 || static_cast<size_t>(note) >= d.notes.size() ||
      d.notes.line(static_cast<size_t>(note)) != d.line.line_number) {
    skip_rest_of_line(d);
    return;
  }
  d.pending.record = static_cast<uint16_t>(note + 1);
  take_note_value(d, static_cast<size_t>(note), false);
}

void add_to_note_record(Decoder& d, const LevelEntry& record, bool new_line) {
  if (record.record == 0) {
    skip_rest_of_line(d);
    return;
  }
  take_note_value(d, record.record - 1u, new_line);
}

void point_to_note(Decoder& d, uint16_t subject) {
  const std::string id = read_pointer(d);
  const int32_t note = d.xrefs.find(XrefKind::Note, id);
  if (note < 0) {
    report(d, msg::kUnreferencedSource, id.c_str());
    return;
  }
  if (!d.texts.add(subject, d.line.line_number, static_cast<uint16_t>(note + 1))) {
    stop_no_text_memory(d);
  }
}

}  // namespace decoder
