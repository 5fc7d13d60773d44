// The date parser on any value: event dates into an event slot, change dates
// into a ShortDate field. Byte 0 picks the settings and whether the input
// ends with the value; the rest is the value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "decoder/coders/date_parser.h"
#include "fuzz/fake_host.h"
#include "recstore/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool end_of_input = (data[0] & 0x80) != 0;
  {
    fuzz::FakeHost host(data + 1, size - 1, end_of_input);
    host.config = fuzz::settings_from(data[0]);
    // Exactly one event slot, so that a write beyond it is caught.
    std::unique_ptr<uint8_t[]> slot(new uint8_t[recstore::slot::kSize]);
    std::memset(slot.get(), 0, recstore::slot::kSize);
    slot[2] = 0x08;  // the default certainty, as the event handlers leave it
    const char* rest = decoder::coders::parse_date(host, slot.get());
    if (rest != nullptr && std::strlen(rest) > 4096) std::abort();
    // Nothing but the three date bytes may change.
    for (unsigned i = 3; i < recstore::slot::kSize; ++i) {
      if (slot[i] != 0) std::abort();
    }
  }
  {
    fuzz::FakeHost host(data + 1, size - 1, end_of_input);
    host.config = fuzz::settings_from(data[0]);
    std::unique_ptr<uint8_t[]> field(new uint8_t[2]);
    field[0] = 0;
    field[1] = 0x0C;  // slot1_kind bits that must survive
    decoder::coders::parse_change_date(host, field.get());
    if ((field[1] & 0x0C) != 0x0C) std::abort();
  }
  return 0;
}
