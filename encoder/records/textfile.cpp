// Reading an external text file back into NOTE, SOUR or TEXT lines.
//
// The files are outside input: any bytes, lines of any length. A line is
// read into a buffer of 80 characters; the rest of a longer line follows as
// further lines of up to 80 characters, and the line feed that ends a line
// of exactly 80 is no empty line of its own.
#include "encoder/records/textfile.h"

#include <memory>

#include "encoder/access.h"
#include "encoder/stop.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "recstore/format.h"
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

// Reads the next line into `buffer` (kLineMax + 1 bytes, ends with a 0);
// bytes below 0x20 are dropped.
LineEnd read_line(platform::Reader& file, char* buffer, size_t* length) {
  size_t n = 0;
  LineEnd end = LineEnd::Full;
  while (n < kLineMax) {
    const int c = file.get();
    if (c < 0) {
      end = LineEnd::EndOfFile;
      break;
    }
    if (c == '\n') {
      end = LineEnd::LineFeed;
      break;
    }
    if (c < 0x20) continue;
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  *length = n;
  return end;
}

}  // namespace

void write_text_file(Encoder& enc, unsigned level, uint16_t s, const char* tag,
                     const char* extension) {
  const uint16_t number =
      recstore::get_le16(subject_ptr(enc.store, s) + recstore::subject::kNumber);
  // Only a regular file counts: a directory of that name is no text file.
  const std::string name = recstore::text_file_name(enc.input_name, number, extension);
  if (!platform::file_exists(name)) return;
  // Text mode: CR LF is one line feed, Ctrl-Z ends the file. The reader's
  // buffer is large, so it lives on the heap.
  auto file = std::make_unique<platform::Reader>(true);
  if (!file->open(name)) return;
  LineBuffer line(
      static_cast<char*>(platform::guarded_alloc(kLineMax + 1, platform::Region::Near)));
  if (line == nullptr) fatal_stop("No memory for external file");

  const bool raw = enc.options.raw_text;
  unsigned count = 0;  // lines written for the current paragraph
  bool after_full = false;
  for (;;) {
    size_t length = 0;
    const LineEnd end = read_line(*file, line.get(), &length);
    const bool closes_full_line = after_full && end == LineEnd::LineFeed && length == 0;
    after_full = end == LineEnd::Full;
    if (closes_full_line) continue;
    if (end == LineEnd::LineFeed && length == 0) count = 0;  // an empty line: a new paragraph
    escape_at(line.get());
    const bool dropped = length == 0 || line.get()[0] == '.';
    if (raw || !dropped) {
      if (count == 0) {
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

}  // namespace records
}  // namespace encoder
