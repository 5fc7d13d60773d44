// The look at the top of the input before pass 1: which character set every
// pass reads with. A UTF-8 byte order mark, or a header that declares
// GEDCOM 7 (`1 GEDC` with `2 VERS 7...`, a version that allows UTF-8 alone),
// makes the whole input UTF-8; so does UTF-16 input, which the file reader
// hands on as UTF-8. Otherwise a header CHAR line naming one of the sets the
// old dialect lacks (UTF-8, UNICODE, ANSI, IBM WINDOWS) applies from the
// first line on; the four old sets keep their old rule (passes 1 and 2 under
// ANSEL, the CHAR line switching in pass 3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/reader_state.h"

namespace decoder {

struct Decoder;

struct HeaderFacts {
  bool utf8_mark = false;  // the input begins with EF BB BF
  bool gedcom7 = false;    // 1 GEDC / 2 VERS 7...
  bool gedcom55 = false;   // 1 GEDC / 2 VERS 5.5... (5.5, 5.5.1, 5.5.5)
  // The value of the header's CHAR line when it names a set the old dialect
  // lacks; Ansel otherwise (no CHAR line, or one of the four old sets).
  CharSet named = CharSet::Ansel;
};

// How many bytes of the first volume are looked at: headers are a few lines.
constexpr size_t kHeaderScanBytes = 64 * 1024;

// Reads the header record (the lines from the first up to the next level-0
// line) in the n bytes at p. A line cut by the end of the bytes counts only
// when `whole` (the bytes are the whole input).
HeaderFacts scan_header(const unsigned char* p, size_t n, bool whole);

// Whether the first line that is not empty in the n bytes at p (after a
// UTF-8 byte order mark) is a GEDCOM line: a level number, an identifier
// between '@' signs or none, and a tag (bytes that are no printable
// characters may stand before it, as the reader passes over them). Lines of
// blanks and control bytes, which the reader skips, are empty. True when the bytes end before they
// can tell and are not `whole`.
bool begins_with_gedcom_line(const unsigned char* p, size_t n, bool whole);

// The value of a CHAR line, as the CHAR handler reads it, to the set it
// names; Ansel when it names none of the new ones.
CharSet new_charset_named(const char* value, size_t length);

// Looks at the top of the first volume, just opened (the reader converts
// UTF-16 already), and sets the set every pass starts with and the one the
// text-file pass starts with, whether the input begins as GEDCOM and
// whether the file declares GEDCOM 5.5; leaves the input at its first byte.
// False when the file could not be read again from its start.
bool choose_start_charset(Decoder& d);

}  // namespace decoder
