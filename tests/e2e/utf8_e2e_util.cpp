/*
 * Turns UTF-8 fixtures into ANSEL bytes by matching known letters at each position, and leaves
 * code page 437 and UTF-8 checking to the shared iconv helper. Validity is the success of a
 * conversion to UTF-32LE, whose result is dropped.
 */
#include "utf8_e2e_util.h"

#include <utility>

#include "tests/support/accent_letters.h"
#include "tests/support/iconv_text.h"

namespace e2e {
std::string ansel_from_utf8(const std::string& utf8) {
  // The letters the database keeps without their accent, beside its own
  // letters: a diacritic (0xE2 acute, 0xE8 umlaut), then the base letter.
  struct Unaccented {
    const char* letter;
    char mark, base;
  };
  static const Unaccented kUnaccented[] = {
      {"É", '\xE2', 'E'}, {"Ö", '\xE8', 'O'}, {"Ü", '\xE8', 'U'}};
  std::string out;
  // The step is the matched letter's byte length, or 1 when nothing matches, so an unknown
  // multi-byte character is copied byte by byte.
  for (size_t i = 0; i < utf8.size();) {
    std::string ansel(1, utf8[i]);
    size_t size = 1;
    auto at_i = [&](const std::string& letter) {
      return utf8.compare(i, letter.size(), letter) == 0;
    };
    for (const test_support::AccentLetter& l : test_support::kAccentLetters) {
      if (test_support::is_letter(l) && at_i(l.letter)) {
        ansel = test_support::ansel_bytes(l), size = std::string(l.letter).size();
      }
    }
    // Runs after the shared table, so a letter found here replaces that result.
    for (const Unaccented& l : kUnaccented) {
      if (at_i(l.letter)) ansel = {l.mark, l.base}, size = std::string(l.letter).size();
    }
    out += ansel;
    i += size;
  }
  return out;
}

std::string cp437_to_utf8(const std::string& cp437) { return test_support::cp437_in_utf8(cp437); }

bool utf8_to_cp437(const std::string& utf8, std::string* cp437) {
  return test_support::iconv_text("CP437", "UTF-8", utf8, cp437);
}

bool valid_utf8(const std::string& bytes) {
  std::string wide;
  return test_support::iconv_text("UTF-32LE", "UTF-8", bytes, &wide);
}

}  // namespace e2e
