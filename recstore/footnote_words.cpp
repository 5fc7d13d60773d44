/*
 * Reads and builds the 16-bit words of a footnote and spells out those that stand for text. A
 * reader passes the words in order to read_footnote_item with one FootnoteEscape, which carries an
 * escape over to the following word. The number of a text item then goes to footnote_word_text,
 * which turns it into digits, a Roman numeral, a dictionary token or the deletion mark.
 */
#include "recstore/footnote_words.h"

#include "recstore/coding.h"

namespace recstore {
namespace {

namespace fn = footnote;

constexpr const char* kDeletedText = "[DEL]";

// One step of a numeral: the letters for ten, five and one units.
struct RomanStep {
  char ten;
  char five;
  char one;
  unsigned unit;
};
constexpr RomanStep kRomanSteps[] = {{'m', 'd', 'c', 100}, {'c', 'l', 'x', 10}, {'x', 'v', 'i', 1}};

}  // namespace

uint16_t footnote_word(const uint8_t* footnote, unsigned i) {
  return i < fn::kWords ? get_le16(footnote + 2 * i) : 0;
}

void set_footnote_word(uint8_t* footnote, unsigned i, uint16_t word) {
  if (i < fn::kWords) put_le16(footnote + 2 * i, word);
}

// Chunk 4096 still fits, as 16383 + 4096 = 20479, while 4097 needs the escape. Chunk 0 has no word
// of its own, since 16383 is the Subject escape.
uint16_t note_chunk_word(uint16_t chunk, bool* escaped) {
  *escaped = chunk > fn::kNoteEnd - fn::kNoteBase;
  return *escaped ? fn::kEscapeNote : static_cast<uint16_t>(fn::kNoteBase + chunk);
}

FootnoteItem read_footnote_item(uint16_t word, FootnoteEscape* state) {
  FootnoteItem item;
  // This comes before the word is split because all 16 bits are the number: 49150 (16382 plus the
  // comma bit) followed by 40000 gives NoteChunk 40000 with a comma.
  if (state->escape != 0) {
    item.kind =
        state->escape == fn::kEscapeNote ? FootnoteItemKind::kNote : FootnoteItemKind::kSubject;
    item.number = word;
    item.comma = state->comma;
    *state = FootnoteEscape{};
    return item;
  }
  const uint16_t v = word_value(word);
  item.comma = word_comma(word);
  // Tested ahead of the ranges, as 16383 would otherwise pass for NoteChunk 0.
  if (v == fn::kEscapeNote || v == fn::kEscapeSubject) {
    item.kind = FootnoteItemKind::kEscape;
    *state = FootnoteEscape{v, item.comma};
  } else if (v < fn::kEscapeNote) {
    item.kind = FootnoteItemKind::kText;
    item.number = v;
  } else if (v <= fn::kNoteEnd) {
    item.kind = FootnoteItemKind::kNote;
    item.number = static_cast<uint16_t>(v - fn::kNoteBase);
  } else if (v <= fn::kSubjectEnd) {
    item.kind = FootnoteItemKind::kSubject;
    item.number = static_cast<uint16_t>(v - fn::kSubjectBase);
  }
  return item;
}

std::string roman_numeral(unsigned n, bool capital) {
  std::string text;
  // 1994 gives m, cm, xc and iv in turn. What a step leaves is below 4 units, which the next
  // step's loop writes as up to three letters.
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
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Each test relies on the ones before it, so they must stay in ascending order: 11994 is past the
// plain numbers and becomes roman_numeral(1994, true).
bool footnote_word_text(uint16_t v, const TokenDictionary* dictionary, std::string* text) {
  if (v == 0) {
    text->clear();
  } else if (v <= fn::kNumberMax) {
    *text = std::to_string(v);
  } else if (v < fn::kRomanLower) {
    *text = roman_numeral(v - fn::kRomanUpper, true);
  } else if (v <= fn::kRomanLowerEnd) {
    *text = roman_numeral(v - fn::kRomanLower, false);
  } else if (v <= fn::kTokenEnd) {
    const char* token = dictionary != nullptr
                            ? dictionary->token_text(static_cast<uint16_t>(v - fn::kTokenBase))
                            : nullptr;
    if (token == nullptr) return false;
    *text = token;
  } else if (v == fn::kDeleted) {
    *text = kDeletedText;
  } else {
    return false;
  }
  return true;
}

}  // namespace recstore
