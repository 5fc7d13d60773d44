// A CoderHost for the coder tests: feeds one value, records the messages,
// and turns a fatal stop into an exception.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoder/coders/coder_host.h"
#include "recstore/store.h"

namespace coders_test {

struct FatalStop {
  recstore::StoreError code;
};

class FakeHost : public decoder::coders::CoderHost {
 public:
  // Delivers the bytes of `value`, then 13 on every later call (or -1 when
  // the value is the last thing in the input).
  void feed(const std::string& value, bool end_of_input = false);
  int read_char() override;
  // Each message as "text extra" (or "text" without extra), its text from
  // the message table.
  void report(decoder::msg::Id id, const char* extra) override;
  const char* tag_name() const override { return tag.c_str(); }
  [[noreturn]] void fatal_store_error(recstore::StoreError code) override;
  const decoder::coders::CoderSettings& settings() const override { return config; }
  const char* calendar_escape() const override {
    return calendar.empty() ? nullptr : calendar.c_str();
  }

  // How many bytes of the value were read.
  size_t consumed() const { return pos_; }

  decoder::coders::CoderSettings config;
  std::string tag = "DATE";
  std::string calendar;  // the name of a @#D...@ escape on the line, if any
  std::vector<std::string> messages;

 private:
  std::string value_;
  size_t pos_ = 0;
  bool end_of_input_ = false;
};

// A version-2 record store, released at the end. With `ems` the store keeps
// its records in the emulated expanded memory manager, where an address held
// across a fetch that shares its physical page reads another record.
class StoreFixture {
 public:
  explicit StoreFixture(bool ems = false);
  ~StoreFixture();
  // A new Subject's number.
  uint16_t add_subject();
  // Its address, valid until the next Subject fetch.
  uint8_t* subject(uint16_t n);

  recstore::RecordStore store;

 private:
  bool ems_;
};

}  // namespace coders_test
