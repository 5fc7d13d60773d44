// The texts of footnote words: numbers, Roman numerals, tokens of the
// dictionary, "[DEL]" and NoteChunk texts. Each is cleaned like every chunk
// text (code page 437, at most 16 characters).
#include "recstore/footnote_words.h"

#include <cstring>

#include "encoder/records/footnote.h"
#include "encoder/stop.h"
#include "recstore/texts.h"

namespace encoder {
namespace records {
namespace {

constexpr size_t kWordMax = 16;

// At most 16 characters of `text`, cleaned.
std::string cleaned(const char* text) {
  char buffer[kWordMax + 1] = {};
  std::strncpy(buffer, text, kWordMax);
  return recstore::clean_text(buffer, recstore::kCleanCp437, kWordMax);
}

}  // namespace

std::string footnote_word_text(const recstore::TokenDictionary& dictionary, uint16_t v) {
  // 0 is the empty word the decoder stores for two separators in a row
  // (it carries the comma bit): no text, so the comma reads back the same.
  std::string text;
  if (!recstore::footnote_word_text(v, &dictionary, &text)) {
    fatal_stop("Reading past end of LEXICON.OVL");
  }
  return cleaned(text.c_str());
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
