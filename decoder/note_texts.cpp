// The shared notes' storage.
#include "decoder/note_texts.h"

#include <cstring>

#include "platform/memory.h"

namespace decoder {

NoteTexts::~NoteTexts() {
  for (size_t i = 0; i < size_; ++i) platform::guarded_free(notes_[i].bytes);
  platform::guarded_free(notes_);
}

bool NoteTexts::add(uint32_t line) {
  if (size_ == capacity_) {
    const size_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
    void* grown =
        platform::guarded_realloc(notes_, capacity * sizeof(Note), platform::Region::Near);
    if (grown == nullptr) return false;
    notes_ = static_cast<Note*>(grown);
    capacity_ = capacity;
  }
  notes_[size_++] = Note{line, nullptr, 0, 0};
  return true;
}

bool NoteTexts::append(size_t note, const char* bytes, size_t size) {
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
