// Fixed-width fields. Record fields are BE16 (high byte first); the database
// header, the Footnote words and the two `number` fields are LE16 (low byte
// first). These helpers are the only way code touches such fields.
#pragma once

#include <cstdint>

namespace recstore {

inline uint16_t put_be16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
  return v;
}
inline uint16_t get_be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint16_t put_le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  return v;
}
inline uint16_t get_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace recstore
