// Reading one footnote word from a value and finding what it is: a number,
// a Roman numeral, a token of the dictionary or, failing all, a NoteChunk
// text.
#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder/tags/footnote.h"
#include "decoder/tags/footnote_join.h"
#include "recstore/footnote_words.h"
#include "recstore/format.h"
#include "recstore/texts.h"

namespace decoder {
namespace {

namespace fn = recstore::footnote;

constexpr unsigned kWordMax = 16;      // characters of one footnote word
constexpr unsigned kNumberDigits = 4;  // 1 to 9999; five digits are text
constexpr uint16_t kRomanUpperMax = 11999;
// NoteChunks 1 to 4096 fit the direct form 16383 + c, which ends where the
// Subject references begin.
// Tokens beyond this position would give the word values of "[DEL]" and the
// escapes; such a word is stored as text instead.
constexpr uint16_t kTokenPositionMax = fn::kTokenEnd - fn::kTokenBase;

struct RomanLetter {
  char letter;
  unsigned value;
};
constexpr RomanLetter kRomanLetters[] = {{'I', 1},   {'V', 5},   {'X', 10},  {'L', 50},
                                         {'C', 100}, {'D', 500}, {'M', 1000}};

bool ends_word(uint16_t c) { return c == kBlank || c == kCarriageReturn || c == kEndOfInput; }

// The letter's value in either case, 0 when it is none of the seven.
unsigned roman_letter(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  for (const RomanLetter& row : kRomanLetters) {
    if (row.letter == static_cast<char>(c)) return row.value;
  }
  return 0;
}

// 1 to 9999 written in at most four digits, else 0.
uint16_t number_word(const char* text, unsigned length) {
  if (length > kNumberDigits) return 0;
  unsigned value = 0;
  for (unsigned i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return static_cast<uint16_t>(value);
}

uint16_t text_word(Decoder& d, const char* text, FootnoteWord* result) {
  uint16_t chunk = 0;
  recstore::StoreError err =
      recstore::intern_text(d.store, recstore::RecordKind::NoteChunk, text, &chunk);
  if (err != recstore::StoreError::kOk) fatal_store_error(d, err, msg::Severity::kFile);
  // From the 4097th chunk on the word takes the escape and the full number,
  // which the encoder reads like the Subject escape.
  const uint16_t word = recstore::note_chunk_word(chunk, &result->escaped);
  if (result->escaped) result->chunk = chunk;
  return word;
}

}  // namespace

uint16_t roman_word(const char* text, unsigned length) {
  if (length == 0) return 0;
  // The first letter decides the case; codes up to 'Z' count as upper case.
  const bool upper = static_cast<unsigned char>(text[0]) <= 'Z';
  long sum = 0;
  unsigned previous = 0;  // none before the first letter
  for (unsigned i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c <= 'Z') != upper) return 0;
    const unsigned v = roman_letter(c);
    if (v == 0) return 0;
    if (previous != 0 && v < previous) {
      sum += v;
    } else {
      // A letter may stand before one of at most ten times its value, and
      // V, L and D before none that is not smaller.
      if ((previous == 1 && v > 10) || (previous == 10 && v > 100) ||
          (previous == 100 && v > 1000) || previous == 5 || previous == 50 || previous == 500) {
        return 0;
      }
      if (previous < v) {
        sum += static_cast<long>(v) - 2L * previous;
      } else {
        sum += v;
      }
    }
    previous = v;
  }
  if (sum <= 0) return 0;
  if (upper) {
    return fn::kRomanUpper + sum <= kRomanUpperMax ? static_cast<uint16_t>(fn::kRomanUpper + sum)
                                                   : 0;
  }
  return fn::kRomanLower + sum <= fn::kRomanLowerEnd ? static_cast<uint16_t>(fn::kRomanLower + sum)
                                                     : 0;
}

FootnoteWord read_footnote_word(Decoder& d, JoinedValue* joined) {
  const auto peek = [&d, joined] {
    return joined != nullptr ? joined->peek() : read_char(d, CharMode::Peek);
  };
  const auto next = [&d, joined] {
    return joined != nullptr ? joined->next() : read_char(d, CharMode::InLine);
  };
  if (peek() == kBlank) next();

  char text[kWordMax + 1];
  unsigned length = 0;
  bool comma = false;
  while (length < kWordMax) {
    const uint16_t c = next();
    if (ends_word(c)) break;
    if (c == ',') {
      comma = true;
      break;
    }
    text[length++] = static_cast<char>(c);
  }
  text[length] = '\0';

  FootnoteWord result;
  if (length == 0) {
    result.length = comma ? 1 : 0;
    result.word = recstore::with_comma(0, comma);
    return result;
  }
  result.length = static_cast<uint16_t>(length + 1 + (comma ? 1 : 0));

  uint16_t word = number_word(text, length);
  if (word == 0) word = roman_word(text, length);
  if (word == 0) {
    // A literal '@' is looked up, and stored, as the '@' it stands for.
    for (unsigned i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(text[i]) == kLiteralAt) text[i] = '@';
    }
    const uint16_t position = d.dictionary.find_token(text);
    if (position != 0 && position <= kTokenPositionMax) {
      word = static_cast<uint16_t>(fn::kTokenBase + position);
    }
  }
  if (word == 0) word = text_word(d, text, &result);
  result.word = recstore::with_comma(word, comma);
  return result;
}

}  // namespace decoder
