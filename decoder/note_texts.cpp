// The shared notes' storage.
#include "decoder/note_texts.h"

#include <cstring>

#include "platform/memory.h"

namespace decoder {

NoteTexts::~NoteTexts() {
  for (size_t i = 0; i < notes_.size(); ++i) platform::guarded_free(notes_[i].bytes);
}

bool NoteTexts::add(uint32_t line) { return notes_.push_back(Note{line, nullptr, 0, 0}); }

bool NoteTexts::append(size_t note, const char* bytes, size_t size) {
  ORV_DCHECK(note < notes_.size());
  if (size == 0) return true;
  Note& n = notes_[note];
  if (n.capacity - n.size < size) {
    // Doubling keeps a long text of many CONT and CONC lines linear to build.
    size_t capacity = n.capacity == 0 ? 64 : n.capacity * 2;
    if (capacity - n.size < size) capacity = n.size + size;
    void* grown = platform::guarded_realloc(n.bytes, capacity, platform::Region::Far);
    if (grown == nullptr) return false;
    n.bytes = static_cast<char*>(grown);
    n.capacity = capacity;
  }
  std::memcpy(n.bytes + n.size, bytes, size);
  n.size += size;
  return true;
}

}  // namespace decoder
