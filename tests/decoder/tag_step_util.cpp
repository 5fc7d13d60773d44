/*
 * Steps the decoder by hand for the test runners, either through whole passes or through one line,
 * and turns stored chunks back into strings. The pass number is set before each pass, and
 * start_pass runs between one pass and the next.
 */
#include "tag_step_util.h"

#include <gtest/gtest.h>

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "recstore/texts.h"

namespace decoder_test {

void run_passes(DecoderFixture& f) {
  decoder::Decoder& d = f.d();
  d.pass = 1;
  decoder::pass1(d);
  decoder::start_pass(d);
  d.pass = 2;
  decoder::pass2(d);
  decoder::start_pass(d);
  decoder::allocate_source_counters(d);
  d.pass = 3;
  decoder::pass3(d);
}

void call_as_pass3(DecoderFixture& f, decoder::TagHandler handler, const std::string& line,
                   const decoder::LevelEntry& parent) {
  f.open(line + "\n0 TRLR\n");
  decoder::Decoder& d = f.d();
  decoder::read_char(d, decoder::CharMode::Reset);
  d.line.line_number = 0;
  d.pass = 3;
  decoder::read_line(d);
  // A level 0 line has no parent, and 0 - 1 would become index 65535.
  if (d.line.level > 0) {
    ASSERT_TRUE(d.levels.store(static_cast<uint16_t>(d.line.level - 1), parent));
  }
  // Cleared so that a handler that sets nothing cannot pass on an earlier call's kind to
  // store_level.
  d.pending.kind = decoder::ContextKind::None;
  handler(d);
  decoder::store_level(d);
  // The driver's look at what the handler left.
  bool extra = false;
  for (uint16_t c = decoder::read_char(d, decoder::CharMode::InLine);
       c != decoder::kCarriageReturn && c != decoder::kEndOfInput;
       c = decoder::read_char(d, decoder::CharMode::InLine)) {
    // Blanks and control characters do not count, and the message comes once however much is left.
    if (c > decoder::kBlank) extra = true;
  }
  if (extra) decoder::report(d, decoder::msg::kExtraCharacters, d.line.tag);
}

std::string chunk_chars(const uint8_t* text) {
  std::string s;
  for (unsigned i = 0; i < 16; ++i) {
    // The last byte carries both a character and the end mark: 0xC1 adds 'A' and stops.
    s += static_cast<char>(text[i] & 0x7F);
    if (text[i] & 0x80) break;
  }
  return s;
}

std::string name_words_text(const uint8_t* subject,
                            const std::function<std::string(uint16_t)>& chunk) {
  recstore::NameWords words = recstore::unpack_name_words(subject);
  std::string s;
  for (unsigned k = 0; k < 5; ++k) {
    if (words.words[k] == 0) continue;
    if (!s.empty()) s += ' ';
    s += chunk(words.words[k]);
  }
  return s;
}

}  // namespace decoder_test
