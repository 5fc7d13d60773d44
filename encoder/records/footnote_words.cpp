// The texts of footnote words: numbers, Roman numerals, tokens of the
// dictionary, "[DEL]" and NoteChunk texts. Each is cleaned like every chunk
// text (code page 437, at most 16 characters).
#include <cctype>
#include <cstring>

#include "encoder/records/footnote.h"
#include "encoder/stop.h"
#include "recstore/format.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

namespace fn = recstore::footnote;

constexpr size_t kWordMax = 16;

// One step of the numeral: the letters for ten, five and one units.
struct RomanStep {
  char ten;
  char five;
  char one;
  unsigned unit;
};
constexpr RomanStep kRomanSteps[] = {{'m', 'd', 'c', 100}, {'c', 'l', 'x', 10}, {'x', 'v', 'i', 1}};

// At most 16 characters of `text`, cleaned.
std::string cleaned(const char* text) {
  char buffer[kWordMax + 1] = {};
  std::strncpy(buffer, text, kWordMax);
  return recstore::clean_text(buffer, recstore::kCleanCp437, kWordMax);
}

}  // namespace

std::string roman_numeral(unsigned n, bool capital) {
  std::string text;
  for (const RomanStep& step : kRomanSteps) {
    const unsigned u = step.unit;
    while (n >= 10 * u) {
      text += step.ten;
      n -= 10 * u;
    }
    if (n >= 9 * u) {
      text += step.one;
      text += step.ten;
      n -= 9 * u;
    }
    if (n >= 5 * u) {
      text += step.five;
      n -= 5 * u;
    }
    if (n >= 4 * u) {
      text += step.one;
      text += step.five;
      n -= 4 * u;
    }
  }
  text.append(n, 'i');
  if (capital) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string footnote_word_text(const recstore::TokenDictionary& dictionary, uint16_t v) {
  // 0 is the empty word the decoder stores for two separators in a row
  // (it carries the comma bit): no text, so the comma reads back the same.
  if (v == 0) return std::string();
  if (v <= fn::kNumberMax) return cleaned(std::to_string(v).c_str());
  if (v < fn::kRomanLower) return cleaned(roman_numeral(v - fn::kRomanUpper, true).c_str());
  if (v <= fn::kRomanLowerEnd) return cleaned(roman_numeral(v - fn::kRomanLower, false).c_str());
  if (v <= fn::kTokenEnd) {
    const char* token = dictionary.token_text(static_cast<uint16_t>(v - fn::kTokenBase));
    if (token == nullptr) fatal_stop("Reading past end of LEXICON.OVL");
    return cleaned(token);
  }
  return cleaned("[DEL]");
}

std::string note_chunk_text(recstore::RecordStore& store, uint16_t n) {
  const uint8_t* chunk = store.fetch_text16(recstore::RecordKind::NoteChunk, n);
  if (chunk == nullptr) return "";
  char buffer[kWordMax + 1] = {};
  std::memcpy(buffer, chunk, kWordMax);
  return recstore::clean_text(buffer, recstore::kCleanCp437, kWordMax);
}

}  // namespace records
}  // namespace encoder
