// The text-file pass: a fourth reading of the input that copies the texts
// listed in pass 3 (and the CONT lines after them) into the external text
// files beside the database, one file per Subject and kind of text:
// <first two letters>R<number>.TXT for notes, .SRC for the other texts.
//
// Files are only ever appended to: a file left by an earlier run keeps its
// contents, and each new text follows the one before it after an empty
// line. A text's file is opened at its first line and stays open through its
// CONT lines; every line is written as soon as it is read, so a stop or an
// interrupt finds nothing held back. Accented letters are written in code
// page 437.
#include <cstring>
#include <string>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/summary.h"
#include "decoder/tags/tag_key.h"
#include "platform/files.h"
#include "recstore/accents.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/textfile_names.h"

namespace decoder {
namespace {

// The tag test of the TagTable: a four-letter row tag takes every line tag
// that begins with it, so a CONTINUED line continues and a NOTES line is a
// note here as it was in pass 3.
bool tag_is(const char* tag, const char* row) { return tag_key4(tag) == tag_key4(row); }

// Appends the rest of the line as the file gets it: AccentCodes as code page
// 437, the literal '@' as '@', then CR LF.
void read_text_line(Decoder& d, std::string* text) {
  for (uint16_t c = read_char(d, CharMode::InLine); c != kCarriageReturn && c != kEndOfInput;
       c = read_char(d, CharMode::InLine)) {
    if (c < recstore::kAccentCodeCount) {
      text->push_back(static_cast<char>(recstore::accent_to_cp437(static_cast<uint8_t>(c))));
    } else if (c == kLiteralAt) {
      text->push_back('@');
    } else {
      text->push_back(static_cast<char>(c));
    }
  }
  *text += "\r\n";
}

// The Subject's `number`, which names its files; 0 when the list names no
// Subject of the database.
uint16_t subject_number(Decoder& d, uint16_t subject) {
  if (subject == 0 || subject > d.store.count(recstore::RecordKind::Subject)) return 0;
  return recstore::get_le16(subject_ptr(d, subject) + recstore::subject::kNumber);
}

// The text being copied and its file, from the text's first line through
// its CONT lines.
class TextCopy {
 public:
  // The line that begins a text of `subject` (the TextList's record);
  // `extension` names which of its files.
  void begin(Decoder& d, uint16_t subject, const char* extension);
  // A CONT line of the text begun last; nothing when no text is going on
  // (or its Subject has no number).
  void next(Decoder& d);
  // The text has ended: nothing more goes to its file.
  void end() {
    file_.close();
    name_.clear();
  }

 private:
  bool open_again(Decoder& d);
  void write_line(Decoder& d, bool line_end_first);

  std::string name_;  // the file's name as formed; "" when no file is named
  platform::File file_;
  uint16_t opened_in_volume_ = 0;
  std::string bytes_;  // the line being written, kept for its capacity
};

void TextCopy::begin(Decoder& d, uint16_t subject, const char* extension) {
  end();
  const uint16_t number = subject_number(d, subject);
  if (number == 0) return;
  name_ = recstore::text_file_name(d.output_name, number, extension);
  // The name is resolved once for both opens: the first only reads.
  const std::string host = platform::resolve_name(name_);
  // A text after another one in the same file is set off by an empty line.
  // The directory listing answers for a file that is not there at all, so
  // only a file that may exist costs a probe.
  bool existed = false;
  if (platform::file_exists(name_)) {
    platform::File probe;
    existed = probe.open_host(host, platform::OpenMode::Read);
  }
  if (!file_.open_host(host, platform::OpenMode::Append)) {
    report_message(d, 0, msg::text(msg::kCantAppend), name_.c_str());
    return;
  }
  opened_in_volume_ = d.input.volume;
  if (d.summary != nullptr) {
    d.summary->text_written(name_, std::strcmp(extension, recstore::kNoteExtension) == 0);
  }
  write_line(d, existed);
}

void TextCopy::next(Decoder& d) {
  if (name_.empty()) return;
  // A key was waited for since the file was opened (the next input disk):
  // the user may have changed the medium, so the name is looked up afresh.
  if (file_.is_open() && opened_in_volume_ != d.input.volume) file_.close();
  if (!file_.is_open() && !open_again(d)) return;
  write_line(d, false);
}

// After a failed open or write, each further line of the text tries again.
bool TextCopy::open_again(Decoder& d) {
  if (!file_.open(name_, platform::OpenMode::Append)) {
    report_message(d, 0, msg::text(msg::kCantAppend), name_.c_str());
    return false;
  }
  opened_in_volume_ = d.input.volume;
  return true;
}

void TextCopy::write_line(Decoder& d, bool line_end_first) {
  bytes_.assign(line_end_first ? "\r\n" : "");
  read_text_line(d, &bytes_);
  if (file_.write(bytes_.data(), bytes_.size()) != platform::IoStatus::Ok) {
    report_message(d, 0, msg::text(msg::kCantAppend), name_.c_str());
    file_.close();
  }
}

}  // namespace

bool has_text_lines(const Decoder& d) { return !d.texts.empty(); }

void text_file_pass(Decoder& d) {
  start_text_pass(d);
  // Thousands of text files lie in one directory: list it once.
  platform::DirectoryListingScope listing_once;
  // The list is in input order, so one walk along it finds every line.
  size_t next = 0;
  TextCopy copy;
  for (;;) {
    const LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // Pass 3 passed over a skipped line as if it were not there (its value
    // is already read away): so does this pass, and the CONT lines after
    // it continue the text before it.
    if (result == LineResult::Skipped) continue;
    if (tag_is(d.line.tag, "CONT")) {
      // A CONT line after a line that began no text finds none to continue.
      copy.next(d);
    } else {
      copy.end();
      const uint32_t line = d.line.line_number;
      while (next < d.texts.size() && d.texts.at(next).line < line) ++next;
      if (next < d.texts.size() && d.texts.at(next).line == line) {
        copy.begin(
            d, d.texts.at(next).record,
            tag_is(d.line.tag, "NOTE") ? recstore::kNoteExtension : recstore::kSourceExtension);
      }
    }
    skip_rest_of_line(d);
  }
}

}  // namespace decoder
