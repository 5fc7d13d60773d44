// Unsigned numbers in decimal, formed by hand: the encoder writes one for
// every record, link, date and progress counter, and printf's cost showed.
#pragma once

#include <cstddef>

namespace encoder {

// Writes n at `out`, right-aligned in `width` columns with blanks before it
// (a wider number takes the room it needs); returns the end.
inline char* append_decimal(char* out, unsigned n, size_t width = 0) {
  char digits[12];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (size_t pad = count; pad < width; ++pad) *out++ = ' ';
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace encoder
