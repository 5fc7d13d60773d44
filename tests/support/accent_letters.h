// The database's accented letters, the AccentCodes 1 to 31, with what stands
// for each of them outside the database: the code page 437 byte (the text
// files, IBM PC input and output), the ANSEL bytes (a nonspacing diacritic,
// then the base letter; or one byte) and the Macintosh byte (input and
// output). Written out here by hand, apart from the programs' own tables, so
// that the tests check those tables against something other than themselves.
// Header only: every test area can use it.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

struct AccentLetter {
  uint8_t code;        // the AccentCode
  const char* letter;  // in UTF-8; "" for the codes 10 and 13, which are no letters
  uint8_t cp437;       // '?' for no letter
  uint8_t ansel[2];    // diacritic and base letter; a single byte with 0 after it; 0, 0 for none
  uint8_t mac;         // 0 for no letter
};

constexpr unsigned kAccentLetterCount = 31;

// clang-format off
constexpr AccentLetter kAccentLetters[kAccentLetterCount] = {
    // code letter cp437  ANSEL         Macintosh
    {1,  "å",  0x86, {0xEA, 'a'}, 0x8C},
    {2,  "Å",  0x8F, {0xEA, 'A'}, 0x81},
    {3,  "ç",  0x87, {0xF0, 'c'}, 0x8D},
    {4,  "Ç",  0x80, {0xF0, 'C'}, 0x82},
    {5,  "æ",  0x91, {0xB5, 0  }, 0xBE},
    {6,  "Æ",  0x92, {0xA5, 0  }, 0xAE},
    {7,  "ÿ",  0x98, {0xE8, 'y'}, 0xD8},
    {8,  "Ñ",  0xA5, {0xE4, 'N'}, 0x84},
    {9,  "á",  0xA0, {0xE2, 'a'}, 0x87},
    {10, "",   '?' , {0, 0     }, 0   },
    {11, "é",  0x82, {0xE2, 'e'}, 0x8E},
    {12, "í",  0xA1, {0xE2, 'i'}, 0x92},
    {13, "",   '?' , {0, 0     }, 0   },
    {14, "ó",  0xA2, {0xE2, 'o'}, 0x97},
    {15, "ú",  0xA3, {0xE2, 'u'}, 0x9C},
    {16, "ä",  0x84, {0xE8, 'a'}, 0x8A},
    {17, "ë",  0x89, {0xE8, 'e'}, 0x91},
    {18, "ï",  0x8B, {0xE8, 'i'}, 0x95},
    {19, "ö",  0x94, {0xE8, 'o'}, 0x9A},
    {20, "ü",  0x81, {0xE8, 'u'}, 0x9F},
    {21, "â",  0x83, {0xE3, 'a'}, 0x89},
    {22, "ê",  0x88, {0xE3, 'e'}, 0x90},
    {23, "î",  0x8C, {0xE3, 'i'}, 0x94},
    {24, "ô",  0x93, {0xE3, 'o'}, 0x99},
    {25, "û",  0x96, {0xE3, 'u'}, 0x9E},
    {26, "à",  0x85, {0xE1, 'a'}, 0x88},
    {27, "è",  0x8A, {0xE1, 'e'}, 0x8F},
    {28, "ì",  0x8D, {0xE1, 'i'}, 0x93},
    {29, "ò",  0x95, {0xE1, 'o'}, 0x98},
    {30, "ù",  0x97, {0xE1, 'u'}, 0x9D},
    {31, "ñ",  0xA4, {0xE4, 'n'}, 0x96},
};
// clang-format on

inline bool is_letter(const AccentLetter& l) { return l.letter[0] != '\0'; }

// The ANSEL bytes of a letter as a string: two, one, or none.
inline std::string ansel_bytes(const AccentLetter& l) {
  std::string s;
  for (uint8_t b : l.ansel) {
    if (b != 0) s.push_back(static_cast<char>(b));
  }
  return s;
}

// The letter whose code page 437 byte is `byte`, null when none.
inline const AccentLetter* accent_letter_by_cp437(uint8_t byte) {
  for (const AccentLetter& l : kAccentLetters) {
    if (is_letter(l) && l.cp437 == byte) return &l;
  }
  return nullptr;
}

}  // namespace test_support
