// Chunk and place texts made ready for output: AccentCodes 1-31 become plain
// letters or code page 437 characters, and the end mark (bit 7) goes.
#include <cstring>

#include "recstore/texts.h"

namespace recstore {
namespace {

struct AccentForms {
  char ascii;     // mode 0
  uint8_t cp437;  // mode 1
};

// AccentCode 1 to 31 (index code - 1). Codes 10 and 13 have no letter.
constexpr AccentForms kAccentForms[31] = {
    {'a', 0x86}, {'A', 0x8F}, {'c', 0x87}, {'C', 0x80}, {'a', 0x91}, {'A', 0x92}, {'y', 0x98},
    {'N', 0xA5}, {'a', 0xA0}, {' ', 0x20}, {'e', 0x82}, {'i', 0xA1}, {' ', 0x20}, {'o', 0xA2},
    {'u', 0xA3}, {'a', 0x84}, {'e', 0x89}, {'i', 0x8B}, {'o', 0x94}, {'u', 0x81}, {'a', 0x83},
    {'e', 0x88}, {'i', 0x8C}, {'o', 0x93}, {'u', 0x96}, {'a', 0x85}, {'e', 0x8A}, {'i', 0x8D},
    {'o', 0x95}, {'u', 0x97}, {'n', 0xA4},
};

}  // namespace

char* clean_text(char* text, int mode, size_t count) {
  size_t i = 0;
  while (i < count) {
    const uint8_t read = static_cast<uint8_t>(text[i]);
    uint8_t c = read & 0x7F;
    if (c >= 1 && c <= 31 && mode != kCleanKeep) {
      const AccentForms& forms = kAccentForms[c - 1];
      c = mode == kCleanCp437 ? forms.cp437 : static_cast<uint8_t>(forms.ascii);
    }
    text[i++] = static_cast<char>(c);
    if ((read & 0x80) != 0 || read == 0) break;
  }
  // Everything after the text, up to and including position `count`.
  std::memset(text + i, 0, count + 1 - i);
  return text;
}

void strip_text(char* text) {
  for (unsigned i = 0; i < 16; ++i) text[i] = static_cast<char>(text[i] & 0x7F);
}

void copy_text16(char* text, const uint8_t* address) {
  if (address == nullptr) {
    std::memset(text, 0, 16);
  } else {
    std::memcpy(text, address, 16);
  }
}

}  // namespace recstore
