// Chunk and place texts made ready for output: AccentCodes 1-31 become plain
// letters or code page 437 characters, and the end mark (bit 7) goes.
#include <cstring>

#include "recstore/accents.h"
#include "recstore/texts.h"

namespace recstore {

char* clean_text(char* text, int mode, size_t count) {
  size_t i = 0;
  while (i < count) {
    const uint8_t read = static_cast<uint8_t>(text[i]);
    uint8_t c = read & 0x7F;
    if (c >= 1 && c <= 31 && mode != kCleanKeep) {
      c = mode == kCleanCp437 ? kCleanedCp437[c] : static_cast<uint8_t>(kCleanedPlain[c]);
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
