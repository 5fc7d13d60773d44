// The reader's fast paths, for the inner loops: a printable byte straight
// from the buffered file, and a plain character straight through the
// current/look-ahead pair. Everything else (line ends, control bytes, the end
// of a file, the look at the interrupt key, '@', the conversion of bytes from
// 0x80) is left to read_byte_slow and read_char_slow.
//
// Implemented in char_reader.cpp (read_char_slow) and input_volumes.cpp.
#pragma once

#include <cstdint>

#include "decoder/context.h"
#include "decoder/reader.h"
#include "platform/dcheck.h"

namespace decoder {

constexpr uint16_t kLineFeed = '\n';

// Passed to read_byte_slow when no byte has been taken yet.
constexpr int kTakeNextByte = -2;
// Plain bytes read between two looks at the interrupt key; every line end
// looks as well, so the key is seen within a line or 4096 bytes.
constexpr uint16_t kPollInterval = 4096;

// `taken`: the byte the fast path took (below 0x20, or -1 at the end of the
// file), or kTakeNextByte.
uint16_t read_byte_slow(Decoder& d, int taken);

// Looks at the interrupt key (the abort path when it was pressed) and
// starts the count to the next look. The key is looked at at every line end
// and after every 4096 bytes read otherwise (control bytes skipped count as
// read).
void look_at_key(Decoder& d);

inline uint16_t next_byte(Decoder& d) {
  InputState& in = d.input;
  if (in.poll_countdown == 0) return read_byte_slow(d, kTakeNextByte);
  int b = in.file.get();
  if (b < static_cast<int>(kBlank)) return read_byte_slow(d, b);
  --in.poll_countdown;
  in.after_cr = false;
  return static_cast<uint16_t>(b);
}

// A line end and the byte after it, where the buffer begins with them: CR
// LF, CR alone or LF alone, then a byte of 0x20 or above. Takes them as
// read_byte takes them, in two calls that give CR and then that byte, and
// gives the byte. kNoChar, with nothing taken, where the buffer does not
// begin so (the two calls are then read_byte's).
inline uint16_t take_line_end(Decoder& d) {
  InputState& in = d.input;
  const unsigned char* p = in.file.buffered_bytes();
  const size_t n = in.file.buffered_count();
  // The line end's bytes: CR LF, CR alone, or LF alone where no CR is before.
  size_t length = 0;
  if (n > 1 && p[0] == kCarriageReturn) {
    length = p[1] == kLineFeed ? 2 : 1;
  } else if (n > 1 && p[0] == kLineFeed && !in.after_cr) {
    length = 1;
  }
  if (length == 0 || length >= n || p[length] < kBlank) return kNoChar;
  const uint16_t next = p[length];
  in.file.advance(1);
  look_at_key(d);  // at the line end, as read_byte_slow looks
  // The LF of a pair counts as read, and so does the byte after the end.
  in.file.advance(length);
  in.poll_countdown = static_cast<uint16_t>(in.poll_countdown - length);
  in.after_cr = false;
  return next;
}

// read_char without its fast paths: the reference they keep to.
uint16_t read_char_slow(Decoder& d, CharMode mode);

// A plain character asks nothing of read_char but the move through the
// current/look-ahead pair: 0x20 to 0x7E, except '@', which may begin a
// doubled '@' or an @# sequence. Line ends, the end of the input and the
// characters from 0x80 (converted by the set in force) are not plain.
constexpr bool is_plain(uint16_t c) { return c >= kBlank && c <= 0x7E && c != '@'; }

// Delivers the plain look-ahead and takes the next byte into its place, with
// read_char's steps in read_char's order: a change of volume, an interrupt
// or a fatal stop inside next_byte meets the state that read_char leaves.
// REQUIRES: the current character is empty (or a line end that read_char in
// StartOfLine mode would skip), and the look-ahead is plain.
inline uint16_t take_plain_lookahead(Decoder& d) {
  CharState& cs = d.chars;
  ORV_DCHECK(cs.current == kNoChar || cs.current == kCarriageReturn);
  ORV_DCHECK(is_plain(cs.lookahead));
  const uint16_t c = cs.lookahead;
  cs.current = c;
  cs.lookahead = kNoChar;
  cs.lookahead = next_byte(d);
  cs.current = kNoChar;
  return c;
}

// The look-ahead, plain or an '@', is the line's last character, and the
// buffer begins with the line end and the byte after it: takes both steps of
// read_char(InLine) at once, the one that delivers the look-ahead (which is
// dropped) and the one that makes the line end current. False, with nothing
// taken, where the state or the buffer is not so.
inline bool pass_line_end(Decoder& d) {
  CharState& cs = d.chars;
  const uint16_t last = cs.lookahead;
  if (!d.input.fast_paths || cs.current != kNoChar || !(is_plain(last) || last == '@')) {
    return false;
  }
  cs.current = last;  // as read_char holds them while it takes the line end
  cs.lookahead = kNoChar;
  const uint16_t next = take_line_end(d);
  if (next == kNoChar) {
    cs.current = kNoChar;
    cs.lookahead = last;
    return false;
  }
  cs.current = kCarriageReturn;
  cs.lookahead = next;
  return true;
}

// read_char(d, CharMode::InLine), inline for the two states every line
// passes through: a plain look-ahead behind an empty current character, and
// the line end as the look-ahead (it becomes the current character and
// stays; the byte behind it is taken as the look-ahead).
inline uint16_t read_char_in_line(Decoder& d) {
  CharState& cs = d.chars;
  if (cs.current == kNoChar && d.input.fast_paths) {
    if (is_plain(cs.lookahead)) return take_plain_lookahead(d);
    if (cs.lookahead == kCarriageReturn) {
      cs.current = kCarriageReturn;
      cs.lookahead = kNoChar;
      cs.lookahead = next_byte(d);
      // The last line end of the input is the end of the input.
      if (cs.lookahead == kEndOfInput) cs.current = kEndOfInput;
      return cs.current;
    }
  }
  return read_char_slow(d, CharMode::InLine);
}

// read_char(d, CharMode::StartOfLine), inline for a plain look-ahead behind
// an empty current character or the line end just ended (which is skipped).
inline uint16_t read_char_line_start(Decoder& d) {
  const CharState& cs = d.chars;
  if ((cs.current == kNoChar || cs.current == kCarriageReturn) && is_plain(cs.lookahead) &&
      d.input.fast_paths) {
    return take_plain_lookahead(d);
  }
  return read_char_slow(d, CharMode::StartOfLine);
}

inline uint16_t read_char(Decoder& d, CharMode mode) {
  switch (mode) {
    case CharMode::InLine:
      return read_char_in_line(d);
    case CharMode::StartOfLine:
      return read_char_line_start(d);
    default:
      return read_char_slow(d, mode);
  }
}

}  // namespace decoder
