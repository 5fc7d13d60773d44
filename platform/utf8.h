// The UTF-8 form of one code point: the one encoder of every part that
// writes UTF-8 (the UTF-16 reader, code page 437 text made UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The most bytes one code point takes.
constexpr size_t kUtf8Longest = 4;

// Writes the UTF-8 form of a value up to 0x10FFFF at `out` and returns its
// length (1 to 4). Surrogate values get their three-byte form, which UTF-8
// readers reject.
inline size_t put_utf8(uint32_t cp, unsigned char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
  out[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace platform
