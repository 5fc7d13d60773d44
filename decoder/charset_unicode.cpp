// UTF-8 and Windows code page 1252, and the bytes of the old sets beyond
// their tables: each character becomes its database character
// (unicode_letters.h) or '?' with message 506; a malformed UTF-8 sequence
// becomes '?' with message 507.
#include <cstdio>

#include "decoder/byte_reader.h"
#include "decoder/charset.h"
#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/unicode_letters.h"

namespace decoder {
namespace {

// Passes 1 and 2 and the text-file pass read the lines pass 3 reads, with
// the same set: only pass 3 (and a reader outside the passes) reports.
bool reports(const Decoder& d) { return d.pass == 0 || d.pass == 3; }

bool is_continuation(uint16_t b) { return b >= 0x80 && b <= 0xBF; }

// The look-ahead, filled when it is empty.
uint16_t lookahead(Decoder& d) {
  CharState& cs = d.chars;
  if (cs.lookahead == kNoChar) cs.lookahead = next_byte(d);
  return cs.lookahead;
}

// A malformed sequence: the continuation bytes after it cannot start a
// character and are passed over with it; reading goes on at the next byte
// that can. One '?' and one message for the whole.
uint16_t malformed(Decoder& d) {
  while (is_continuation(lookahead(d))) d.chars.lookahead = kNoChar;
  if (reports(d)) report(d, msg::kMalformedUtf8);
  return '?';
}

// A character that stands for several (an ellipsis: three dots) leaves the
// rest as the current character, delivered before anything after it.
uint16_t deliver(Decoder& d, uint32_t cp) {
  const DatabaseChar r = database_char(cp);
  if (r.times == 0) {
    if (reports(d)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      report(d, msg::kNotConvertible, code);
    }
    return '?';
  }
  if (r.times > 1) {
    d.chars.current = r.c;
    d.chars.repeats = static_cast<uint8_t>(r.times - 2);
  }
  return r.c;
}

}  // namespace

uint16_t convert_utf8(Decoder& d, uint16_t lead) {
  // The lead byte gives the number of continuation bytes and the smallest
  // value that needs that many (a smaller one is an overlong form). C0 and
  // C1 could only begin overlong forms; F5 and above values past U+10FFFF.
  unsigned count;
  uint32_t cp;
  uint32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1, cp = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2, cp = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3, cp = lead & 0x07u, least = 0x10000;
  } else {
    return malformed(d);  // a stray continuation byte or a lead that begins nothing
  }
  for (unsigned i = 0; i < count; ++i) {
    const uint16_t b = lookahead(d);
    // Missing, or cut by the end of the line or of the input: the byte that
    // is there stays, to be read as what it is.
    if (!is_continuation(b)) return malformed(d);
    d.chars.lookahead = kNoChar;
    cp = cp << 6 | (b & 0x3Fu);
  }
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return malformed(d);
  if (cp == kByteOrderMark) return kNoChar;  // no character: nothing is delivered
  return deliver(d, cp);
}

uint16_t convert_windows1252(Decoder& d, uint16_t byte) {
  return deliver(d, windows1252_char(static_cast<uint8_t>(byte)));
}

uint16_t convert_code_point(Decoder& d, uint32_t cp) {
  // A byte of an old set may stand for a plain character (ANSEL's midline e).
  if (cp < 0x80) return static_cast<uint16_t>(cp);
  return deliver(d, cp);
}

}  // namespace decoder
