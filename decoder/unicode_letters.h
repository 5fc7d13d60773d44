// What a Unicode character becomes in the database's character set, for the
// UTF-8 and Windows 1252 input: the AccentCode of the 31 letters the database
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

}  // namespace decoder
