// What the decoder's value coders need from the decoder: its character reader,
// its message printer and its settings. The decoder supplies an implementation
// (DecoderCoderHost in decoder_host.h); tests and fuzz targets bring their own.
#pragma once

#include <cstdint>

#include "decoder/message_table.h"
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
  // A numbered message at the current line, then `extra` when it is not
  // null.
  virtual void report(msg::Id id, const char* extra) = 0;
  // The current line's tag, for messages that name it.
  virtual const char* tag_name() const = 0;
  // The record store could not take another record: the run stops with the
  // code's text (exit code 4). Never returns.
  [[noreturn]] virtual void fatal_store_error(recstore::StoreError code) = 0;
  virtual const CoderSettings& settings() const = 0;
  // The calendar a `@#D...@` escape named on the current line (JULIAN,
  // FRENCH R, as written), or null when the line had none.
  virtual const char* calendar_escape() const { return nullptr; }
};

}  // namespace coders
}  // namespace decoder
