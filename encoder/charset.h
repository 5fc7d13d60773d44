// Output character conversion from the database's code page 437 characters.
#pragma once

#include <cstdint>

namespace encoder {

enum OutputCharset : uint16_t { kAnsel = 0, kIbmPc = 1, kMacintosh = 2 };

// The bytes that stand for character c (c >= 0x80) in the output character
// set: *count gets 0 (dropped), 1 or 2. ANSEL gives a non-spacing diacritic
// before its base letter. Characters below 0x80 and every IBM PC character
// are written as they are and need no table.
void convert_char(uint16_t charset, uint8_t c, uint8_t out[2], int* count);

}  // namespace encoder
