// The text-file pass: a fourth reading of the input that copies the texts
// listed in pass 3 (and the CONT lines after them) into the external text
// files beside the database, one file per Subject and kind of text:
// <first two letters>R<number>.TXT for notes, .SRC for the other texts.
//
// Files are only ever appended to, one line per open: a file left by an
// earlier run keeps its contents, and each new text follows the one before
// it after an empty line. Accented letters are written in code page 437.
#include <cstring>
#include <string>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "platform/files.h"
#include "recstore/accents.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/textfile_names.h"

namespace decoder {
namespace {

// The text being copied: whose it is, and which of its files it goes to.
struct Selection {
  bool active = false;
  uint16_t subject = 0;
  const char* extension = nullptr;
};

// The tag test of the TagTable: a four-letter row tag takes every line tag
// that begins with it, so a CONTINUED line continues and a NOTES line is a
// note here as it was in pass 3.
bool tag_is(const char* tag, const char* row) { return std::strncmp(tag, row, 4) == 0; }

// The rest of the line as the file gets it: AccentCodes as code page 437,
// the literal '@' as '@', then CR LF.
std::string read_text_line(Decoder& d) {
  std::string text;
  for (uint16_t c = read_char(d, CharMode::InLine); c != kCarriageReturn && c != kEndOfInput;
       c = read_char(d, CharMode::InLine)) {
    if (c < recstore::kAccentCodeCount) {
      text.push_back(static_cast<char>(recstore::accent_to_cp437(static_cast<uint8_t>(c))));
    } else if (c == kLiteralAt) {
      text.push_back('@');
    } else {
      text.push_back(static_cast<char>(c));
    }
  }
  text += "\r\n";
  return text;
}

// The Subject's `number`, which names its files; 0 when the list names no
// Subject of the database.
uint16_t subject_number(Decoder& d, uint16_t subject) {
  if (subject == 0 || subject > d.store.count(recstore::RecordKind::Subject)) return 0;
  return recstore::get_le16(subject_ptr(d, subject) + recstore::subject::kNumber);
}

void append_line(Decoder& d, const Selection& text, bool first_line) {
  const uint16_t number = subject_number(d, text.subject);
  if (number == 0) return;
  const std::string name = recstore::text_file_name(d.output_name, number, text.extension);
  // A text after another one in the same file is set off by an empty line.
  bool existed;
  {
    platform::File probe;
    existed = probe.open(name, platform::OpenMode::Read);
  }
  platform::File file;
  static constexpr const char* kCantAppend = "204: Can't create/append";
  if (!file.open(name, platform::OpenMode::Append)) {
    report_message(d, 0, kCantAppend, name.c_str());
    return;
  }
  std::string bytes = existed && first_line ? "\r\n" : "";
  bytes += read_text_line(d);
  if (file.write(bytes.data(), bytes.size()) != platform::IoStatus::Ok) {
    report_message(d, 0, kCantAppend, name.c_str());
  }
  file.close();
}

}  // namespace

bool has_text_lines(const Decoder& d) { return !d.texts.empty(); }

void text_file_pass(Decoder& d) {
  start_text_pass(d);
  // Thousands of text files lie in one directory: list it once.
  platform::DirectoryListingScope listing_once;
  // The list is in input order, so one walk along it finds every line.
  size_t next = 0;
  Selection selected;
  for (;;) {
    const LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // Pass 3 passed over a skipped line as if it were not there (its value
    // is already read away): so does this pass, and the CONT lines after
    // it continue the text before it.
    if (result == LineResult::Skipped) continue;
    const bool continuation = tag_is(d.line.tag, "CONT");
    if (!continuation) {
      selected = Selection();
      const uint32_t line = d.line.line_number;
      while (next < d.texts.size() && d.texts.at(next).line < line) ++next;
      if (next < d.texts.size() && d.texts.at(next).line == line) {
        selected.active = true;
        selected.subject = d.texts.at(next).record;
        selected.extension =
            tag_is(d.line.tag, "NOTE") ? recstore::kNoteExtension : recstore::kSourceExtension;
      }
    }
    if (selected.active) append_line(d, selected, !continuation);
    skip_rest_of_line(d);
  }
}

}  // namespace decoder
