// The place coder on any text, with the record store on the heap or in the
// emulated expanded memory manager. Byte 0 picks the settings and the store;
// the rest is the place text.
//
// Checked beyond memory safety: the slot names an existing PlaceEntry, every
// chain link leads to an existing entry, and coding the same text again
// (everything now interned) gives the same innermost entry.
#include <cstdint>
#include <cstdlib>

#include "decoder/coders/place_coder.h"
#include "fuzz/fake_host.h"
#include "platform/ems.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/store.h"

namespace {

using recstore::RecordKind;

// The place field of the slot after coding `text`; 0xFFFF at a fatal stop.
uint16_t code_place(fuzz::FakeHost& host, recstore::RecordStore& store, uint16_t subject) {
  uint8_t* slot = store.record_ptr(RecordKind::Subject, subject);
  if (slot == nullptr) std::abort();
  try {
    decoder::coders::place_code(host, store, slot, host.value().c_str());
  } catch (const fuzz::CoderStop&) {
    return 0xFFFF;
  }
  slot = store.record_ptr(RecordKind::Subject, subject);
  return recstore::get_be16(slot + recstore::slot::kPlace);
}

void check_chain(recstore::RecordStore& store, uint16_t first) {
  uint16_t count = store.count(RecordKind::PlaceEntry);
  if (first > count) std::abort();
  // Each part's link is a 16-bit number held in bit 7 of the entry's bytes.
  for (uint16_t n = first, steps = 0; n != 0; ++steps) {
    if (steps > count) std::abort();  // a loop
    const uint8_t* entry = store.record_ptr(RecordKind::PlaceEntry, n);
    if (entry == nullptr) std::abort();
    uint16_t link = 0;
    for (unsigned i = 0; i < recstore::place::kSize; ++i) {
      link = static_cast<uint16_t>((link << 1) | (entry[i] >> 7));
    }
    if (link >= n && link != 0) {
      // An enclosing part is interned before the part inside it.
      std::abort();
    }
    n = link;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool ems = (data[0] & 0x80) != 0;
  if (ems) platform::ems::configure_for_test(64);
  {
    recstore::RecordStore store;
    store.set_format_version(2);
    if (ems) store.detect_ems();
    uint16_t subject = 0;
    if (store.add_record(RecordKind::Subject, &subject) != recstore::StoreError::kOk) std::abort();

    fuzz::FakeHost first(data + 1, size - 1, false);
    first.config = fuzz::settings_from(data[0]);
    uint16_t place = code_place(first, store, subject);
    if (place != 0xFFFF) {
      check_chain(store, place);
      fuzz::FakeHost again(data + 1, size - 1, false);
      again.config = first.config;
      uint16_t count = store.count(RecordKind::PlaceEntry);
      if (code_place(again, store, subject) != place) std::abort();
      if (store.count(RecordKind::PlaceEntry) != count) std::abort();
    }
    store.release_store();
  }
  if (ems) platform::ems::configure_for_test(0);
  return 0;
}
