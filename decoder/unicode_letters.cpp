// The tables behind database_char and windows1252_char.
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

}  // namespace decoder
