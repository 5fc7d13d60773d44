// Output character conversion from the database's code page 437 characters.
#pragma once

#include <cstdint>

namespace encoder {

enum OutputCharset : uint16_t { kAnsel = 0, kIbmPc = 1, kMacintosh = 2, kUtf8 = 3 };

// The most bytes one character becomes (a code page 437 character above
// U+07FF in UTF-8).
constexpr int kMaxCharBytes = 3;

// The bytes that stand for character c (c >= 0x80) in the output character
// set: *count gets 0 (dropped), 1, 2 or (UTF-8 only) 3. ANSEL gives a
// non-spacing diacritic before its base letter; UTF-8 has a letter for every
// code page 437 character. Characters below 0x80 and every IBM PC character
// are written as they are and need no table.
void convert_char(uint16_t charset, uint8_t c, uint8_t out[kMaxCharBytes], int* count);

}  // namespace encoder
