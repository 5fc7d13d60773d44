// Chunk texts (NameChunk and NoteChunk), name words and the text cleaners.
//
// A chunk text of 1-16 characters takes one 8-byte chunk (1-8) or two
// consecutive ones; its last character has bit 7 set and the bytes after it
// in its chunk are 0. It is named by its first chunk; a chunk number may also
// name the tail of a longer text. The empty text is number 0.
//
// Implemented in texts.cpp, texts_clean.cpp and texts_name_words.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recstore/store.h"

namespace recstore {

// Finds or adds the text (at most 16 characters count; bytes of 0x80 and
// above are stored 7-bit). *number gets the first chunk whose text equals it.
[[nodiscard]] StoreError intern_text(RecordStore& store, RecordKind kind, const char* text,
                                     uint16_t* number);

// name_words[0..5] and, seventh, the surname form.
struct NameWords {
  uint16_t words[6] = {};
  uint16_t form = 0;
};

// Surname form -> bit mask of the words 0-4 that are the surname.
constexpr uint8_t kSurnameMasks[16] = {0, 1, 3, 7, 15, 31, 2, 6, 14, 30, 4, 12, 28, 8, 24, 16};
// The mask of a stored surname form (only its four bits count).
constexpr uint8_t surname_mask(uint16_t form) { return kSurnameMasks[form & 0x0Fu]; }
// The form whose mask is `mask`, 0 when none.
uint16_t surname_form_of(uint8_t mask);

void pack_name_words(uint8_t* subject, const NameWords& words);
NameWords unpack_name_words(const uint8_t* subject);

// Cleaning modes: AccentCodes as plain letters, as code page 437, or kept.
enum CleanMode { kCleanAscii = 0, kCleanCp437 = 1, kCleanKeep = 2 };
// Cleans a chunk text copied into `text` (count + 1 bytes) in place.
char* clean_text(char* text, int mode, size_t count);
// Clears bit 7 of the 16 bytes at `text`.
void strip_text(char* text);
// Copies 16 bytes from `address`, or 16 zeros when it is null.
void copy_text16(char* text, const uint8_t* address);

// Parts of a full name: all words, the surname words, the other words.
enum NamePart { kNameAll = 0, kNameSurname = 1, kNameGiven = 2 };
// Writes the wanted words 0-4, cleaned with `mode`, joined by single blanks.
// `out` must hold 5 * 17 bytes.
void full_name(RecordStore& store, char* out, const NameWords& words, int part, int mode);

}  // namespace recstore
