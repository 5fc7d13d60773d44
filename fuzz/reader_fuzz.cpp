// The decoder's reader alone (bytes, characters with the character sets and
// the @# sequences, lines, volumes) on any input, read twice the way two
// passes read it. Byte 0 picks the character set in force (bits 0-2: 1 ASCII,
// 2 IBM PC, 3 Macintosh, 4 UTF-8, 5 Windows 1252; 0, 6 and 7 the set the look
// at the header chose, as for a run); the whole input, byte 0 included, is
// the file, so UTF-16 input (a byte order mark, or "0" as a unit) is read as
// it would be, each volume converted on its own.
//
// Checked beyond memory safety: both readings (from the same level) give the
// same lines with the same numbers and values, the tag and identifier stay terminated in their
// buffers, and a line's value ends at a CR or the end of the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "fuzz/fuzz_util.h"
#include "fuzz/gedcom_input.h"
#include "recstore/run_stop.h"

namespace {

using decoder::CharMode;
using decoder::LineResult;

// One pass: every line's number, level, identifier, tag and value.
// A line takes at least one byte and each volume adds one end: `size` + 16
// bounds the lines; a byte gives at most three characters (an ellipsis is
// three dots), so 3 * `size` + 16 bounds the characters of a value.
std::string read_pass(decoder::Decoder& d, unsigned charset, size_t size) {
  decoder::start_pass(d);
  if (charset >= 1 && charset <= 5) d.chars.charset = static_cast<decoder::CharSet>(charset);
  // The level of the last line carries over from pass to pass, so a file
  // whose first lines jump levels is read differently by later passes; from
  // the same start, two readings must agree.
  d.line.last_level = 0;
  std::string text;
  for (size_t lines = 0; lines < size + 16; ++lines) {
    LineResult r = decoder::read_line(d);
    const decoder::GedcomLine& line = d.line;
    if (std::memchr(line.tag, 0, sizeof line.tag) == nullptr) std::abort();
    if (std::memchr(line.xref, 0, sizeof line.xref) == nullptr) std::abort();
    text += std::to_string(line.line_number) + " " + std::to_string(line.level) + " " + line.xref +
            " " + line.tag + " " + std::to_string(static_cast<int>(r)) + ":";
    if (r == LineResult::EndOfInput) return text;
    for (size_t chars = 0;; ++chars) {
      if (chars > 3 * size + 16) std::abort();  // a value that never ends
      uint16_t c = decoder::read_char(d, CharMode::InLine);
      if (c == decoder::kCarriageReturn || c == decoder::kEndOfInput) break;
      text += std::to_string(c) + ",";
    }
    text += "\n";
  }
  std::abort();  // more lines than bytes
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::set_up_process();
  fuzz::clear_scratch();
  fuzz::write_volumes("R", data, size);
  const unsigned charset = size > 0 ? data[0] & 7u : 0;
  auto d = std::make_unique<decoder::Decoder>();
  d->console.out = fuzz::null_stream();
  d->console.err = fuzz::null_stream();
  d->console.read_key = fuzz::Keys(16);
  d->input.name = "R.GED";
  d->input.extension_at = 1;
  if (!decoder::open_first_volume(*d)) std::abort();
  try {
    std::string first = read_pass(*d, charset, size);
    std::string second = read_pass(*d, charset, size);
    if (first != second) std::abort();
  } catch (const recstore::RunStop&) {
  }
  d.reset();
  fuzz::clear_scratch();
  return 0;
}
