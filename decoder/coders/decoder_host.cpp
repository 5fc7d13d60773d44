// The value coders' view of the decoder.
#include "decoder/coders/decoder_host.h"

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/reader.h"

namespace decoder {

// The reader's 16-bit code widens to int, so -1 cannot equal a character.
int DecoderCoderHost::read_char() {
  uint16_t c = decoder::read_char(d_, CharMode::InLine);
  return c == kEndOfInput ? -1 : c;
}

// The qualifier matters: a bare report would find this member, which hides the namespace's
// function.
void DecoderCoderHost::report(msg::Id id, const char* extra) { decoder::report(d_, id, extra); }

const char* DecoderCoderHost::tag_name() const { return d_.line.tag; }

void DecoderCoderHost::fatal_store_error(recstore::StoreError code) {
  decoder::fatal_store_error(d_, code, msg::Severity::kFile);
}

const char* DecoderCoderHost::calendar_escape() const {
  const CharState& cs = d_.chars;
  return cs.calendar_line == d_.line.line_number && cs.calendar_line != 0 ? cs.calendar : nullptr;
}

// Each call rewrites the one member, so a reference kept from earlier changes too.
const coders::CoderSettings& DecoderCoderHost::settings() const {
  settings_.initial_caps = d_.options.initial_caps;
  settings_.double_date = d_.options.double_date;
  settings_.default_year = d_.options.default_year;
  return settings_;
}

}  // namespace decoder
