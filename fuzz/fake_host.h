// A CoderHost for the coder targets: it delivers the fuzz bytes as the
// current line's value, the way the decoder's character reader would, and
// turns a fatal stop into an exception that the target catches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder/coders/coder_host.h"

namespace fuzz {

struct CoderStop {
  recstore::StoreError code;
};

class FakeHost : public decoder::coders::CoderHost {
 public:
  // The reader never delivers a 0 byte and ends the value at a CR, so the
  // value is the bytes up to the first CR with the 0 bytes left out. After
  // it comes CR on every call, or -1 when `end_of_input`.
  FakeHost(const uint8_t* data, size_t size, bool end_of_input);

  int read_char() override;
  void report(decoder::msg::Id, const char*) override { ++messages; }
  const char* tag_name() const override { return "DATE"; }
  [[noreturn]] void fatal_store_error(recstore::StoreError code) override { throw CoderStop{code}; }
  const decoder::coders::CoderSettings& settings() const override { return config; }

  // The value as a NUL-terminated text (what the decoder collects for the
  // place coder).
  const std::string& value() const { return value_; }

  decoder::coders::CoderSettings config;
  unsigned messages = 0;

 private:
  std::string value_;
  size_t pos_ = 0;
  bool end_of_input_;
};

// Settings from one selector byte: bit 0 initial caps, bits 1-2 the double
// date, bits 3-4 the default year.
decoder::coders::CoderSettings settings_from(uint8_t selector);

}  // namespace fuzz
