// The tables behind database_char and the characters of the input sets.
#include "decoder/unicode_letters.h"

#include <cstddef>

#include "platform/dcheck.h"
#include "recstore/accents.h"

namespace decoder {
namespace {

// Base letters of the Latin letters, '-' where there is none. A letter with
// accents has its base letter (from the canonical decomposition, or from the
// letter's name "LATIN ... LETTER X WITH ..."); the letters without one have
// the plain letter chosen for them: ß s, ẞ S, þ t, Þ T, ð d, Ð D, œ o, Œ O,
// ı i, ĸ k, ŋ n, Ŋ N, ſ s, ĳ i, Ĳ I, ŉ n. Made from the Unicode character
// data; the AccentCode letters in the range are taken before this table.
constexpr uint32_t kLatinFirst = 0x00C0;
constexpr char kLatin[] =
    "AAAAAA-CEEEEIIIIDNOOOOO-OUUUUYTsaaaaaa-ceeeeiiiidnooooo-ouuuuyty"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"  // U+0100
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"  // U+0140
    "bBBb---Cc-DDd----FfG---IKkl--NnOOo--Pp-----tTtTUu-VYyZz---------"  // U+0180
    "-----D--L--N-AaIiOoUuUuUuUuUu-AaAa--GgGgKkOoOo--j-D-Gg--NnAa--Oo"  // U+01C0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt--HhNd--ZzAaEeOoOoOoOoYylnt---ACcLTs"  // U+0200
    "z--B--EeJj-qRrYy";                                                 // U+0240
constexpr uint32_t kLatinExtraFirst = 0x1E00;
constexpr char kLatinExtra[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"   // U+1E00
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"   // U+1E40
    "WwWwWwWwWwXxXxYyZzZzZzhtwya---S-AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"   // U+1E80
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy----Yy";  // U+1EC0

// The typography that has a plain stand-in.
struct Stand {
  uint16_t cp;
  char c;
  uint8_t times;
};
constexpr Stand kTypography[] = {
    {0x00A0, ' ', 1},   // no-break space
    {0x2013, '-', 1},   // en dash
    {0x2014, '-', 1},   // em dash
    {0x2018, '\'', 1},  // left single quotation mark
    {0x2019, '\'', 1},  // right single quotation mark, apostrophe
    {0x201A, '\'', 1},  // single low-9 quotation mark
    {0x201C, '"', 1},   // left double quotation mark
    {0x201D, '"', 1},   // right double quotation mark
    {0x201E, '"', 1},   // double low-9 quotation mark
    {0x2026, '.', 3},   // horizontal ellipsis: three dots
};

template <size_t N>
char base_in(const char (&table)[N], uint32_t first, uint32_t cp) {
  if (cp < first || cp - first >= N - 1) return '-';
  return table[cp - first];
}

// Bytes 0x80 to 0x9F of code page 1252; from 0xA0 on it is Latin-1.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// ANSEL from 0x80; 0xFFFD where the set has no character.
constexpr uint16_t kAnselHigh[128] = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,  // 0x80
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x200D, 0x200C, 0x008F,  // 0x88
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,  // 0x90
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,  // 0x98
    0xFFFD, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // 0xA0 Ł Ø Đ Þ Æ Œ
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0xFFFD,  // 0xA8 Ơ Ư
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // 0xB0 ł ø đ þ æ œ
    0x0131, 0x00A3, 0x00F0, 0xFFFD, 0x01A1, 0x01B0, 0x25A1, 0x25A0,  // 0xB8 ı ð ơ ư
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // 0xC0 ß
    0x20AC, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x0065, 0x006F, 0x00DF,  // 0xC8 midline e o, ß
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 0xD0
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 0xD8
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // 0xE0 the marks
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // 0xE8
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // 0xF0
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0xFFFD, 0x0313, 0xFFFD,  // 0xF8
};

// Mac OS Roman from 0x80, as Apple publishes it (0xDB the euro sign, 0xF0
// the Apple logo in the private use area).
constexpr uint16_t kMacintoshHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // 0xF8
};

// U+00C0 to U+00FF, the letters of most names, at one look: the AccentCode
// or the base letter, 0 for none.
struct Latin1Letters {
  uint8_t c[64] = {};
};
constexpr Latin1Letters build_latin1_letters() {
  Latin1Letters t;
  for (unsigned i = 0; i < 64; ++i) t.c[i] = kLatin[i] == '-' ? 0 : static_cast<uint8_t>(kLatin[i]);
  for (uint8_t code = 1; code < recstore::kAccentCodeCount; ++code) {
    const uint16_t cp = recstore::accent_code_point(code);
    if (cp != 0) t.c[cp - kLatinFirst] = code;  // every letter is in the range
  }
  return t;
}
constexpr Latin1Letters kLatin1Letters = build_latin1_letters();

}  // namespace

DatabaseChar database_char(uint32_t cp) {
  ORV_DCHECK(cp >= 0x80);
  if (cp >= kLatinFirst && cp < kLatinFirst + 64) {
    const uint8_t c = kLatin1Letters.c[cp - kLatinFirst];
    return c != 0 ? DatabaseChar{c, 1} : DatabaseChar{'?', 0};
  }
  char base = base_in(kLatin, kLatinFirst, cp);
  if (base == '-') base = base_in(kLatinExtra, kLatinExtraFirst, cp);
  if (base != '-') return {static_cast<uint16_t>(base), 1};
  for (const Stand& s : kTypography) {
    if (s.cp == cp) return {static_cast<uint16_t>(s.c), s.times};
  }
  return {'?', 0};
}

uint32_t windows1252_char(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

uint32_t ansel_char(uint8_t byte) { return byte < 0x80 ? byte : kAnselHigh[byte - 0x80]; }

uint32_t macintosh_char(uint8_t byte) { return byte < 0x80 ? byte : kMacintoshHigh[byte - 0x80]; }

}  // namespace decoder
