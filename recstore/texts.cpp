// Interning of chunk texts (NameChunk, NoteChunk).
//
// The result must be the first chunk c, counting from 1, whose text (read as
// fetch_text16 reads it) begins with the new text's bytes, its end mark
// included. A text compared that way matches exactly when the bytes of chunk c
// up to and including its first byte with bit 7 set equal the new text, so
// those bytes are the key of chunk c in the store's InternIndex. Chunks are
// entered in number order and the first number for a key is kept, which gives
// the same answer as a search from chunk 1 without rereading every chunk.
#include "recstore/texts.h"

#include <cstring>

namespace recstore {
namespace {

bool is_chunk_kind(RecordKind kind) {
  return kind == RecordKind::NameChunk || kind == RecordKind::NoteChunk;
}

// The key of the text starting at chunk n. False when the text cannot be read
// (chunk n, or the next chunk it runs into, does not exist yet). A run of 16
// bytes without an end mark can equal no text: its key is empty.
// The key is left in `key` (fetch_text16's buffer) with its length.
bool chunk_key(RecordStore& store, RecordKind kind, uint16_t n, const uint8_t** key,
               size_t* length) {
  const uint8_t* text = store.fetch_text16(kind, n);
  if (text == nullptr) return false;
  *key = text;
  *length = 0;
  for (unsigned i = 0; i < chunk::kTextMax; ++i) {
    if (text[i] & chunk::kLastBit) {
      *length = i + 1;
      break;
    }
  }
  return true;
}

// Enters the chunks the index has not seen yet. It stops at a text that cannot
// be read, as the search from chunk 1 would, and tries that chunk again next
// time: a first half becomes readable once its second half is added.
void catch_up(RecordStore& store, RecordKind kind, InternIndex& index) {
  uint16_t count = store.count(kind);
  if (index.indexed > count) {
    // The kind was emptied (release_store) or reloaded: start again.
    index.first.clear();
    index.indexed = 0;
  }
  while (index.indexed < count) {
    uint16_t n = static_cast<uint16_t>(index.indexed + 1);
    const uint8_t* key = nullptr;
    size_t length = 0;
    if (!chunk_key(store, kind, n, &key, &length)) break;
    if (length != 0) index.first.insert_first(key, length, n);
    index.indexed = n;
  }
}

// Adds one chunk holding bytes[0..7]; *n gets its number.
StoreError add_chunk(RecordStore& store, RecordKind kind, const uint8_t* bytes, uint16_t* n) {
  StoreError err = store.add_record(kind, n);
  if (err != StoreError::kOk) return err;
  uint8_t* chunk = store.record_ptr(kind, *n);
  if (chunk == nullptr) {
    // The failed mapping's own code (last_ems_error does not record
    // NoteChunk pages).
    return store.last_map_error() != StoreError::kOk ? store.last_map_error()
                                                     : StoreError::kEmsMisc;
  }
  std::memcpy(chunk, bytes, chunk::kSize);
  return StoreError::kOk;
}

}  // namespace

StoreError intern_text(RecordStore& store, RecordKind kind, const char* text, uint16_t* number) {
  *number = 0;
  if (!is_chunk_kind(kind)) return StoreError::kUndefinedType;
  if (text == nullptr || text[0] == '\0') return StoreError::kOk;

  // Bit 7 marks the last character, so every character is kept to 7 bits
  // (a byte of 0x80 or above would otherwise end the text early).
  uint8_t buf[chunk::kTextMax] = {};
  unsigned len = 0;
  while (len < chunk::kTextMax && text[len] != '\0') {
    buf[len] = static_cast<uint8_t>(text[len] & 0x7F);
    ++len;
  }
  buf[len - 1] |= chunk::kLastBit;
  InternIndex& index = store.intern_index(kind);
  catch_up(store, kind, index);
  const uint16_t found = index.first.find(buf, len);
  if (found != 0) {
    *number = found;
    return StoreError::kOk;
  }

  const bool in_step = index.indexed == store.count(kind);
  uint16_t head = 0;
  StoreError err = add_chunk(store, kind, buf, &head);
  if (err != StoreError::kOk) return err;
  if (len > chunk::kSize) {
    uint16_t tail = 0;
    err = add_chunk(store, kind, buf + chunk::kSize, &tail);
    if (err != StoreError::kOk) return err;
  }
  *number = head;

  // The new chunks' keys are known; when the index had seen every older
  // chunk, enter them now instead of reading them back.
  if (in_step) {
    index.first.insert_first(buf, len, head);
    if (len > chunk::kSize) {
      index.first.insert_first(buf + chunk::kSize, len - chunk::kSize,
                               static_cast<uint16_t>(head + 1));
    }
    index.indexed = store.count(kind);
  }
  return StoreError::kOk;
}

}  // namespace recstore
