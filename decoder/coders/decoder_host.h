// The decoder's side of the value coders' interface: their characters come
// from the current line through read_char(InLine), their messages go through
// report, and their settings are the command line's.
#pragma once

#include "decoder/coders/coder_host.h"

namespace decoder {

struct Decoder;

class DecoderCoderHost final : public coders::CoderHost {
 public:
  explicit DecoderCoderHost(Decoder& d) : d_(d) {}
  int read_char() override;
  void report(msg::Id id, const char* extra) override;
  const char* tag_name() const override;
  [[noreturn]] void fatal_store_error(recstore::StoreError code) override;
  const coders::CoderSettings& settings() const override;
  const char* calendar_escape() const override;

 private:
  Decoder& d_;
  // Refreshed from the options at every call, so it can never be stale.
  mutable coders::CoderSettings settings_;
};

}  // namespace decoder
