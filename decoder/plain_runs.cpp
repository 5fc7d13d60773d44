// Runs of plain characters taken straight from the input buffer: the rest of
// a line read away (skip_rest_of_line, the most frequent read of every pass)
// and the plain text of a value (read_plain_run). Each leaves the reader as
// the read_char calls it stands for would; whatever is not plain goes
// through read_char.
#include <cstdint>
#include <cstring>
#include <string>

#include "decoder/byte_reader.h"
#include "decoder/context.h"
#include "decoder/reader.h"
#include "platform/dcheck.h"

namespace decoder {
namespace {

// Eight bytes at a time, the first in the lowest byte: a mask with the top
// bit set in every byte that is below 0x20, above 0x7E or '@'. These are the
// word-wide "some byte is less than / more than / equal to" tests; a borrow
// or carry can only mark bytes above a marked one, so the lowest mark is
// exact, and that is all that is used.
uint64_t not_plain_marks(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const uint64_t below_blank = (w - kOnes * kBlank) & ~w & kHighs;
  const uint64_t above_tilde = ((w + kOnes * (0x7F - 0x7E)) | w) & kHighs;
  const uint64_t ats = w ^ (kOnes * '@');
  const uint64_t at = (ats - kOnes) & ~ats & kHighs;
  return below_blank | above_tilde | at;
}

// Eight bytes, the first in the lowest byte of the word.
uint64_t load_le64(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// How many of the n bytes at p are plain, from k on.
size_t plain_prefix(const unsigned char* p, size_t n, size_t k = 0) {
  for (; k + 8 <= n; k += 8) {
    const uint64_t marks = not_plain_marks(load_le64(p + k));
    if (marks != 0) return k + static_cast<size_t>(__builtin_ctzll(marks)) / 8;
  }
  while (k < n && is_plain(p[k])) ++k;
  return k;
}

// Bytes that a line is read away over: plain ones, and an '@' that neither
// an '@' nor a '#' follows (read_char delivers such an '@' as it stands).
size_t skippable_prefix(const unsigned char* p, size_t n) {
  size_t k = plain_prefix(p, n);
  while (k + 1 < n && p[k] == '@' && p[k + 1] != '@' && p[k + 1] != '#') {
    k = plain_prefix(p, n, k + 1);
  }
  return k;
}

// The bytes of the buffer the reader may take on next_byte's fast path: up
// to the next look at the interrupt key.
size_t takeable_count(const InputState& in) {
  const size_t n = in.file.buffered_count();
  return n < in.poll_countdown ? n : in.poll_countdown;
}

// After k bytes taken from the buffer behind the look-ahead, the last of
// them is the look-ahead, as after k read_char calls that each delivered the
// look-ahead and took the next byte. REQUIRES: 0 < k <= takeable_count.
void take_bytes(Decoder& d, size_t k) {
  InputState& in = d.input;
  ORV_DCHECK(k > 0 && k <= takeable_count(in));
  d.chars.lookahead = in.file.buffered_bytes()[k - 1];
  in.file.advance(k);
  in.poll_countdown = static_cast<uint16_t>(in.poll_countdown - k);
  in.after_cr = false;
}

}  // namespace

uint16_t skip_rest_of_line(Decoder& d) {
  CharState& cs = d.chars;
  InputState& in = d.input;
  for (;;) {
    if (in.fast_paths && cs.current == kNoChar) {
      const unsigned char* p = in.file.buffered_bytes();
      const size_t n = takeable_count(in);
      // The look-ahead is delivered as it stands, and the bytes behind it
      // are taken, when it is plain or an '@' that begins nothing.
      const uint16_t first = cs.lookahead;
      if (n > 0 && (is_plain(first) || (first == '@' && p[0] != '@' && p[0] != '#'))) {
        const size_t k = skippable_prefix(p, n);
        if (k > 0) take_bytes(d, k);
      }
      if (pass_line_end(d)) return kCarriageReturn;
    }
    const uint16_t c = read_char_in_line(d);
    if (c == kCarriageReturn || c == kEndOfInput) return c;
  }
}

size_t read_plain_run(Decoder& d, std::string& out, size_t max) {
  CharState& cs = d.chars;
  InputState& in = d.input;
  size_t count = 0;
  while (count < max && cs.current == kNoChar && is_plain(cs.lookahead)) {
    size_t k = 0;
    if (in.fast_paths) {
      const size_t n = takeable_count(in);
      k = plain_prefix(in.file.buffered_bytes(), n < max - count ? n : max - count);
    }
    if (k == 0) {
      // The buffer's end, the next look at the key, the character after the
      // run, or no fast paths: one step of read_char.
      out.push_back(static_cast<char>(read_char_in_line(d)));
      ++count;
      continue;
    }
    // The look-ahead and the first k - 1 bytes are delivered; the k-th byte
    // is the look-ahead now.
    out.push_back(static_cast<char>(cs.lookahead));
    out.append(reinterpret_cast<const char*>(in.file.buffered_bytes()), k - 1);
    take_bytes(d, k);
    count += k;
  }
  return count;
}

}  // namespace decoder
