/*
 * Feeds one value at a time to the coder under test, collects the messages it reports, and
 * supplies a record store kept on the heap or in emulated expanded memory. A fatal store error
 * leaves as a thrown FatalStop, so control does not return to the coder.
 */
#include "coders_host_util.h"

#include <cstring>

#include "platform/ems.h"

namespace coders_test {

void FakeHost::feed(const std::string& value, bool end_of_input) {
  value_ = value;
  pos_ = 0;
  end_of_input_ = end_of_input;
}

int FakeHost::read_char() {
  if (pos_ < value_.size()) return static_cast<unsigned char>(value_[pos_++]);
  return end_of_input_ ? -1 : 13;
}

void FakeHost::report(decoder::msg::Id id, const char* extra) {
  std::string line = decoder::msg::text(id);
  if (extra != nullptr) line += std::string(" ") + extra;
  messages.push_back(line);
}

void FakeHost::fatal_store_error(recstore::StoreError code) { throw FatalStop{code}; }

StoreFixture::StoreFixture(bool ems) : ems_(ems) {
  store.set_format_version(2);
  if (ems_) {
    platform::ems::configure_for_test(64);
    store.detect_ems();
  }
}

StoreFixture::~StoreFixture() {
  // The store goes first, because its records may live in the emulated memory that is then set to
  // 0.
  store.release_store();
  if (ems_) platform::ems::configure_for_test(0);
}

uint16_t StoreFixture::add_subject() {
  uint16_t n = 0;
  if (store.add_record(recstore::RecordKind::Subject, &n) != recstore::StoreError::kOk) return 0;
  std::memset(subject(n), 0, recstore::subject::kSize);
  return n;
}

uint8_t* StoreFixture::subject(uint16_t n) {
  return store.record_ptr(recstore::RecordKind::Subject, n);
}

}  // namespace coders_test
