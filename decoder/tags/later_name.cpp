// A later NAME of an individual (an alias, a married or a birth name): the
// first NAME is the one stored; each later one, with the TYPE lines under
// it, becomes a line of the individual's note file, "Also known as: Mary
// Jones (married)", where the NAME stands among the individual's notes.
//
// Pass 3 keeps the line among the kept texts (NoteTexts, after the note
// records' texts) and lists it in the TextList like a pointer to a shared
// note, so the text-file pass writes it as a text of its own.
#include <string>

#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"

namespace decoder {
namespace {

constexpr uint16_t kKeptTextsMax = 0xFFFE;  // TextList entries name them by number + 1

// The value as the note file shows a name: its slashes taken out, blanks
// single, none at either end.
std::string shown_name(std::string value) {
  std::string out;
  bool blank = false;
  for (char c : value) {
    if (c == '/' || c == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

void keep_later_name(Decoder& d, uint16_t subject) {
  std::string value;
  append_text_value(d, &value);
  const std::string name = shown_name(value);
  if (name.empty()) return;  // a NAME without words names nothing
  // Under /K the NAME line and those below it (TYPE, GIVN, SOUR ...) are kept
  // as well, as given: the database has no place for any of them.
  d.kept.keep_line(d, true);
  if (d.notes.size() >= kKeptTextsMax) stop_no_text_memory(d);
  if (!d.notes.add(d.line.line_number)) stop_no_text_memory(d);
  const size_t text = d.notes.size() - 1;
  const std::string line = "Also known as: " + name;
  if (!d.notes.append(text, line.data(), line.size())) stop_no_text_memory(d);
  if (!d.texts.add(subject, d.line.line_number, static_cast<uint16_t>(text + 1))) {
    stop_no_text_memory(d);
  }
  report(d, msg::kLaterName);
  // A TYPE line below adds the kind of name.
  d.pending.kind = ContextKind::LaterName;
  d.pending.record = static_cast<uint16_t>(text + 1);
}

bool take_name_type(Decoder& d) {
  const LevelEntry parent = parent_entry(d);
  if (d.line.level == 0 || parent.kind != ContextKind::LaterName || parent.record == 0) {
    return false;
  }
  std::string type;
  append_text_value(d, &type);
  type = shown_name(type);
  if (type.empty()) return true;
  const std::string text = " (" + type + ")";
  if (!d.notes.append(parent.record - 1u, text.data(), text.size())) stop_no_text_memory(d);
  return true;
}

}  // namespace decoder
