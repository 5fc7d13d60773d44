#include "encoder/charset.h"

#include "recstore/unicode.h"

namespace encoder {
namespace {

struct AnselPair {
  uint8_t first;
  uint8_t second;  // 0: one byte only
};

// Code page 437 0x80-0xAD. ANSEL diacritics: 0xE1 grave, 0xE2 acute,
// 0xE3 circumflex, 0xE4 tilde, 0xE8 umlaut, 0xEA circle above, 0xF0 cedilla,
// 0xF6 underscore. Characters ANSEL lacks become the nearest ASCII letter.
constexpr uint8_t kAnselFirst = 0x80;
constexpr AnselPair kAnselPairs[] = {
    {0xF0, 0x43}, {0xE8, 0x75}, {0xE2, 0x65}, {0xE3, 0x61},  // Ç ü é â
    {0xE8, 0x61}, {0xE1, 0x61}, {0xEA, 0x61}, {0xF0, 0x63},  // ä à å ç
    {0xE3, 0x65}, {0xE8, 0x65}, {0xE1, 0x65}, {0xE8, 0x69},  // ê ë è ï
    {0xE3, 0x69}, {0xE1, 0x69}, {0xE8, 0x41}, {0xEA, 0x41},  // î ì Ä Å
    {0xE2, 0x45}, {0xB5, 0},    {0xA5, 0},    {0xE3, 0x6F},  // É æ Æ ô
    {0xE8, 0x6F}, {0xE1, 0x6F}, {0xE3, 0x75}, {0xE1, 0x75},  // ö ò û ù
    {0xE8, 0x79}, {0xE8, 0x4F}, {0xE8, 0x55}, {0x63, 0},     // ÿ Ö Ü ¢
    {0xB9, 0},    {0x79, 0},    {0x70, 0},    {0x66, 0},     // £ ¥ ₧ ƒ
    {0xE2, 0x61}, {0xE2, 0x69}, {0xE2, 0x6F}, {0xE2, 0x75},  // á í ó ú
    {0xE4, 0x6E}, {0xE4, 0x4E}, {0xF6, 0x61}, {0xF6, 0x6F},  // ñ Ñ ª º
    {0xC5, 0},    {0x2B, 0},    {0x2B, 0},    {0x2F, 0},     // ¿ ⌐ ¬ ½
    {0x2F, 0},    {0xC6, 0},                                 // ¼ ¡
};
static_assert(sizeof(kAnselPairs) / sizeof(kAnselPairs[0]) == 46, "ANSEL table covers 0x80-0xAD");

// Code page 437 0x80-0xA8 in the Macintosh character set.
constexpr uint8_t kMacFirst = 0x80;
constexpr uint8_t kMacintoshBytes[] = {
    0x82, 0x9F, 0x8E, 0x89, 0x8A, 0x88, 0x8C, 0x8D,  // Ç ü é â ä à å ç
    0x90, 0x91, 0x8F, 0x95, 0x94, 0x93, 0x80, 0x81,  // ê ë è ï î ì Ä Å
    0x83, 0xBE, 0xAE, 0x99, 0x9A, 0x98, 0x9E, 0x9D,  // É æ Æ ô ö ò û ù
    0xD8, 0x85, 0x86, 0xA2, 0xA3, 0xB4, 0xAD, 0xC4,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x87, 0x92, 0x97, 0x9C, 0x96, 0x84, 0xBB, 0xBC,  // á í ó ú ñ Ñ ª º
    0xC0,                                            // ¿
};
static_assert(sizeof(kMacintoshBytes) == 41, "Macintosh table covers 0x80-0xA8");

static_assert(kMaxCharBytes >= static_cast<int>(recstore::kCp437Utf8Longest),
              "room for every code page 437 character in UTF-8");

constexpr unsigned kAnselCount = sizeof(kAnselPairs) / sizeof(kAnselPairs[0]);
constexpr unsigned kMacCount = sizeof(kMacintoshBytes);

}  // namespace

void convert_char(uint16_t charset, uint8_t c, uint8_t out[kMaxCharBytes], int* count) {
  *count = 0;
  if (c < 0x80 || charset == kIbmPc) {
    out[0] = c;
    *count = 1;
    return;
  }
  if (charset == kAnsel) {
    unsigned i = static_cast<unsigned>(c - kAnselFirst);
    if (i >= kAnselCount) return;  // not in ANSEL: dropped
    out[0] = kAnselPairs[i].first;
    *count = 1;
    if (kAnselPairs[i].second != 0) out[(*count)++] = kAnselPairs[i].second;
    return;
  }
  if (charset == kMacintosh) {
    unsigned i = static_cast<unsigned>(c - kMacFirst);
    if (i >= kMacCount) return;  // not in the Macintosh set: dropped
    out[0] = kMacintoshBytes[i];
    *count = 1;
    return;
  }
  if (charset == kUtf8) *count = static_cast<int>(recstore::cp437_to_utf8(c, out));
}

}  // namespace encoder
