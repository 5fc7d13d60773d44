// UTF-8 and Windows code page 1252, and the bytes of the old sets beyond
// their tables: each character becomes its database character
// (unicode_letters.h) or '?', named in the line's 506; a malformed UTF-8
// sequence becomes '?', named in the line's 507.
#include <cstdio>
#include <string>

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

// A malformed sequence is named by its first bytes; a longer run of stray
// continuation bytes ends in "...".
constexpr unsigned kSequenceBytesNamed = 4;

void add_name(LineCharNames& list, const std::string& name) {
  if (list.count < kLineCharNamesShown) {
    if (!list.names.empty()) list.names += ' ';
    list.names += name;
  }
  ++list.count;
}

void report_names(Decoder& d, msg::Id id, LineCharNames& list) {
  if (list.count == 0) return;
  if (list.count > kLineCharNamesShown) {
    list.names += " (" + std::to_string(list.count - kLineCharNamesShown) + " more)";
  }
  report(d, id, list.names.c_str());
  list = LineCharNames{};
}

// The bytes of one malformed sequence, as they are taken.
class SequenceName {
 public:
  void add(uint16_t byte) {
    if (taken_++ >= kSequenceBytesNamed) return;
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
    name_ += hex;
  }
  std::string name() const { return taken_ > kSequenceBytesNamed ? name_ + "..." : name_; }

 private:
  std::string name_;
  unsigned taken_ = 0;
};

// The look-ahead, filled when it is empty.
uint16_t lookahead(Decoder& d) {
  CharState& cs = d.chars;
  if (cs.lookahead == kNoChar) cs.lookahead = next_byte(d);
  return cs.lookahead;
}

// A malformed sequence: the continuation bytes after it cannot start a
// character and are passed over with it; reading goes on at the next byte
// that can. One '?' and one name in the line's 507 for the whole.
uint16_t malformed(Decoder& d, SequenceName& taken) {
  while (is_continuation(lookahead(d))) {
    taken.add(d.chars.lookahead);
    d.chars.lookahead = kNoChar;
  }
  if (reports(d)) add_name(d.chars.malformed, taken.name());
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
      add_name(d.chars.unconverted, code);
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
  SequenceName taken;
  taken.add(lead);
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1, cp = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2, cp = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3, cp = lead & 0x07u, least = 0x10000;
  } else {
    return malformed(d, taken);  // a stray continuation byte or a lead that begins nothing
  }
  for (unsigned i = 0; i < count; ++i) {
    const uint16_t b = lookahead(d);
    // Missing, or cut by the end of the line or of the input: the byte that
    // is there stays, to be read as what it is.
    if (!is_continuation(b)) return malformed(d, taken);
    taken.add(b);
    d.chars.lookahead = kNoChar;
    cp = cp << 6 | (b & 0x3Fu);
  }
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return malformed(d, taken);
  if (cp == kByteOrderMark) return kNoChar;  // no character: nothing is delivered
  return deliver(d, cp);
}

uint16_t convert_windows1252(Decoder& d, uint16_t byte) {
  return deliver(d, windows1252_char(static_cast<uint8_t>(byte)));
}

void report_line_chars(Decoder& d) {
  report_names(d, msg::kNotConvertible, d.chars.unconverted);
  report_names(d, msg::kMalformedUtf8, d.chars.malformed);
}

uint16_t convert_code_point(Decoder& d, uint32_t cp) {
  // A byte of an old set may stand for a plain character (ANSEL's midline e).
  if (cp < 0x80) return static_cast<uint16_t>(cp);
  return deliver(d, cp);
}

}  // namespace decoder
