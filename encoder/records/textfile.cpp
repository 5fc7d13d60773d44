// Reading an external text file back into NOTE, SOUR or TEXT lines.
//
// The files are outside input: any bytes, lines of any length. A line is
// read into a buffer of 80 characters; the rest of a longer line follows as
// further lines of up to 80 characters, and the line feed that ends a line
// of exactly 80 is no empty line of its own.
#include "encoder/records/textfile.h"

#include <memory>

#include "encoder/access.h"
#include "encoder/charset.h"
#include "encoder/records/conc_pieces.h"
#include "encoder/stop.h"
#include "platform/dcheck.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"
#include "recstore/textfile_names.h"

namespace encoder {
namespace records {
namespace {

constexpr size_t kLineMax = 80;

struct FreeBlock {
  void operator()(char* block) const { platform::guarded_free(block); }
};
using LineBuffer = std::unique_ptr<char, FreeBlock>;

enum class LineEnd { LineFeed, EndOfFile, Full };

// Ends a text file on DOS, whatever follows.
constexpr int kCtrlZ = 0x1A;

// Takes byte c (-1: no more input) into the line at buffer[*n]; false when
// it ends the line, *end saying how. Bytes below 0x20 are dropped.
inline bool take_byte(int c, char* buffer, size_t* n, LineEnd* end) {
  if (c < 0 || c == kCtrlZ) {
    *end = LineEnd::EndOfFile;
    return false;
  }
  if (c == '\n') {
    *end = LineEnd::LineFeed;
    return false;
  }
  if (c >= 0x20) buffer[(*n)++] = static_cast<char>(c);
  return true;
}

// Reads the next line into `buffer` (kLineMax + 1 bytes, ends with a 0).
// The file is read untranslated, which gives the lines of text mode: the CR
// of a CR LF is dropped like any byte below 0x20, and Ctrl-Z ends the file
// (the caller reads no further). The bytes are taken from the reader's
// buffer in place; at its end `get` refills it.
LineEnd read_line(platform::Reader& file, char* buffer, size_t* length) {
  size_t n = 0;
  LineEnd end = LineEnd::Full;
  bool more = true;
  while (more && n < kLineMax) {
    const size_t count = file.buffered_count();
    if (count == 0) {
      more = take_byte(file.get(), buffer, &n, &end);
      continue;
    }
    const unsigned char* bytes = file.buffered_bytes();
    size_t i = 0;
    while (more && i < count && n < kLineMax) more = take_byte(bytes[i++], buffer, &n, &end);
    file.advance(i);
  }
  buffer[n] = '\0';
  *length = n;
  return end;
}

}  // namespace

void write_text_file(Encoder& enc, unsigned level, uint16_t s, const char* tag,
                     const char* extension) {
  ORV_DCHECK(s >= 1 && s <= enc.store.count(recstore::RecordKind::Subject));
  const uint16_t number = recstore::subject_fields::number(subject_ptr(enc.store, s));
  if (!enc.text_file_names || enc.text_file_names->database_name() != enc.input_name) {
    enc.text_file_names.emplace(enc.input_name);
  }
  const std::string& name = enc.text_file_names->name(number, extension);
  // Only a regular file counts: a directory of that name is no text file.
  if (!platform::file_exists(name)) return;
  // Read untranslated: read_line gives the lines of text mode. The
  // reader's buffer is large, so it lives on the heap.
  auto file = std::make_unique<platform::Reader>(false);
  if (!file->open(name)) return;
  LineBuffer line(
      static_cast<char*>(platform::guarded_alloc(kLineMax + 1, platform::Region::Near)));
  if (line == nullptr) fatal_stop("No memory for external file");

  const bool raw = enc.options.raw_text;
  // The UTF-8 output (GEDCOM 5.5.1) continues a long line on CONC lines: the
  // 80-character parts after the first are pieces of the same line there,
  // not lines. And the whole file is one line of `tag`: its paragraphs are
  // parted by an empty CONT line, and with /R every further line is a CONT
  // line.
  const bool one_text = enc.options.gedcom551();
  ConcLine pieces(enc, level + 1);
  bool opened = false;  // the line of `tag` is written
  unsigned count = 0;   // lines written for the current paragraph
  bool after_full = false;
  for (;;) {
    size_t length = 0;
    const LineEnd end = read_line(*file, line.get(), &length);
    const bool continues = after_full;
    const bool closes_full_line = continues && end == LineEnd::LineFeed && length == 0;
    after_full = end == LineEnd::Full;
    if (one_text && continues) {
      // The rest of the line shares its fate: written on, or dropped with it.
      escape_at(line.get());
      pieces.append(line.get(), length);
      if (!after_full) pieces.finish();
      if (end == LineEnd::EndOfFile) break;
      continue;
    }
    if (closes_full_line) continue;
    if (end == LineEnd::LineFeed && length == 0) count = 0;  // an empty line: a new paragraph
    escape_at(line.get());
    const bool dropped = length == 0 || line.get()[0] == '.';
    if (raw || !dropped) {
      if (one_text) {
        if (!opened) {
          pieces.start(level, tag);
          opened = true;
        } else if (count == 0 && !raw) {
          enc.write_line(level + 1, nullptr, "CONT", nullptr);
          pieces.start(level + 1, "CONT");
        } else if (count == 0 || length != 0) {
          // The read that meets the end of the file gives no empty line.
          pieces.start(level + 1, "CONT");
        }
        pieces.append(line.get(), length);
        if (!after_full) pieces.finish();
      } else if (count == 0) {
        enc.write_line(level, nullptr, tag, line.get());
      } else if (length != 0) {
        enc.write_line(level + 1, nullptr, "CONT", line.get());
      }
      ++count;
    }
    // The read that meets the end of the file is a line too: so an empty
    // file gives one empty line with /R.
    if (end == LineEnd::EndOfFile) break;
  }
  pieces.finish();
  line.reset();
  file->close();
}

void write_individual_texts(Encoder& enc, uint16_t s) {
  write_text_file(enc, 1, s, "SOUR", recstore::kSourceExtension);
  write_text_file(enc, 1, s, "NOTE", recstore::kNoteExtension);
}

void write_title_text(Encoder& enc, uint16_t s) {
  write_text_file(enc, 1, s, "TEXT", recstore::kSourceExtension);
}

void write_text_lines_from_files(Encoder& enc, uint16_t s, TextLines which) {
  if (which == TextLines::kIndividual) {
    write_individual_texts(enc, s);
  } else {
    write_title_text(enc, s);
  }
}

}  // namespace records
}  // namespace encoder
