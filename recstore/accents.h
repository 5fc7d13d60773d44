// The database's accented letters, the AccentCodes 1 to 31, and what stands
// for them outside the database: the IBM PC code page 437 byte of each (the
// external text files and the IBM PC character set), the ANSEL pair and the
// Macintosh byte that the decoder turns into it.
//
// Both programs use these codes; the decoder converts its input into them and
// writes them to the text files as code page 437, the encoder's cleaners turn
// them back into plain letters or code page 437 characters.
#pragma once

#include <cstdint>

#include "recstore/unicode.h"

namespace recstore {

constexpr unsigned kAccentCodeCount = 32;  // codes 0 to 31; 0, 10 and 13 are no letters

struct AccentRow {
  uint8_t code;
  uint8_t cp437;       // the byte written for it in code page 437 ('?' for no letter)
  uint8_t ansel_mark;  // ANSEL nonspacing diacritic before the base letter, 0 = none
  uint8_t ansel_base;  // the base letter of the ANSEL pair
  uint8_t ibmpc_in;    // the IBM PC input byte that gives it, 0 = none
  uint8_t mac_in;      // the Macintosh input byte that gives it, 0 = none
};

// Indexed by the code. Codes 5 and 6 have no ANSEL pair: the single ANSEL bytes
// 0xB5 and 0xA5 stand for them.
constexpr AccentRow kAccentTable[kAccentCodeCount] = {
    {0, '?', 0, 0, 0, 0},
    {1, 0x86, 0xEA, 'a', 0x86, 0x8C},  // å
    {2, 0x8F, 0xEA, 'A', 0x8F, 0x81},  // Å
    {3, 0x87, 0xF0, 'c', 0x87, 0x8D},  // ç
    {4, 0x80, 0xF0, 'C', 0x80, 0x82},  // Ç
    {5, 0x91, 0, 0, 0x91, 0xBE},       // æ
    {6, 0x92, 0, 0, 0x92, 0xAE},       // Æ
    {7, 0x98, 0xE8, 'y', 0x98, 0xD8},  // ÿ
    {8, 0xA5, 0xE4, 'N', 0xA5, 0x84},  // Ñ
    {9, 0xA0, 0xE2, 'a', 0xA0, 0x87},  // á
    {10, '?', 0, 0, 0, 0},
    {11, 0x82, 0xE2, 'e', 0x82, 0x8E},  // é
    {12, 0xA1, 0xE2, 'i', 0xA1, 0x92},  // í
    {13, '?', 0, 0, 0, 0},
    {14, 0xA2, 0xE2, 'o', 0xA2, 0x97},  // ó
    {15, 0xA3, 0xE2, 'u', 0xA3, 0x9C},  // ú
    {16, 0x84, 0xE8, 'a', 0x84, 0x8A},  // ä
    {17, 0x89, 0xE8, 'e', 0x89, 0x91},  // ë
    {18, 0x8B, 0xE8, 'i', 0x8B, 0x95},  // ï
    {19, 0x94, 0xE8, 'o', 0x94, 0x9A},  // ö
    {20, 0x81, 0xE8, 'u', 0x81, 0x9F},  // ü
    {21, 0x83, 0xE3, 'a', 0x83, 0x89},  // â
    {22, 0x88, 0xE3, 'e', 0x88, 0x90},  // ê
    {23, 0x8C, 0xE3, 'i', 0x8C, 0x94},  // î
    {24, 0x93, 0xE3, 'o', 0x93, 0x99},  // ô
    {25, 0x96, 0xE3, 'u', 0x96, 0x9E},  // û
    {26, 0x85, 0xE1, 'a', 0x85, 0x88},  // à
    {27, 0x8A, 0xE1, 'e', 0x8A, 0x8F},  // è
    {28, 0x8D, 0xE1, 'i', 0x8D, 0x93},  // ì
    {29, 0x95, 0xE1, 'o', 0x95, 0x98},  // ò
    {30, 0x97, 0xE1, 'u', 0x97, 0x9D},  // ù
    {31, 0xA4, 0xE4, 'n', 0xA4, 0x96},  // ñ
};

// The code page 437 byte for an AccentCode (the text files); '?' for the
// codes that are no letters.
constexpr uint8_t accent_to_cp437(uint8_t code) {
  return code < kAccentCodeCount ? kAccentTable[code].cp437 : static_cast<uint8_t>('?');
}

// The Unicode code point of an AccentCode's letter, 0 for the codes that are
// no letters and for a value that is no AccentCode. Every letter is one of
// U+00C0 to U+00FF.
constexpr uint16_t accent_code_point(uint8_t code) {
  if (code >= kAccentCodeCount || kAccentTable[code].cp437 == '?') return 0;
  return cp437_code_point(kAccentTable[code].cp437);
}

// The AccentCode whose code page 437 byte is `byte`, 0 when none.
constexpr uint8_t cp437_to_accent(uint8_t byte) {
  for (const AccentRow& row : kAccentTable) {
    if (row.ibmpc_in != 0 && row.cp437 == byte) return row.code;
  }
  return 0;
}

// The text cleaners' replacements for the codes 1 to 31 (entry 0 unused): as
// a plain letter, and as a code page 437 character. Unlike the text files,
// the cleaners write a blank for the codes 10 and 13.
constexpr char kCleanedPlain[kAccentCodeCount] = {
    0,   'a', 'A', 'c', 'C', 'a', 'A', 'y', 'N', 'a', ' ', 'e', 'i', ' ', 'o', 'u',
    'a', 'e', 'i', 'o', 'u', 'a', 'e', 'i', 'o', 'u', 'a', 'e', 'i', 'o', 'u', 'n'};
constexpr uint8_t kCleanedCp437[kAccentCodeCount] = {
    0,    0x86, 0x8F, 0x87, 0x80, 0x91, 0x92, 0x98, 0xA5, 0xA0, 0x20, 0x82, 0xA1, 0x20, 0xA2, 0xA3,
    0x84, 0x89, 0x8B, 0x94, 0x81, 0x83, 0x88, 0x8C, 0x93, 0x96, 0x85, 0x8A, 0x8D, 0x95, 0x97, 0xA4};

}  // namespace recstore
