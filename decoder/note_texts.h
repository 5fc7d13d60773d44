// The texts of the shared notes (`0 @N1@ NOTE text`, `0 @N1@ SNOTE text`):
// one entry per note record that pass 1 registered, in the order of the
// XrefTable's NOTE entries (entry n here is NOTE entry n there). Pass 3
// keeps each record's text as the text files get it, lines joined by CR LF
// and without the last line end, so that the text-file pass writes it at
// every pointer to it without reading the input again. After them come the
// texts pass 3 composes itself (the "Also known as" lines of later NAMEs).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/guarded_array.h"
#include "platform/dcheck.h"

namespace decoder {

// In the guarded heap, so that a lack of memory is seen (and reported by the
// caller) rather than thrown.
class NoteTexts {
 public:
  NoteTexts() = default;
  ~NoteTexts();
  NoteTexts(const NoteTexts&) = delete;
  NoteTexts& operator=(const NoteTexts&) = delete;

  // A note record on GEDCOM line `line`, with no text yet. False when memory
  // for it cannot be had (nothing is added).
  [[nodiscard]] bool add(uint32_t line);
  size_t size() const { return notes_.size(); }
  // REQUIRES: note < size().
  uint32_t line(size_t note) const {
    ORV_DCHECK(note < size());
    return notes_[note].line;
  }

  // Appends `size` bytes to the note's text. False when memory for them
  // cannot be had (the text is then unchanged). REQUIRES: note < size().
  [[nodiscard]] bool append(size_t note, const char* bytes, size_t size);
  // The note's text and its length; valid until the next append to it.
  // REQUIRES: note < size().
  const char* text(size_t note) const {
    ORV_DCHECK(note < size());
    return notes_[note].bytes;
  }
  size_t text_size(size_t note) const {
    ORV_DCHECK(note < size());
    return notes_[note].size;
  }

 private:
  struct Note {
    uint32_t line;
    char* bytes;  // guarded far block, null while the text is empty
    size_t size;
    size_t capacity;
  };
  GuardedArray<Note> notes_{platform::Region::Near};
};

}  // namespace decoder
