// Footnote words: the sixteen LE16 words of a Footnote record, what each
// word stands for when the words are read in order, and the texts of the
// words that spell text. The word values themselves are in format.h.
//
// A word's bit 15 marks a comma after the item; the rest, v, says what it
// is: 1-9999 a number, 10000 + n and 12000 + n a capital and a small Roman
// numeral of n, 14001 + k token k of the dictionary, 16381 "[DEL]",
// 16384-20479 NoteChunk v - 16383, 20480-24575 a reference to Subject
// v - 20480; 24576 and above stand for nothing. The escapes 16382 (NoteChunk)
// and 16383 (Subject) say that the next word is the item's full 16-bit
// number; the item's comma is then the escape word's.
#pragma once

#include <cstdint>
#include <string>

#include "recstore/format.h"
#include "recstore/lexicon.h"

namespace recstore {

// Word i (0-15) of a Footnote record; 0 for any other i, which is also the
// word that ends the footnote. The set_ form ignores any other i.
uint16_t footnote_word(const uint8_t* footnote, unsigned i);
void set_footnote_word(uint8_t* footnote, unsigned i, uint16_t word);

// A word's two parts: bit 15, a comma after the item, and the value.
inline bool word_comma(uint16_t word) { return (word & footnote::kCommaBit) != 0; }
inline uint16_t word_value(uint16_t word) {
  return static_cast<uint16_t>(word & footnote::kValueMask);
}
inline uint16_t with_comma(uint16_t word, bool comma) {
  return static_cast<uint16_t>(comma ? (word | footnote::kCommaBit) : word);
}

// The word that names NoteChunk `chunk` (1-65535): 16383 + chunk for the
// chunks up to 4096; beyond them the escape 16382, and `escaped` is set: the
// chunk's number itself is then the next word.
uint16_t note_chunk_word(uint16_t chunk, bool* escaped);

// What one word adds, taken in the order of the words.
enum class FootnoteItemKind : uint8_t {
  kText,     // a word value below 16382; `number` is the value (footnote_word_text)
  kNote,     // the text of NoteChunk `number`
  kSubject,  // a reference to Subject `number`
  kEscape,   // 16382 or 16383: nothing yet, the next word is the item
  kNothing,  // 24576 and above: readers skip it
};

struct FootnoteItem {
  FootnoteItemKind kind = FootnoteItemKind::kNothing;
  uint16_t number = 0;
  bool comma = false;  // a comma follows the item
};

// The escape, if any, that the previous word was. A footnote is read with a
// fresh one from its first word.
struct FootnoteEscape {
  uint16_t escape = 0;  // 0, footnote::kEscapeNote or footnote::kEscapeSubject
  bool comma = false;   // the escape word's comma bit: it belongs to the item
};

// Classifies `word`, the next word of a footnote, and moves the escape state
// on. After an escape the word is the item's record number, bit 15 included,
// and the state is cleared. The caller decides what a 0 word means before
// it asks (it ends or breaks the text); passed here it is the value 0.
FootnoteItem read_footnote_item(uint16_t word, FootnoteEscape* state);

// The Roman numeral of n (0 to 2000; 0 gives ""), in small or capital letters.
std::string roman_numeral(unsigned n, bool capital);

// The text of a word value v below 16382: the number, the Roman numeral,
// the token or "[DEL]", as they stand (not cleaned). v 0, the empty word
// that two separators in a row leave (it may carry the comma bit), has no
// text. False, with `text` untouched, for a token that `dictionary` does not
// hold or when there is no dictionary (null), and for v 16382 and above.
bool footnote_word_text(uint16_t v, const TokenDictionary* dictionary, std::string* text);

}  // namespace recstore
