// A Subject's name words and the names built from them for output.
#include <cstring>

#include "recstore/record_codecs.h"
#include "recstore/texts.h"

namespace recstore {

uint16_t surname_form_of(uint8_t mask) {
  for (uint16_t form = 0; form < 16; ++form) {
    if (kSurnameMasks[form] == mask) return form;
  }
  return 0;  // not a run of consecutive words: no surname
}

void pack_name_words(uint8_t* subject, const NameWords& words) {
  for (unsigned k = 0; k < subject::kNameWordCount; ++k) {
    subject_fields::set_name_word(subject, k, words.words[k]);
  }
  subject_fields::set_surname_form(subject, static_cast<uint8_t>(words.form));
}

NameWords unpack_name_words(const uint8_t* subject) {
  NameWords words;
  for (unsigned k = 0; k < subject::kNameWordCount; ++k) {
    words.words[k] = subject_fields::name_word(subject, k);
  }
  words.form = subject_fields::surname_form(subject);
  return words;
}

void full_name(RecordStore& store, char* out, const NameWords& words, int part, int mode) {
  const uint8_t mask = surname_mask(words.form);
  char* pos = out;
  for (unsigned k = 0; k < 5; ++k) {
    const bool surname = (mask >> k) & 1u;
    const bool wanted =
        part == kNameAll || (part == kNameSurname && surname) || (part == kNameGiven && !surname);
    if (!wanted || words.words[k] == 0) continue;
    const uint8_t* text = store.fetch_text16(RecordKind::NameChunk, words.words[k]);
    if (text == nullptr) continue;
    // A word takes at most 16 characters and its blank; clean_text writes
    // up to 17 bytes, which five words at most 17 apart keep within 85.
    std::memcpy(pos, text, chunk::kTextMax + 1);
    clean_text(pos, mode, chunk::kTextMax);
    size_t len = std::strlen(pos);
    if (len == 0) continue;
    pos += len;
    *pos++ = ' ';
  }
  if (pos != out) --pos;  // the last blank
  *pos = '\0';
}

}  // namespace recstore
