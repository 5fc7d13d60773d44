// Place parts (PlaceEntry records) and the chains they form.
//
// An entry is found by all 16 of its bytes, text and link together. The
// store's InternIndex for PlaceEntry maps those bytes to the smallest entry
// number holding them, entered in number order, so interning gives the first
// equal entry as a search from entry 1 would.
#include "recstore/places.h"

#include <cstring>
#include <string>

namespace recstore {
namespace {

constexpr RecordKind kKind = RecordKind::PlaceEntry;

// The link spread over bit 7 of the 16 bytes, byte 0 the most significant.
uint16_t entry_link(const uint8_t* entry) {
  uint16_t link = 0;
  for (unsigned i = 0; i < place::kSize; ++i) {
    link = static_cast<uint16_t>((link << 1) | (entry[i] >> 7));
  }
  return link;
}

void catch_up(RecordStore& store, InternIndex& index) {
  uint16_t count = store.count(kKind);
  if (index.indexed > count) {
    // The kind was emptied (release_store) or reloaded: start again.
    index.first.clear();
    index.indexed = 0;
  }
  while (index.indexed < count) {
    uint16_t n = static_cast<uint16_t>(index.indexed + 1);
    const uint8_t* entry = store.record_ptr(kKind, n);
    if (entry == nullptr) break;  // not reachable now; tried again next time
    index.first.insert_first(entry, place::kSize, n);
    index.indexed = n;
  }
}

}  // namespace

StoreError intern_place(RecordStore& store, const char* text, uint16_t link, uint16_t* number) {
  *number = 0;
  if (text == nullptr) text = "";
  uint8_t entry[place::kSize] = {};
  bool ended = false;
  for (unsigned i = 0; i < place::kSize; ++i) {
    if (!ended && text[i] == '\0') ended = true;
    if (!ended) entry[i] = static_cast<uint8_t>(text[i] & 0x7F);
    entry[i] =
        static_cast<uint8_t>(entry[i] | (((static_cast<unsigned>(link) >> (15u - i)) & 1u) << 7));
  }
  InternIndex& index = store.intern_index(kKind);
  catch_up(store, index);
  const uint16_t found = index.first.find(entry, place::kSize);
  if (found != 0) {
    *number = found;
    return StoreError::kOk;
  }

  const bool in_step = index.indexed == store.count(kKind);
  uint16_t n = 0;
  StoreError err = store.add_record(kKind, &n);
  if (err != StoreError::kOk) return err;
  uint8_t* record = store.record_ptr(kKind, n);
  if (record == nullptr)
    return store.last_ems_error() != StoreError::kOk ? store.last_ems_error()
                                                     : StoreError::kEmsMisc;
  std::memcpy(record, entry, place::kSize);
  *number = n;
  if (in_step) {
    index.first.insert_first(entry, place::kSize, n);
    index.indexed = n;
  }
  return StoreError::kOk;
}

std::array<uint16_t, 5> place_chain(RecordStore& store, uint16_t n) {
  // At most five steps, and only through entries that exist, so a chain that
  // loops or points past the last entry still ends.
  std::array<uint16_t, 5> chain{};
  for (size_t i = 0; i < chain.size() && n != 0; ++i) {
    const uint8_t* entry = store.record_ptr(kKind, n);
    if (entry == nullptr) break;
    chain[i] = n;
    n = entry_link(entry);
  }
  return chain;
}

std::string place_part_text(RecordStore& store, uint16_t n) {
  std::string text;
  const uint8_t* entry = store.record_ptr(kKind, n);
  if (entry == nullptr) return text;
  for (unsigned i = 0; i < place::kSize; ++i) {
    char c = static_cast<char>(entry[i] & 0x7F);
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

}  // namespace recstore
