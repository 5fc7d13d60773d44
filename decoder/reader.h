// The GEDCOM reader, in three layers: read_byte takes bytes from the input
// volumes (moving on to the next volume when a file ends before the
// trailer), read_char delivers characters with the line-end, look-ahead and
// character-set rules, and read_line reads the head of one line (level,
// identifier, tag) into the Decoder's GedcomLine and leaves the reader at the
// start of the value, which the line's handler reads with read_char(InLine).
//
// Implemented in char_reader.cpp, input_volumes.cpp, line_reader.cpp and plain_runs.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder/reader_state.h"

namespace decoder {

struct Decoder;

enum class CharMode {
  StartOfLine,  // line ends are skipped; the first other character is consumed
  InLine,       // the next character of the line; at its end CR, not consumed
  Peek,         // the current character, not consumed, not converted
  Reset,        // empties the characters, back to ANSEL; returns 0
};

enum class LineResult : uint16_t { NoValue = 0, HasValue = 1, EndOfInput = 2, Skipped = 3 };

// The next input byte that is 0x20 or above, or CR, or kEndOfInput. Other
// bytes below 0x20 are skipped; a line feed not right after a CR is given as
// a CR. Polls the interrupt key.
uint16_t read_byte(Decoder& d);

// Inline: its fast path (byte_reader.h) is compiled into every caller, the
// tag handlers that read values a character at a time.
inline uint16_t read_char(Decoder& d, CharMode mode);

LineResult read_line(Decoder& d);

// Reads the rest of the line with read_char(InLine); returns what ended it:
// CR or kEndOfInput. Runs of plain characters are passed over in the buffer.
uint16_t skip_rest_of_line(Decoder& d);

// Appends to `out` the characters read_char(InLine) would deliver next for as
// long as they are plain (0x20 to 0x7E, not '@'), at most `max`, and leaves
// the reader as those calls would; returns how many. The character after
// them (a line end, '@', a converted one ...) is read_char's. For handlers
// that take a value's text: the plain run comes in one call.
size_t read_plain_run(Decoder& d, std::string& out, size_t max = SIZE_MAX);

// Opens volume 0 (the input name as formed, .GED) without a prompt. False when
// it cannot be opened.
bool open_first_volume(Decoder& d);

// Closes the input and opens volume n after the prompt for its disk, asking
// again until it can be opened (no key: the abort path).
void open_volume(Decoder& d, uint16_t n);

// Starts the input again at volume 0: the prompt for the .GED disk when
// another volume is being read, otherwise back to the file's start.
void rewind_input(Decoder& d);

// The start of a pass: rewind_input, read_char(Reset) and the line counter
// at 0. The text-file pass uses start_text_pass, which then reads with the
// character set that the header declared.
void start_pass(Decoder& d);
void start_text_pass(Decoder& d);

}  // namespace decoder

// read_char's inline fast path, which needs the whole Decoder.
#include "decoder/byte_reader.h"
