// read_char_slow, the whole of read_char: the current character and one
// look-ahead, line ends, the doubled '@' and the hand-over to the character set
// conversion. The fast paths in byte_reader.h keep to it.
#include "decoder/byte_reader.h"
#include "decoder/charset.h"
#include "decoder/context.h"
#include "decoder/reader.h"

namespace decoder {

uint16_t read_char_slow(Decoder& d, CharMode mode) {
  CharState& cs = d.chars;
  if (mode == CharMode::Reset) {
    cs.current = cs.lookahead = kNoChar;
    cs.charset = cs.start_charset;
    cs.repeats = 0;
    cs.unconverted = LineCharNames{};
    cs.malformed = LineCharNames{};
    return 0;
  }
  for (;;) {
    // Both characters are filled before anything is decided, so a file's end
    // is first met as the look-ahead behind its last line end.
    if (cs.current == kNoChar) {
      cs.current = cs.lookahead;
      cs.lookahead = kNoChar;
      if (cs.current == kNoChar) cs.current = next_byte(d);
    }
    if (cs.lookahead == kNoChar) cs.lookahead = next_byte(d);

    if (mode == CharMode::InLine) {
      if (cs.current == kEndOfInput) return kEndOfInput;
      if (cs.current == kCarriageReturn) {
        // The line end stays until a StartOfLine call moves past it; the last
        // line end of the input becomes the end of the input.
        if (cs.lookahead == kEndOfInput) cs.current = kEndOfInput;
        return cs.current;
      }
    }
    if (cs.current == '@' && cs.lookahead == '#') {
      read_sequence(d);
      continue;
    }
    if (cs.current == '@' && cs.lookahead == '@') {
      cs.current = kLiteralAt;
      cs.lookahead = kNoChar;
      continue;
    }
    if (mode == CharMode::Peek) return cs.current;

    uint16_t c = cs.current;
    if (cs.repeats > 0) {
      --cs.repeats;  // the rest of a character that stands for several
      return c;
    }
    cs.current = kNoChar;
    if (c >= 0x80 && c != kEndOfInput) {
      uint16_t converted = convert_char(d, c);
      if (converted == kNoChar) continue;
      return converted;
    }
    if (c == kCarriageReturn) continue;  // StartOfLine: line ends are skipped
    return c;
  }
}

}  // namespace decoder
