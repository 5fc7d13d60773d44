// The fast path of read_byte, for the character reader's inner loop: a
// printable byte straight from the buffered file. Everything else (line ends,
// control bytes, the end of a file, the look at the interrupt key) is
// read_byte_slow's.
#pragma once

#include <cstdint>

#include "decoder/context.h"

namespace decoder {

// Passed to read_byte_slow when no byte has been taken yet.
constexpr int kTakeNextByte = -2;
// Plain bytes read between two looks at the interrupt key; every line end
// looks as well, so the key is seen within a line or 4096 bytes.
constexpr uint16_t kPollInterval = 4096;

// `taken`: the byte the fast path took (below 0x20, or -1 at the end of the
// file), or kTakeNextByte.
uint16_t read_byte_slow(Decoder& d, int taken);

inline uint16_t next_byte(Decoder& d) {
  InputState& in = d.input;
  if (in.poll_countdown == 0) return read_byte_slow(d, kTakeNextByte);
  int b = in.file.get();
  if (b < static_cast<int>(kBlank)) return read_byte_slow(d, b);
  --in.poll_countdown;
  in.after_cr = false;
  return static_cast<uint16_t>(b);
}

}  // namespace decoder
