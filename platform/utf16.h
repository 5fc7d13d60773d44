// UTF-16 to UTF-8, for input files written in UTF-16: the buffered Reader
// hands its callers UTF-8 bytes, so nothing above it sees the 16-bit units.
//
// Every unit pair becomes its UTF-8 form; a surrogate pair becomes the four
// bytes of its character. What cannot be a character is handed on in a form
// that a UTF-8 reader recognises as malformed, rather than dropped: an
// unpaired surrogate becomes the three bytes of its value (ED A0..BF xx),
// and a last byte without a partner becomes the byte 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/utf8.h"

namespace platform {

enum class ByteOrder : uint8_t { Little, Big };

// The most UTF-8 bytes that n bytes of UTF-16 become: three for each unit
// (a pair of units becomes four), and one for a last byte without a partner.
constexpr size_t utf8_size_of_utf16(size_t n) { return n / 2 * 3 + n % 2; }

// Converts the n bytes at `in` into UTF-8 at `out`, which has room for at
// least utf8_size_of_utf16(n) bytes. Bytes at the end that may start a pair or a unit not
// yet complete are left unconverted unless `at_end` (the input has nothing
// more); *consumed tells how many were converted. Returns the output length.
size_t utf16_to_utf8(const unsigned char* in, size_t n, ByteOrder order, bool at_end,
                     unsigned char* out, size_t* consumed);

}  // namespace platform
