/*
 * Filters the value once on construction and then hands it out one byte per call.
 */
#include "fuzz/fake_host.h"

namespace fuzz {

FakeHost::FakeHost(const uint8_t* data, size_t size, bool end_of_input)
    : end_of_input_(end_of_input) {
  for (size_t i = 0; i < size && data[i] != 13; ++i) {
    if (data[i] != 0) value_.push_back(static_cast<char>(data[i]));
  }
}

int FakeHost::read_char() {
  // Unsigned, so that byte 0xFF reads as 255 and not as the end mark -1.
  if (pos_ < value_.size()) return static_cast<unsigned char>(value_[pos_++]);
  return end_of_input_ ? -1 : 13;
}

decoder::coders::CoderSettings settings_from(uint8_t selector) {
  static constexpr uint16_t kDoubleDates[4] = {1752, 0, 1582, 9999};
  static constexpr uint16_t kDefaultYears[4] = {0, 1900, 1, 2000};
  decoder::coders::CoderSettings s;
  // Selector 0x0B gives initial caps, double date 0 and default year 1900.
  s.initial_caps = (selector & 1) != 0;
  s.double_date = kDoubleDates[(selector >> 1) & 3];
  s.default_year = kDefaultYears[(selector >> 3) & 3];
  return s;
}

}  // namespace fuzz
