// UTF-16 units to UTF-8 bytes.
#include "platform/utf16.h"

namespace platform {
namespace {

uint16_t unit_at(const unsigned char* p, ByteOrder order) {
  return order == ByteOrder::Little ? static_cast<uint16_t>(p[0] | p[1] << 8)
                                    : static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool is_high_surrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

size_t utf16_to_utf8(const unsigned char* in, size_t n, ByteOrder order, bool at_end,
                     unsigned char* out, size_t* consumed) {
  size_t i = 0;
  size_t o = 0;
  while (i + 2 <= n) {
    const uint16_t u = unit_at(in + i, order);
    if (is_high_surrogate(u)) {
      if (i + 4 > n && !at_end) break;  // its partner may come with the next bytes
      if (i + 4 <= n) {
        const uint16_t low = unit_at(in + i + 2, order);
        if (is_low_surrogate(low)) {
          o += put_utf8(0x10000 + ((u - 0xD800u) << 10) + (low - 0xDC00u), out + o);
          i += 4;
          continue;
        }
      }
    }
    o += put_utf8(u, out + o);  // a lone surrogate keeps its malformed form
    i += 2;
  }
  if (at_end && i < n) {
    out[o++] = 0xFF;  // half a unit
    i = n;
  }
  *consumed = i;
  return o;
}

}  // namespace platform
