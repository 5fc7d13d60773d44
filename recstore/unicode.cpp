// Database texts as UTF-8.
#include "recstore/unicode.h"

#include "recstore/accents.h"

namespace recstore {

// Appends to `out`: bytes from kAccentCodeCount up unchanged, lower ones as the UTF-8 of their
// code point, or '?' when that is 0.
void append_text_utf8(std::string* out, const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    // Unsigned, so high bytes do not compare as negative.
    const uint8_t c = static_cast<uint8_t>(*p);
    if (c >= kAccentCodeCount) {
      out->push_back(*p);
      continue;
    }
    const uint16_t cp = accent_code_point(c);
    if (cp == 0) {
      out->push_back('?');
      continue;
    }
    unsigned char utf8[platform::kUtf8Longest];
    out->append(reinterpret_cast<const char*>(utf8), platform::put_utf8(cp, utf8));
  }
}

}  // namespace recstore
