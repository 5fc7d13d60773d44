// The database's accented letters, the AccentCodes 1 to 31, as UTF-8: what
// a reader of today's text (a terminal, a UTF-8 GEDCOM file) expects. The
// codes 0, 10 and 13 are no letters and stand as '?', as they do in code
// page 437 (accents.h holds the other forms of each code).
#pragma once

#include <cstdint>
#include <string>

namespace recstore {

// The codes 0 to 31, as in accents.h (which is not included here: its
// cleaner tables share names with texts.h, and a caller needs both).
constexpr unsigned kAccentUtf8Count = 32;

// Indexed by the code; each entry is the letter's UTF-8 bytes.
constexpr const char* kAccentUtf8[kAccentUtf8Count] = {
    "?",         // 0: no letter
    "\xC3\xA5",  // 1 å
    "\xC3\x85",  // 2 Å
    "\xC3\xA7",  // 3 ç
    "\xC3\x87",  // 4 Ç
    "\xC3\xA6",  // 5 æ
    "\xC3\x86",  // 6 Æ
    "\xC3\xBF",  // 7 ÿ
    "\xC3\x91",  // 8 Ñ
    "\xC3\xA1",  // 9 á
    "?",         // 10: no letter
    "\xC3\xA9",  // 11 é
    "\xC3\xAD",  // 12 í
    "?",         // 13: no letter
    "\xC3\xB3",  // 14 ó
    "\xC3\xBA",  // 15 ú
    "\xC3\xA4",  // 16 ä
    "\xC3\xAB",  // 17 ë
    "\xC3\xAF",  // 18 ï
    "\xC3\xB6",  // 19 ö
    "\xC3\xBC",  // 20 ü
    "\xC3\xA2",  // 21 â
    "\xC3\xAA",  // 22 ê
    "\xC3\xAE",  // 23 î
    "\xC3\xB4",  // 24 ô
    "\xC3\xBB",  // 25 û
    "\xC3\xA0",  // 26 à
    "\xC3\xA8",  // 27 è
    "\xC3\xAC",  // 28 ì
    "\xC3\xB2",  // 29 ò
    "\xC3\xB9",  // 30 ù
    "\xC3\xB1",  // 31 ñ
};

// The UTF-8 letter of an AccentCode; "?" for the codes that are no letters
// and for a value that is no AccentCode.
constexpr const char* accent_to_utf8(uint8_t code) {
  return code < kAccentUtf8Count ? kAccentUtf8[code] : "?";
}

// Appends a database text as UTF-8: AccentCodes as their letters, every other
// character as it is. The text is 7-bit; `text` ends at its first 0.
inline void append_text_utf8(std::string* out, const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    const uint8_t c = static_cast<uint8_t>(*p);
    if (c < kAccentUtf8Count) {
      *out += accent_to_utf8(c);
    } else {
      out->push_back(*p);
    }
  }
}

}  // namespace recstore
