// The name, occupation and sex coders on any value, storing into a Subject
// of a record store on the heap or in emulated expanded memory. Byte 0 picks
// the settings, the store and the coder (bits 5-6: name, occupation, sex, or
// a person's name, read to its end, then an occupation on the same Subject);
// the rest is the value.
//
// Checked beyond memory safety: every name word names an existing NameChunk.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "decoder/coders/name_coder.h"
#include "fuzz/fake_host.h"
#include "platform/ems.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/store.h"

namespace {

using recstore::RecordKind;

uint8_t* subject_at(recstore::RecordStore& store, uint16_t n) {
  uint8_t* s = store.record_ptr(RecordKind::Subject, n);
  if (s == nullptr) std::abort();
  return s;
}

void check_words(recstore::RecordStore& store, uint16_t n) {
  const uint8_t* s = subject_at(store, n);
  uint16_t words[recstore::subject::kNameWordCount];
  for (unsigned i = 0; i < recstore::subject::kNameWordCount; ++i) {
    words[i] = recstore::get_be16(s + recstore::subject::kNameWords + 2 * i);
  }
  uint16_t count = store.count(RecordKind::NameChunk);
  for (uint16_t w : words) {
    if (w > count) std::abort();
    if (w != 0 && store.fetch_text16(RecordKind::NameChunk, w) == nullptr) std::abort();
  }
}

void run_coder(unsigned which, fuzz::FakeHost& host, recstore::RecordStore& store, uint16_t n) {
  switch (which) {
    case 0:
      decoder::coders::code_name(host, store, subject_at(store, n));
      break;
    case 1:
      decoder::coders::code_occupation(host, store, subject_at(store, n));
      break;
    case 2:
      decoder::coders::code_sex(host, subject_at(store, n));
      break;
    default:
      decoder::coders::code_person_name(host, store, subject_at(store, n));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool ems = (data[0] & 0x80) != 0;
  const unsigned which = (data[0] >> 5) & 3;
  if (ems) platform::ems::configure_for_test(64);
  {
    recstore::RecordStore store;
    store.set_format_version(2);
    if (ems) store.detect_ems();
    uint16_t n = 0;
    // A second Subject first, so that the coded one does not sit at the
    // start of its page.
    for (int i = 0; i < 2; ++i) {
      if (store.add_record(RecordKind::Subject, &n) != recstore::StoreError::kOk) std::abort();
      std::memset(subject_at(store, n), 0, recstore::subject::kSize);
    }
    try {
      fuzz::FakeHost host(data + 1, size - 1, false);
      host.config = fuzz::settings_from(data[0]);
      run_coder(which, host, store, n);
      check_words(store, n);
      if (which == 3) {
        // The same value again as an occupation: names and occupation share
        // the Subject's words.
        fuzz::FakeHost again(data + 1, size - 1, true);
        again.config = host.config;
        run_coder(1, again, store, n);
        check_words(store, n);
      }
    } catch (const fuzz::CoderStop&) {
    }
    store.release_store();
  }
  if (ems) platform::ems::configure_for_test(0);
  return 0;
}
