// The value coders' view of the decoder.
#include "decoder/coders/decoder_host.h"

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/reader.h"

namespace decoder {

int DecoderCoderHost::read_char() {
  uint16_t c = decoder::read_char(d_, CharMode::InLine);
  return c == kEndOfInput ? -1 : c;
}

void DecoderCoderHost::report(const char* text, const char* extra) {
  report_message(d_, 0, text, extra);
}

const char* DecoderCoderHost::tag_name() const { return d_.line.tag; }

void DecoderCoderHost::fatal(unsigned severity, const char* text) {
  // Severity 0 would make a fatal stop return; the coders mean a stop.
  fatal_stop(d_, severity != 0 ? static_cast<uint16_t>(severity) : kSeverityFile, text);
}

const coders::CoderSettings& DecoderCoderHost::settings() const {
  settings_.initial_caps = d_.options.initial_caps;
  settings_.double_date = d_.options.double_date;
  settings_.default_year = d_.options.default_year;
  return settings_;
}

}  // namespace decoder
