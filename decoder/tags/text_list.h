// The TextList: the lines whose text goes to an external text file, in the
// order pass 3 read them. Only the line numbers are kept; the text-file pass
// reads the lines again and copies their values (and their CONT and CONC
// lines), or, for a pointer to a shared note, that note's text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dcheck.h"

namespace decoder {

struct TextLine {
  uint16_t record;  // the Subject (individual or title record) the text belongs to
  uint16_t note;    // a pointer's shared note: its NoteTexts entry + 1; 0 otherwise
  uint32_t line;    // the GEDCOM line number of the text's first line
};

// A growable array in the guarded near heap, so that a lack of memory is
// seen (and reported by the caller) rather than thrown.
class TextList {
 public:
  TextList() = default;
  ~TextList();
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;

  // Appends an entry; false when memory for it cannot be had (the list is
  // then unchanged).
  [[nodiscard]] bool add(uint16_t record, uint32_t line, uint16_t note = 0);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // REQUIRES: i < size(). The reference dies at the next add.
  const TextLine& at(size_t i) const {
    ORV_DCHECK(i < size_);
    return entries_[i];
  }

 private:
  TextLine* entries_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace decoder
