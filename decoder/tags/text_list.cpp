// The TextList's storage.
#include "decoder/tags/text_list.h"

#include "platform/memory.h"

namespace decoder {

TextList::~TextList() { platform::guarded_free(entries_); }

bool TextList::add(uint16_t record, uint32_t line, uint16_t note) {
  if (size_ == capacity_) {
    // Doubling keeps a long file's list cheap to build; when the heap cannot
    // give that much, one more entry is still tried before giving up.
    size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
    void* grown =
        platform::guarded_realloc(entries_, capacity * sizeof(TextLine), platform::Region::Near);
    if (grown == nullptr) {
      capacity = capacity_ + 1;
      grown =
          platform::guarded_realloc(entries_, capacity * sizeof(TextLine), platform::Region::Near);
    }
    if (grown == nullptr) return false;
    entries_ = static_cast<TextLine*>(grown);
    capacity_ = capacity;
  }
  entries_[size_++] = TextLine{record, note, line};
  return true;
}

}  // namespace decoder
