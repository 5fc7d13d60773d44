// The text-file pass: a fourth reading of the input that copies the texts
// listed in pass 3 (and the CONT and CONC lines after them) into the
// external text files beside the database, one file per Subject and kind of
// text: <first two letters>R<number>.TXT for notes, .SRC for the other
// texts. A CONC line's value goes on the line before it: pass 3 listed the
// lines a CONC is joined to, and those are written without their line end.
// A pointer to a shared note writes the note's whole text, kept by pass 3.
//
// A file starts empty at the run's first write to it (what an earlier run
// left there belongs to no text of this one); each later text of the run in
// the same file follows the one before it after an empty line. A text's
// file is opened at its first line and stays open through its CONT lines;
// every line is written as soon as it is read, so a stop or an interrupt
// finds nothing held back. Accented letters are written in code page 437.
#include <cstring>
#include <string>

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/summary.h"
#include "decoder/tags/tag_table.h"
#include "decoder/tags/text.h"
#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/textfile_names.h"

namespace decoder {
namespace {

// The Subject's `number`, which names its files; 0 when the list names no
// Subject of the database.
uint16_t subject_number(Decoder& d, uint16_t subject) {
  if (subject == 0 || subject > d.store.count(recstore::RecordKind::Subject)) return 0;
  return recstore::subject_fields::number(subject_ptr(d, subject));
}

// The text being copied and its file, from the text's first line through
// its CONT lines.
class TextCopy {
 public:
  // The line that begins a text of `subject` (the TextList's record);
  // `extension` names which of its files. `joined`: a CONC line follows, so
  // no line end is written after this line.
  void begin(Decoder& d, uint16_t subject, const char* extension, bool joined);
  // A CONT line, or a CONC line joined to the line before it, of the text
  // begun last; nothing when no text is going on (or its Subject has no
  // number).
  void next(Decoder& d, bool joined);
  // A pointer to shared note `note` (a NoteTexts entry) in the notes of
  // `subject`: the note's whole text, as a text of its own.
  void write_note(Decoder& d, uint16_t subject, size_t note);
  // The text has ended: nothing more goes to its file.
  void end() {
    file_.close();
    name_.clear();
  }

 private:
  bool open_named(Decoder& d, uint16_t subject, const char* extension, bool* follows);
  bool open_again(Decoder& d);
  bool open_host(Decoder& d, const std::string& host);
  void write_line(Decoder& d, bool line_end_first, bool joined);
  void write_bytes(Decoder& d);

  std::string name_;  // the file's name as formed; "" when no file is named
  platform::File file_;
  uint16_t opened_in_volume_ = 0;
  std::string bytes_;  // the line being written, kept for its capacity
};

// Opens the Subject's file for a new text; `follows`: this run has written
// to it before, so the text is set off from the one before it.
bool TextCopy::open_named(Decoder& d, uint16_t subject, const char* extension, bool* follows) {
  end();
  const uint16_t number = subject_number(d, subject);
  if (number == 0) return false;
  name_ = recstore::text_file_name(d.output_name, number, extension);
  const std::string host = platform::resolve_name(name_);
  *follows = d.text_files.begun(host);
  if (!open_host(d, host)) return false;
  if (d.summary != nullptr) {
    d.summary->text_written(name_, std::strcmp(extension, recstore::kNoteExtension) == 0);
  }
  return true;
}

// The first open of a file in this run empties it; later ones append.
bool TextCopy::open_host(Decoder& d, const std::string& host) {
  const bool begun = d.text_files.begun(host);
  if (!file_.open_host(host, begun ? platform::OpenMode::Append : platform::OpenMode::Write)) {
    report(d, msg::kCantAppend, name_.c_str());
    return false;
  }
  if (!begun) d.text_files.begin(host);
  opened_in_volume_ = d.input.volume;
  return true;
}

void TextCopy::begin(Decoder& d, uint16_t subject, const char* extension, bool joined) {
  bool follows = false;
  if (open_named(d, subject, extension, &follows)) write_line(d, follows, joined);
}

void TextCopy::write_note(Decoder& d, uint16_t subject, size_t note) {
  bool follows = false;
  if (open_named(d, subject, recstore::kNoteExtension, &follows)) {
    bytes_.assign(follows ? "\r\n" : "");
    bytes_.append(d.notes.text(note), d.notes.text_size(note));
    bytes_ += "\r\n";
    write_bytes(d);
  }
  // Lines after the pointer continue nothing.
  end();
}

void TextCopy::next(Decoder& d, bool joined) {
  if (name_.empty()) return;
  // A key was waited for since the file was opened (the next input disk):
  // the user may have changed the medium, so the name is looked up afresh.
  if (file_.is_open() && opened_in_volume_ != d.input.volume) file_.close();
  if (!file_.is_open() && !open_again(d)) return;
  write_line(d, false, joined);
}

// After a failed open or write, each further line of the text tries again.
bool TextCopy::open_again(Decoder& d) { return open_host(d, platform::resolve_name(name_)); }

void TextCopy::write_line(Decoder& d, bool line_end_first, bool joined) {
  bytes_.assign(line_end_first ? "\r\n" : "");
  append_text_value(d, &bytes_);
  if (!joined) bytes_ += "\r\n";
  write_bytes(d);
}

void TextCopy::write_bytes(Decoder& d) {
  if (file_.write(bytes_.data(), bytes_.size()) != platform::IoStatus::Ok) {
    report(d, msg::kCantAppend, name_.c_str());
    file_.close();
  }
}

}  // namespace

bool has_text_lines(const Decoder& d) {
  return !d.texts.empty() || (d.options.keep && !d.kept.empty());
}

void text_file_pass(Decoder& d) {
  start_text_pass(d);
  // Thousands of text files lie in one directory: list it once.
  platform::DirectoryListingScope listing_once;
  // The list is in input order, so one walk along it finds every line.
  size_t next = 0;
  TextCopy copy;
  d.previous_line = 0;
  for (;;) {
    const LineResult result = read_line(d);
    if (result == LineResult::EndOfInput) break;
    // Pass 3 passed over a skipped line as if it were not there (its value
    // is already read away): so does this pass, and the CONT lines after
    // it continue the text before it.
    if (result == LineResult::Skipped) continue;
    const uint32_t line = d.line.line_number;
    const bool joined = d.text_joins.contains(line);
    // The line's row, as in pass 3: a CONTINUED line continues and a NOTES
    // line is a note.
    const TextRole role = d.line.match.text_role();
    if (role == TextRole::Continues) {
      // A CONT line after a line that began no text finds none to continue.
      copy.next(d, joined);
    } else if (role == TextRole::Joins) {
      // Only a CONC that pass 3 joined to a text; one it reported is passed
      // over, and the text goes on after it.
      if (d.text_joins.contains(d.previous_line)) copy.next(d, joined);
    } else {
      copy.end();
      while (next < d.texts.size() && d.texts.at(next).line < line) ++next;
      if (next < d.texts.size() && d.texts.at(next).line == line) {
        const TextLine& text = d.texts.at(next);
        if (text.note != 0) {
          copy.write_note(d, text.record, text.note - 1u);
        } else {
          // A title record's text is its source text, also when a GEDCOM
          // 5.5 source gives it as a NOTE.
          const bool note =
              role == TextRole::Note && !recstore::is_title_record(subject_ptr(d, text.record));
          copy.begin(d, text.record, note ? recstore::kNoteExtension : recstore::kSourceExtension,
                     joined);
        }
      }
    }
    if (d.options.keep) d.kept.take_if_listed(d);
    d.previous_line = line;
    skip_rest_of_line(d);
  }
  // After every text of the individuals, their kept lines.
  if (d.options.keep) d.kept.write_note_files(d);
}

}  // namespace decoder
