// Character set conversion, the step of read_char that turns every byte 0x80
// or above into the database's character (an AccentCode 1-31, a plain
// character or '?') under the set in force, and the @# sequences that
// change the set or are removed from the text.
//
// Implemented in charset.cpp (the sets of the old dialect, the sequences) and
// charset_unicode.cpp (UTF-8, Windows 1252, and the character a byte of any
// set stands for).
#pragma once

#include <cstdint>

#include "decoder/reader_state.h"

namespace decoder {

struct Decoder;

// The character to deliver for the consumed character `c` (0x80 or above, not
// the end of input) under the set in force. Under ANSEL a diacritic takes the
// look-ahead character with it. Gives kNoChar when nothing is to be
// delivered (a diacritic standing before a line end or the end of the input
// is dropped and the line end stays).
uint16_t convert_char(Decoder& d, uint16_t c);

// The conversions of UTF-8 (from its lead byte, taking the continuation
// bytes from the look-ahead on) and of Windows 1252, for convert_char.
uint16_t convert_utf8(Decoder& d, uint16_t lead);
uint16_t convert_windows1252(Decoder& d, uint16_t byte);

// The messages of the line just read: one 506 naming every character it
// could not convert, one 507 naming every malformed sequence (its bytes in
// hexadecimal, \xC3), each with the line's number. read_line calls it before
// it reads the next line and when the input ends.
void report_line_chars(Decoder& d);

// The database character for the Unicode character `cp` (unicode_letters.h),
// or '?', named in the line's 506, where there is none: the one rule every set but
// ASCII ends in.
uint16_t convert_code_point(Decoder& d, uint32_t cp);

// Called with '@' as the current and '#' as the look-ahead character: reads
// the rest of the sequence directly from read_byte and removes it all. A line
// end or the end of the input also ends a sequence; a line end stays.
void read_sequence(Decoder& d);

// The input tables, for the tests: what a byte gives under a set, with
// kNoChar where the set has no mapping. ANSEL pairs: the code, 0 for none.
uint16_t ibmpc_input(uint8_t byte);
uint16_t macintosh_input(uint8_t byte);
uint8_t ansel_pair(uint16_t mark, uint16_t base);

}  // namespace decoder
