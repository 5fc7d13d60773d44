// What the decoder's value coders need from the decoder: its character reader,
// its message printer and its settings. The decoder supplies an implementation
// (DecoderCoderHost in decoder_host.h); tests and fuzz targets bring their own.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "recstore/store_error.h"

namespace decoder {
namespace coders {

struct CoderSettings {
  bool initial_caps = false;    // /L: names and places in capitals get initial capitals
  uint16_t double_date = 1752;  // /D: the last double-dated year
  uint16_t default_year = 0;    // /Y: year for dates without one (0 = drop them)
};

class CoderHost {
 public:
  virtual ~CoderHost() = default;
  // The next character of the current line's value, converted to the
  // database's character set (in-line mode): 13 (CR) at the end of the line,
  // and again on every later call; -1 at the end of the input.
  virtual int read_char() = 0;
  // A numbered message (severity 0) at the current line: `text`, then
  // `extra` when it is not null.
  virtual void report(const char* text, const char* extra) = 0;
  // The current line's tag, for messages that name it.
  virtual const char* tag_name() const = 0;
  // A fatal stop with the severity (4 or 10) as exit code. Never returns.
  [[noreturn]] virtual void fatal(unsigned severity, const char* text) = 0;
  virtual const CoderSettings& settings() const = 0;
};

// A record store that cannot take another record stops the run: severity 4
// with the error's text.
[[noreturn]] inline void fatal_store_error(CoderHost& host, recstore::StoreError code) {
  const char* text = recstore::store_error_text(code);
  host.fatal(4, text != nullptr ? text : "");
  std::abort();  // fatal() never returns; this keeps a faulty host from going on
}

}  // namespace coders
}  // namespace decoder
