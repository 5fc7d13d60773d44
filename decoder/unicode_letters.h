// What a Unicode character becomes in the database's character set, for every
// input set but ASCII: the AccentCode of the 31 letters the database
// holds, the base letter of any other Latin letter whose accents the database
// cannot hold (one chosen plain letter each for ø ł ß đ þ œ ð and the few
// others without a base letter), a plain stand-in for the common typography,
// and nothing for every other character.
#pragma once

#include <cstdint>

namespace decoder {

struct DatabaseChar {
  uint16_t c;     // an AccentCode 1-31 or a character below 0x80
  uint8_t times;  // how many times it stands for the character; 0: no equivalent
};

// REQUIRES: cp is 0x80 or above. A character without an equivalent gives
// '?' with `times` 0.
DatabaseChar database_char(uint32_t cp);

// The byte order mark (elsewhere a zero-width no-break space), which the
// reader drops before asking database_char.
constexpr uint32_t kByteOrderMark = 0xFEFF;

// The character a byte of Windows code page 1252 stands for; the five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same value, as Windows reads them.
uint32_t windows1252_char(uint8_t byte);

// The character a byte of ANSEL stands for, from 0x80: the letters and signs
// of 0xA1 to 0xCF (with the boxes, the midline e and o and the eszett that
// GEDCOM adds), the control characters of 0x80 to 0x9F (0x8D and 0x8E the
// zero-width joiner and non-joiner), and for 0xE0 to 0xFE the combining mark,
// which ANSEL writes before its letter. U+FFFD for the bytes the set leaves
// undefined.
uint32_t ansel_char(uint8_t byte);
constexpr uint16_t kFirstAnselMark = 0xE0;
constexpr uint16_t kLastAnselMark = 0xFE;

// The character a byte of the Macintosh set (Mac OS Roman) stands for.
uint32_t macintosh_char(uint8_t byte);

}  // namespace decoder
